#pragma once

namespace canyon_bloom
{

/** A two-pole state-variable filter in trapezoidal (topology-preserving) form with Q = 0.707. */
class StateVariableFilter
{
public:
    /** Recomputes the gains for a new corner; the states stay. Calls tan, so once per block. */
    void setCutoff(float cutoffHz, float sampleRate) noexcept;

    /** Zeroes the two integrator states. */
    void reset() noexcept;

    float getG() const noexcept { return g; }
    float getK() const noexcept { return k; }
    float getState1() const noexcept { return s1; }
    float getState2() const noexcept { return s2; }

    float processHighPass(float x) noexcept
    {
        float band, low;
        step(x, band, low);
        return x - k * band - low;
    }

    float processLowPass(float x) noexcept
    {
        float band, low;
        step(x, band, low);
        return low;
    }

private:
    void step(float x, float& band, float& low) noexcept
    {
        const float t = x - s2;
        band = a1 * s1 + a2 * t;
        low = (s2 + a2 * s1) + a3 * t;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
    }

    float g = 0.0f;
    float k = 1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

} // namespace canyon_bloom
