#pragma once

// Four floats side by side: the one vector type of the reverb engine. SSE2 is part of baseline
// x86-64, the only target the plug-in ships for (Linux and 64-bit Windows), so the type wraps it
// directly; the stages that use it read as their formulas.
#include <emmintrin.h>

#if defined(__GNUC__)
#define CANYON_BLOOM_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
#define CANYON_BLOOM_ALWAYS_INLINE __forceinline
#endif

namespace canyon_bloom
{
    struct Int4
    {
        __m128i v;

        static CANYON_BLOOM_ALWAYS_INLINE Int4 broadcast (int x) noexcept { return { _mm_set1_epi32 (x) }; }
        static CANYON_BLOOM_ALWAYS_INLINE Int4 of (int a, int b, int c, int d) noexcept { return { _mm_setr_epi32 (a, b, c, d) }; }
        CANYON_BLOOM_ALWAYS_INLINE void store (int* to) const noexcept { _mm_storeu_si128 (reinterpret_cast<__m128i*> (to), v); }

        friend CANYON_BLOOM_ALWAYS_INLINE Int4 operator& (Int4 a, Int4 b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Int4 operator+ (Int4 a, Int4 b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Int4 operator- (Int4 a, Int4 b) noexcept { return { _mm_sub_epi32 (a.v, b.v) }; }
        /** Bit i set where lane i of a equals lane i of b. */
        friend CANYON_BLOOM_ALWAYS_INLINE int equalLanes (Int4 a, Int4 b) noexcept
        {
            return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (a.v, b.v)));
        }
        template <int bits>
        CANYON_BLOOM_ALWAYS_INLINE Int4 shiftedLeft() const noexcept { return { _mm_slli_epi32 (v, bits) }; }
    };

    struct Float4
    {
        __m128 v;

        static CANYON_BLOOM_ALWAYS_INLINE Float4 zero() noexcept { return { _mm_setzero_ps() }; }
        static CANYON_BLOOM_ALWAYS_INLINE Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
        static CANYON_BLOOM_ALWAYS_INLINE Float4 of (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
        static CANYON_BLOOM_ALWAYS_INLINE Float4 load (const float* from) noexcept { return { _mm_loadu_ps (from) }; }
        /** Two adjacent floats into lanes 0 and 1 and two more into lanes 2 and 3. */
        static CANYON_BLOOM_ALWAYS_INLINE Float4 loadPairs (const float* low, const float* high) noexcept
        {
            const __m128 lowPair = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (low)));
            return { _mm_loadh_pi (lowPair, reinterpret_cast<const __m64*> (high)) };
        }

        /** Two adjacent floats, each in two lanes: (a, a, b, b). */
        static CANYON_BLOOM_ALWAYS_INLINE Float4 eachTwice (const float* two) noexcept
        {
            const __m128 pair = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (two)));
            return { _mm_unpacklo_ps (pair, pair) };
        }

        CANYON_BLOOM_ALWAYS_INLINE void store (float* to) const noexcept { _mm_storeu_ps (to, v); }
        CANYON_BLOOM_ALWAYS_INLINE float lane0() const noexcept { return _mm_cvtss_f32 (v); }
        CANYON_BLOOM_ALWAYS_INLINE float lane1() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }
        CANYON_BLOOM_ALWAYS_INLINE float lane2() const noexcept { return _mm_cvtss_f32 (_mm_movehl_ps (v, v)); }
        CANYON_BLOOM_ALWAYS_INLINE float lane3() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3))); }

        /** Lanes 2 and 3 moved down into lanes 0 and 1. */
        CANYON_BLOOM_ALWAYS_INLINE Float4 upperPair() const noexcept { return { _mm_movehl_ps (v, v) }; }
        /** (lane 0 + lane 1, lane 2 + lane 3) in lanes 0 and 1. */
        CANYON_BLOOM_ALWAYS_INLINE Float4 pairSums() const noexcept
        {
            const __m128 evens = _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 0, 2, 0));
            const __m128 odds = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 1, 3, 1));
            return { _mm_add_ps (evens, odds) };
        }
        /** ((lane 0 + lane 2) + (lane 1 + lane 3)). */
        CANYON_BLOOM_ALWAYS_INLINE float sum() const noexcept
        {
            const __m128 pairs = _mm_add_ps (v, _mm_movehl_ps (v, v));
            return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_shuffle_ps (pairs, pairs, 1)));
        }

        friend CANYON_BLOOM_ALWAYS_INLINE Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 min (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 max (Float4 a, Float4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 abs (Float4 a) noexcept
        {
            return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) };
        }
        /** The largest of the four lanes. */
        CANYON_BLOOM_ALWAYS_INLINE float largest() const noexcept
        {
            const __m128 pairs = _mm_max_ps (v, _mm_movehl_ps (v, v));
            return _mm_cvtss_f32 (_mm_max_ss (pairs, _mm_shuffle_ps (pairs, pairs, 1)));
        }
        /** Bit i set where the comparison holds in lane i. */
        friend CANYON_BLOOM_ALWAYS_INLINE int equalLanes (Float4 a, Float4 b) noexcept { return _mm_movemask_ps (_mm_cmpeq_ps (a.v, b.v)); }
        friend CANYON_BLOOM_ALWAYS_INLINE int lanesAtLeast (Float4 a, Float4 b) noexcept { return _mm_movemask_ps (_mm_cmpge_ps (a.v, b.v)); }
        friend CANYON_BLOOM_ALWAYS_INLINE int lanesAtMost (Float4 a, Float4 b) noexcept { return _mm_movemask_ps (_mm_cmple_ps (a.v, b.v)); }
        /** step where a > b, else 0. */
        friend CANYON_BLOOM_ALWAYS_INLINE Float4 stepWhereAbove (Float4 a, Float4 b, Float4 step) noexcept
        {
            return { _mm_and_ps (_mm_cmpgt_ps (a.v, b.v), step.v) };
        }

        /** floor() of each lane as an integer: truncation, then one down where that rounded up. */
        CANYON_BLOOM_ALWAYS_INLINE Int4 floorToInt() const noexcept
        {
            const __m128i truncated = _mm_cvttps_epi32 (v);
            const __m128 roundedUp = _mm_cmplt_ps (v, _mm_cvtepi32_ps (truncated));
            return { _mm_add_epi32 (truncated, _mm_castps_si128 (roundedUp)) }; // the mask is -1 where true
        }

        static CANYON_BLOOM_ALWAYS_INLINE Float4 fromInt (Int4 x) noexcept { return { _mm_cvtepi32_ps (x.v) }; }
    };

    /** Two doubles side by side, for the lines' lengths, which glide in double precision. */
    struct Double2
    {
        __m128d v;

        static CANYON_BLOOM_ALWAYS_INLINE Double2 broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }
        static CANYON_BLOOM_ALWAYS_INLINE Double2 load (const double* from) noexcept { return { _mm_loadu_pd (from) }; }
        /** Lanes 0 and 1 of a Float4, widened. */
        static CANYON_BLOOM_ALWAYS_INLINE Double2 fromLowerPair (Float4 x) noexcept { return { _mm_cvtps_pd (x.v) }; }
        CANYON_BLOOM_ALWAYS_INLINE void store (double* to) const noexcept { _mm_storeu_pd (to, v); }
        /** Both lanes narrowed to single precision, into lanes 0 and 1 (2 and 3 are 0). */
        CANYON_BLOOM_ALWAYS_INLINE Float4 toFloats() const noexcept { return { _mm_cvtpd_ps (v) }; }
        /** Two narrowed pairs side by side: (a0, a1, b0, b1). */
        static CANYON_BLOOM_ALWAYS_INLINE Float4 toFloats (Double2 a, Double2 b) noexcept
        {
            return { _mm_movelh_ps (_mm_cvtpd_ps (a.v), _mm_cvtpd_ps (b.v)) };
        }

        friend CANYON_BLOOM_ALWAYS_INLINE Double2 operator+ (Double2 a, Double2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Double2 operator- (Double2 a, Double2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Double2 operator* (Double2 a, Double2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
        friend CANYON_BLOOM_ALWAYS_INLINE Double2 abs (Double2 a) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }
        /** Lane by lane: whereTrue where a < b, otherwise whereFalse. */
        friend CANYON_BLOOM_ALWAYS_INLINE Double2 selectBelow (Double2 a, Double2 b, Double2 whereTrue, Double2 whereFalse) noexcept
        {
            const __m128d below = _mm_cmplt_pd (a.v, b.v);
            return { _mm_or_pd (_mm_and_pd (below, whereTrue.v), _mm_andnot_pd (below, whereFalse.v)) };
        }
        /** Whether each lane is 0 or at least `least` in magnitude. */
        friend CANYON_BLOOM_ALWAYS_INLINE bool allZeroOrAtLeast (Double2 a, Double2 least) noexcept
        {
            const __m128d magnitude = abs (a).v;
            const __m128d zeroOrLarge = _mm_or_pd (_mm_cmpeq_pd (magnitude, _mm_setzero_pd()), _mm_cmpge_pd (magnitude, least.v));
            return _mm_movemask_pd (zeroOrLarge) == 3;
        }
        /** Whether both lanes of a and b are equal. */
        friend CANYON_BLOOM_ALWAYS_INLINE bool allEqual (Double2 a, Double2 b) noexcept
        {
            return _mm_movemask_pd (_mm_cmpeq_pd (a.v, b.v)) == 3;
        }
    };

    /** floor() of one float as an integer, without the library call that SSE2 alone needs. */
    CANYON_BLOOM_ALWAYS_INLINE int floorToInt (float x) noexcept
    {
        const int truncated = static_cast<int> (x);
        return truncated - (x < static_cast<float> (truncated) ? 1 : 0);
    }
}
