#include "reverb/StereoHistory.h"

#include <algorithm>

namespace canyon_bloom
{
    void StereoHistory::prepare (int n)
    {
        int size = 1;
        while (size < n + 4)
            size <<= 1;

        // One mirror frame and one frame of padding, so a four-float load at the last frame stays inside.
        data.assign (static_cast<size_t> (size + 2) * 2, 0.0f);
        mask = size - 1;
        writePosition = 0;
    }

    void StereoHistory::clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
    }
}
