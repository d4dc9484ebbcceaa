#include "reverb/StereoHistory.h"

#include <algorithm>

namespace canyon_bloom
{
    void StereoHistory::prepare (int n)
    {
        int size = 1;
        while (size < n + 4)
            size <<= 1;

        // The mirrored frames, plus one so that a four-float load at the last of them stays inside.
        data.assign (static_cast<size_t> (size + contiguousFrames + 1) * 2, 0.0f);
        mask = size - 1;
        writePosition = 0;
    }

    void StereoHistory::clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
    }
}
