/*
 * Sizes the circular buffer to a power of two so that positions wrap with a mask.
 */
#include "reverb/DelayBuffer.h"

#include <algorithm>

namespace canyon_bloom
{
    void DelayBuffer::allocate (int minimumSize)
    {
        // For example, minimumSize 11 gives 16 with mask 15, and 0 or less gives 1 with mask 0.
        int size = 1;
        while (size < minimumSize)
            size <<= 1;

        data.assign (static_cast<size_t> (size), 0.0f);
        mask = size - 1;
        writePosition = 0;
    }

    void DelayBuffer::clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
    }
}
