#pragma once

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CANYON_BLOOM_HAS_SSE2 1
#endif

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

    /** Sine of a phase in [0, 2π] (a little beyond is fine) with an absolute error below 1e-6.

        The line modulation needs eight sines per sample; std::sin is a library call that does not
        vectorise, while this is a handful of multiplies that the compiler spreads over SIMD lanes. */
    inline float fastSin (float phase) noexcept
    {
        constexpr float pi = 3.14159265358979f;

        // sin(phase) = sin(π - phase), with π - phase in [-π, π], folded onto [-π/2, π/2] through
        // sin(x) = sin(π - x) = sin(-π - x). min and max instead of branches keep it vectorisable.
        float x = pi - phase;
        x = std::min (x, pi - x);
        x = std::max (x, -pi - x);

        // An odd polynomial to x^9 fitted for the least largest error on [-π/2, π/2]: 3.4e-9 in
        // exact arithmetic, under 2e-7 once evaluated in single precision.
        const float x2 = x * x;
        float p = sineCoefficients[4];
        p = p * x2 + sineCoefficients[3];
        p = p * x2 + sineCoefficients[2];
        p = p * x2 + sineCoefficients[1];
        p = p * x2 + sineCoefficients[0];
        return x * p;
    }

#if CANYON_BLOOM_HAS_SSE2
    /** fastSin on four phases at once, with the same operations in the same order, so each lane
        gives exactly what fastSin gives. Compilers do not vectorise the eight-line loop on their own. */
    inline __m128 fastSin (__m128 phase) noexcept
    {
        const __m128 pi = _mm_set1_ps (3.14159265358979f);
        __m128 x = _mm_sub_ps (pi, phase);
        x = _mm_min_ps (x, _mm_sub_ps (pi, x));
        x = _mm_max_ps (x, _mm_sub_ps (_mm_sub_ps (_mm_setzero_ps(), pi), x));

        const __m128 x2 = _mm_mul_ps (x, x);
        __m128 p = _mm_set1_ps (sineCoefficients[4]);
        p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (sineCoefficients[3]));
        p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (sineCoefficients[2]));
        p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (sineCoefficients[1]));
        p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (sineCoefficients[0]));
        return _mm_mul_ps (x, p);
    }
#endif
}
