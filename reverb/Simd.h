#pragma once

// The eight-line network runs as two four-lane SSE vectors. SSE2 is part of baseline x86-64, the
// only target the plug-in ships for, so there is no scalar fallback to keep in step.
#include <emmintrin.h>

#if defined(__GNUC__)
 #define CANYON_BLOOM_ALWAYS_INLINE inline __attribute__((always_inline))
#else
 #define CANYON_BLOOM_ALWAYS_INLINE __forceinline
#endif

namespace canyon_bloom::simd
{
    // floor() of four floats as integers: truncation, then one step down where that rounded up.
    CANYON_BLOOM_ALWAYS_INLINE __m128i floorToInt (__m128 x) noexcept
    {
        const __m128i truncated = _mm_cvttps_epi32 (x);
        const __m128 roundedUp = _mm_cmplt_ps (x, _mm_cvtepi32_ps (truncated));
        return _mm_add_epi32 (truncated, _mm_castps_si128 (roundedUp)); // the mask is −1 where true
    }

    // floor() of one float as an integer, without the library call that SSE2 alone needs.
    CANYON_BLOOM_ALWAYS_INLINE int floorToInt (float x) noexcept
    {
        const int truncated = static_cast<int> (x);
        return truncated - (x < static_cast<float> (truncated) ? 1 : 0);
    }

    // The sum of the four lanes.
    CANYON_BLOOM_ALWAYS_INLINE float sum (__m128 x) noexcept
    {
        const __m128 pairs = _mm_add_ps (x, _mm_movehl_ps (x, x));
        return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_shuffle_ps (pairs, pairs, 1)));
    }
}
