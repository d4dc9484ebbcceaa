#pragma once

#include <cstddef>
#include <vector>

namespace canyon_bloom
{
    /** A circular buffer of samples whose size is a power of two, so that wrapping is an AND with a mask. */
    class DelayBuffer
    {
    public:
        /** A read position between two samples: the earlier slot and the weight of the later one. */
        struct Position
        {
            int index = 0;
            float fraction = 0.0f;
        };

        /** Room for at least n samples of delay plus a small margin for the interpolating reads. */
        void prepare (int n);

        /** Exactly the smallest power of two not below minimumSize (1 at least), silenced and rewound. */
        void allocate (int minimumSize);

        /** Silences every sample; size and write position stay. */
        void clear() noexcept;

        int getSize() const noexcept { return static_cast<int> (data.size()); }
        int getWritePosition() const noexcept { return writePosition; }

        /** Raw access for block loops that keep the position in a register: the samples, the mask,
            and moving the write position on by the number of samples the loop wrote. */
        float* samples() noexcept { return data.data(); }
        int getMask() const noexcept { return mask; }
        void advance (int written) noexcept { writePosition = (writePosition + written) & mask; }

        void write (float sample) noexcept
        {
            data[static_cast<std::size_t> (writePosition)] = sample;
            writePosition = (writePosition + 1) & mask;
        }

        /** The sample written `delay` writes ago (1 = the most recent one). */
        float readDelayed (int delay) const noexcept
        {
            return data[static_cast<std::size_t> ((writePosition - delay) & mask)];
        }

        /** Where a read `delay` samples behind the most recently written slot lands. Buffers of the same
            size that are written in step share their positions, so one position can serve several. */
        Position positionFor (float delay) const noexcept
        {
            const float p = static_cast<float> (writePosition - 1) - delay;
            // A truncation with a correction instead of std::floor: without SSE4.1 the library floor is a
            // function call, and this runs dozens of times per sample.
            const int truncated = static_cast<int> (p);
            const int index = truncated - (p < static_cast<float> (truncated) ? 1 : 0);
            return { index, p - static_cast<float> (index) };
        }

        float readAt (Position position) const noexcept
        {
            const float a = data[static_cast<std::size_t> (position.index & mask)];
            const float b = data[static_cast<std::size_t> ((position.index + 1) & mask)];
            return a + (b - a) * position.fraction;
        }

        float readInterpolated (float delay) const noexcept { return readAt (positionFor (delay)); }

    private:
        std::vector<float> data;
        int mask = 0;
        int writePosition = 0;
    };
}
