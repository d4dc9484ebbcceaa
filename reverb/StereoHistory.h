#pragma once

#include "reverb/Simd.h"

#include <vector>

namespace canyon_bloom
{
    // The input's recent past, left and right side by side, for the predelay and the early
    // taps. A read needs both channels at one position, so one frame pair is a single load.
    // The first frames are mirrored behind the last one, so a run of up to contiguousFrames
    // consecutive frames can be read from any start without wrapping.
    class StereoHistory
    {
    public:
        static constexpr int contiguousFrames = 80;

        // Room for at least n samples of delay plus a small margin for the interpolating reads.
        void prepare (int n);
        void clear() noexcept;

        int getSize() const noexcept { return mask + 1; }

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

        // d samples behind the most recent frame, which has already been written this sample.
        CANYON_BLOOM_ALWAYS_INLINE float newestPosition() const noexcept { return static_cast<float> (writePosition - 1); }

        // Frame i and frame i + 1 as (left, right, next left, next right); after the last frame
        // comes the mirror of frame 0, so the four floats are always adjacent.
        CANYON_BLOOM_ALWAYS_INLINE const float* framesFrom (int index) const noexcept { return frameAt (index & mask); }

        CANYON_BLOOM_ALWAYS_INLINE __m128 readFrames (int index) const noexcept
        {
            return _mm_loadu_ps (frameAt (index & mask));
        }

        // Four read positions at once as offsets for readFramesAt: cheaper than one by one.
        CANYON_BLOOM_ALWAYS_INLINE __m128i frameOffsets (__m128i index) const noexcept
        {
            return _mm_slli_epi32 (_mm_and_si128 (index, _mm_set1_epi32 (mask)), 1);
        }

        CANYON_BLOOM_ALWAYS_INLINE __m128 readFramesAt (int offset) const noexcept
        {
            return _mm_loadu_ps (data.data() + offset);
        }

        // Left in lane 0 and right in lane 1 of the frame pair interpolated at floor(p) + fraction.
        CANYON_BLOOM_ALWAYS_INLINE __m128 readPair (int index, __m128 fraction) const noexcept
        {
            const __m128 both = readFrames (index);
            const __m128 later = _mm_movehl_ps (both, both);
            return _mm_add_ps (both, _mm_mul_ps (_mm_sub_ps (later, both), fraction));
        }

    private:
        float* frameAt (int frame) noexcept { return data.data() + frame * 2; }
        const float* frameAt (int frame) const noexcept { return data.data() + frame * 2; }

        std::vector<float> data; // (size + 1) frames of two samples, plus padding for the last load
        int mask = 0;
        int writePosition = 0;
    };
}
