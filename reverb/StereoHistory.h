#pragma once

#include "reverb/Float4.h"

#include <vector>

namespace canyon_bloom
{
    /** The input's recent past, left and right side by side, for the predelay and the early taps.
        A read needs both channels at one position, so a frame pair is a single load. The first
        frames are mirrored behind the last one, so a run of up to contiguousFrames consecutive
        frames can be read from any start without wrapping. */
    class StereoHistory
    {
    public:
        static constexpr int contiguousFrames = 80;

        /** Room for at least n samples of delay plus a small margin for the interpolating reads. */
        void prepare (int n);
        void clear() noexcept;

        int getSize() const noexcept { return mask + 1; }
        int getWritePosition() const noexcept { return writePosition; }

        CANYON_BLOOM_ALWAYS_INLINE void write (float left, float right) noexcept
        {
            frameAt (writePosition)[0] = left;
            frameAt (writePosition)[1] = right;
            if (writePosition < contiguousFrames)
            {
                frameAt (getSize() + writePosition)[0] = left;
                frameAt (getSize() + writePosition)[1] = right;
            }
            writePosition = (writePosition + 1) & mask;
        }

        /** Read positions count from here: the frame written last is at delay 0. */
        CANYON_BLOOM_ALWAYS_INLINE float newestPosition() const noexcept { return static_cast<float> (writePosition - 1); }

        /** Frame i and the frames after it, (left, right, next left, next right, ...): after the last
            frame come the mirrors of the first ones, so up to contiguousFrames frames are adjacent. */
        CANYON_BLOOM_ALWAYS_INLINE const float* framesFrom (int index) const noexcept { return frameAt (index & mask); }

        /** Left in lane 0 and right in lane 1: the frames at floor(position) and after it, linearly
            interpolated. */
        CANYON_BLOOM_ALWAYS_INLINE Float4 readPair (float position) const noexcept
        {
            const int index = floorToInt (position);
            const Float4 both = Float4::load (framesFrom (index));
            const Float4 earlier = both, later = both.upperPair();
            return earlier + (later - earlier) * Float4::broadcast (position - static_cast<float> (index));
        }

        /** Which of four runs of n frames read at positions first, first + 1, ... (each rounded to
            single precision as newest - delay is) sit at consecutive indices with one fraction: bit i
            for lane i; for those, where the run starts and that fraction. Over at most 64 frames with
            magnitudes of 64 or more the positions span at most two binades; where the first and the
            last frame round to the same fraction, every frame between does. */
        int findRuns (Float4 first, Float4 last, int n, const float** frames, float* fractions) const noexcept
        {
            const Int4 firstIndex = first.floorToInt(), lastIndex = last.floorToInt();
            const Float4 firstFraction = first - Float4::fromInt (firstIndex);
            const Float4 lastFraction = last - Float4::fromInt (lastIndex);
            const int farFromZero = lanesAtLeast (first, Float4::broadcast (64.0f)) | lanesAtMost (last, Float4::broadcast (-64.0f));
            const int runs = farFromZero & equalLanes (lastIndex - firstIndex, Int4::broadcast (n - 1)) & equalLanes (lastFraction, firstFraction);

            alignas (16) int indices[4];
            firstIndex.store (indices);
            firstFraction.store (fractions);
            for (int lane = 0; lane < 4; ++lane)
                frames[lane] = framesFrom (indices[lane]);
            return n <= 64 ? runs : 0;
        }

    private:
        float* frameAt (int frame) noexcept { return data.data() + frame * 2; }
        const float* frameAt (int frame) const noexcept { return data.data() + frame * 2; }

        std::vector<float> data; // (size + contiguousFrames) frames, plus padding for the last load
        int mask = 0;
        int writePosition = 0;
    };
}
