#include "reverb/StateVariableFilter.h"

#include <cmath>

namespace canyon_bloom
{
    void StateVariableFilter::setCutoff (float cutoffHz, float sampleRate) noexcept
    {
        constexpr float pi = 3.14159265358979f;
        // 1/Q for Q = 0.707, rounded the way the filters have always been tuned.
        constexpr float butterworthDamping = 1.4144272f;

        g = std::tan (pi * cutoffHz / sampleRate);
        k = butterworthDamping;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = a1 * g;
        a3 = a2 * g;
    }

    void StateVariableFilter::reset() noexcept
    {
        s1 = Float4::zero();
        s2 = Float4::zero();
    }
}
