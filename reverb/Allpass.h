#pragma once

#include "reverb/DelayBuffer.h"

namespace canyon_bloom
{
    /** One Schroeder allpass stage of the input diffuser. */
    class Allpass
    {
    public:
        /** Sets the delay (at least one sample) and sizes the memory for it. Allocates. */
        void prepare (int delayInSamples);

        void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }
        void clear() noexcept { buffer.clear(); }

        int getDelay() const noexcept { return delay; }
        float getCoefficient() const noexcept { return coefficient; }

        /** Runs a block through the stage in place; the same arithmetic as process(), sample by
            sample, with the stage's state held in registers for the loop. */
        void process (float* block, int n) noexcept;

        float process (float input) noexcept
        {
            const float delayed = buffer.readDelayed (delay);
            const float v = input - delayed * coefficient;
            buffer.write (v);
            return v * coefficient + delayed;
        }

    private:
        DelayBuffer buffer;
        int delay = 1;
        float coefficient = 0.5f;
    };
}
