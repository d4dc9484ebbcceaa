/*
 * Allocates the interleaved line storage at a power-of-two size plus one mirror frame, zeroed, and
 * zeroes it again on clear.
 */
#include "reverb/LineBank.h"

#include <algorithm>

namespace canyon_bloom
{
    void LineBank::prepare (int minimumSize)
    {
        int size = 1;
        while (size < minimumSize)
            size <<= 1;

        data.assign (static_cast<size_t> (size + 1) * numLines, 0.0f);
        mask = size - 1;
        writePosition = 0;
    }

    void LineBank::clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
    }
}
