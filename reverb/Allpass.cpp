#include "reverb/Allpass.h"

#include <algorithm>

namespace canyon_bloom
{

void Allpass::prepare(int delayInSamples)
{
    delay = std::max(1, delayInSamples);
    // A few slots beyond the delay keep the read and write slots apart.
    buffer.allocate(delay + 6);
}

} // namespace canyon_bloom
