#pragma once

#include "reverb/Simd.h"

namespace canyon_bloom
{
    /** A two-pole state-variable filter in trapezoidal (topology-preserving) form with Q = 0.707, for
        both channels at once: left in lane 0 and right in lane 1 of the vectors it processes. The two
        channels always share a corner, so they share the gains and keep their own states. */
    class StateVariableFilter
    {
    public:
        /** Recomputes the gains for a new corner; the states stay. Calls tan, so once per block. */
        void setCutoff (float cutoffHz, float sampleRate) noexcept;
        /** Zeroes the integrator states of both channels. */
        void reset() noexcept;

        float getG() const noexcept { return g; }
        float getK() const noexcept { return k; }
        float getState1 (int channel) const noexcept { return lane (s1, channel); }
        float getState2 (int channel) const noexcept { return lane (s2, channel); }

        CANYON_BLOOM_ALWAYS_INLINE __m128 processHighPass (__m128 x) noexcept
        {
            __m128 band, low;
            step (x, band, low);
            return _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (_mm_set1_ps (k), band)), low);
        }

        CANYON_BLOOM_ALWAYS_INLINE __m128 processLowPass (__m128 x) noexcept
        {
            __m128 band, low;
            step (x, band, low);
            return low;
        }

    private:
        CANYON_BLOOM_ALWAYS_INLINE void step (__m128 x, __m128& band, __m128& low) noexcept
        {
            const __m128 a1v = _mm_set1_ps (a1), a2v = _mm_set1_ps (a2), a3v = _mm_set1_ps (a3);
            const __m128 t = _mm_sub_ps (x, s2);
            band = _mm_add_ps (_mm_mul_ps (a1v, s1), _mm_mul_ps (a2v, t));
            low = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (a2v, s1)), _mm_mul_ps (a3v, t));
            s1 = _mm_sub_ps (_mm_add_ps (band, band), s1);
            s2 = _mm_sub_ps (_mm_add_ps (low, low), s2);
        }

        static float lane (__m128 v, int channel) noexcept
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, v);
            return lanes[channel & 3];
        }

        float g = 0.0f;
        float k = 1.0f;
        float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
        __m128 s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps();
    };
}
