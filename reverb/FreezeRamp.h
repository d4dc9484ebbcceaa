#pragma once

#include "reverb/EngineConstants.h"

namespace canyon_bloom
{
    /** How frozen the engine is, 0 to 1, ramping linearly over 40 ms towards the freeze setting;
        and its complement, the share of new input let into the network. */
    class FreezeRamp
    {
    public:
        void prepare (float sampleRate) noexcept { step = 1.0f / (sampleRate * engine::freezeRampSeconds); }
        void setFrozen (bool shouldFreeze) noexcept { frozen = shouldFreeze; }
        void snapToTarget() noexcept { amount = frozen ? 1.0f : 0.0f; }

        bool isFrozen() const noexcept { return frozen; }
        float getAmount() const noexcept { return amount; }

        /** One ramp step per frame: the freeze amount after it and one minus that. */
        void process (float* freezeAmount, float* dryAmount, int n) noexcept
        {
            // Local copies stay in registers; the members could alias the outputs.
            float a = amount;
            const float change = step;
            const bool towardsOne = frozen;
            for (int k = 0; k < n; ++k)
            {
                a = towardsOne ? (a + change < 1.0f ? a + change : 1.0f)
                               : (a - change > 0.0f ? a - change : 0.0f);
                freezeAmount[k] = a;
                dryAmount[k] = 1.0f - a;
            }
            amount = a;
        }

    private:
        float amount = 0.0f;
        float step = 0.001f;
        bool frozen = false;
    };

    /** A value following its target with a one-pole low-pass, once per frame. */
    class SmoothedParameter
    {
    public:
        void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }
        void setTarget (float newTarget) noexcept { target = newTarget; }
        void snapToTarget() noexcept { value = target; }

        float getValue() const noexcept { return value; }
        float getTarget() const noexcept { return target; }

        float next() noexcept
        {
            value += (target - value) * coefficient;
            return value;
        }

    private:
        float value = 0.0f, target = 0.0f;
        float coefficient = 0.001f;
    };
}
