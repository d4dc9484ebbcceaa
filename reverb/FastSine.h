#pragma once

#include "reverb/Float4.h"

#include <algorithm>

namespace canyon_bloom
{
    /** Coefficients of x, x^3, ..., x^9 of the sine polynomial on [-π/2, π/2]. */
    inline constexpr float sineCoefficients[5] = {
        0.999999976594742f,
        -0.16666647637670298f,
        0.008332899873248176f,
        -0.0001980090075641705f,
        2.590494413839961e-06f,
    };

    /** A bound on the difference from the true sine over [0, 2π] once evaluated in single precision
        (the fit alone is 3.4e-9; the rest is the rounding of the fold and of the polynomial, which
        the tests measure at 2.1e-7). */
    inline constexpr float fastSinMaxError = 2.5e-7f;

    /** Sine of a phase in [0, 2π] (a little beyond is fine).

        The line modulation needs eight sines per sample; std::sin is a library call that does not
        vectorise, while this is a handful of multiplies. */
    inline float fastSin (float phase) noexcept
    {
        constexpr float pi = 3.14159265358979f;

        // sin(phase) = sin(π - phase), with π - phase in [-π, π], folded onto [-π/2, π/2] through
        // sin(x) = sin(π - x) = sin(-π - x).
        float x = pi - phase;
        x = std::min (x, pi - x);
        x = std::max (x, -pi - x);

        const float x2 = x * x;
        float p = sineCoefficients[4];
        p = p * x2 + sineCoefficients[3];
        p = p * x2 + sineCoefficients[2];
        p = p * x2 + sineCoefficients[1];
        p = p * x2 + sineCoefficients[0];
        return x * p;
    }

    /** fastSin on four phases at once, with the same operations in the same order, so each lane
        gives exactly what fastSin gives. */
    CANYON_BLOOM_ALWAYS_INLINE Float4 fastSin (Float4 phase) noexcept
    {
        const Float4 pi = Float4::broadcast (3.14159265358979f);
        Float4 x = pi - phase;
        x = min (x, pi - x);
        x = max (x, Float4::zero() - pi - x);

        const Float4 x2 = x * x;
        Float4 p = Float4::broadcast (sineCoefficients[4]);
        p = p * x2 + Float4::broadcast (sineCoefficients[3]);
        p = p * x2 + Float4::broadcast (sineCoefficients[2]);
        p = p * x2 + Float4::broadcast (sineCoefficients[1]);
        p = p * x2 + Float4::broadcast (sineCoefficients[0]);
        return x * p;
    }
}
