#pragma once

#include "reverb/Float4.h"

namespace canyon_bloom
{
    /** A two-pole state-variable filter in trapezoidal (topology-preserving) form with Q = 0.707, for
        both channels at once: left in lane 0 and right in lane 1. The two channels always share a
        corner, so they share the gains and keep their own states. */
    class StateVariableFilter
    {
    public:
        /** Recomputes the gains for a new corner; the states stay. Calls tan, so once per block. */
        void setCutoff (float cutoffHz, float sampleRate) noexcept;
        /** Zeroes the integrator states of both channels. */
        void reset() noexcept;

        float getG() const noexcept { return g; }
        float getK() const noexcept { return k; }
        float getState1 (int channel) const noexcept { return channel == 0 ? s1.lane0() : s1.lane1(); }
        float getState2 (int channel) const noexcept { return channel == 0 ? s2.lane0() : s2.lane1(); }

        CANYON_BLOOM_ALWAYS_INLINE Float4 processHighPass (Float4 x) noexcept
        {
            Float4 band, low;
            step (x, band, low);
            return x - Float4::broadcast (k) * band - low;
        }

        CANYON_BLOOM_ALWAYS_INLINE Float4 processLowPass (Float4 x) noexcept
        {
            Float4 band, low;
            step (x, band, low);
            return low;
        }

    private:
        CANYON_BLOOM_ALWAYS_INLINE void step (Float4 x, Float4& band, Float4& low) noexcept
        {
            const Float4 a1v = Float4::broadcast (a1), a2v = Float4::broadcast (a2), a3v = Float4::broadcast (a3);
            const Float4 t = x - s2;
            band = a1v * s1 + a2v * t;
            low = (s2 + a2v * s1) + a3v * t;
            s1 = band + band - s1;
            s2 = low + low - s2;
        }

        float g = 0.0f;
        float k = 1.0f;
        float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
        Float4 s1 = Float4::zero(), s2 = Float4::zero();
    };
}
