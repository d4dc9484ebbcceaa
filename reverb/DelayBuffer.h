#pragma once

#include <cstddef>
#include <vector>

namespace canyon_bloom
{
    /** A circular buffer of samples whose size is a power of two, so that wrapping is an AND with a
        mask: the memory of one diffuser stage. */
    class DelayBuffer
    {
    public:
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

    private:
        std::vector<float> data;
        int mask = 0;
        int writePosition = 0;
    };
}
