#pragma once

#include "reverb/StateVariableFilter.h"

namespace canyon_bloom
{
    /** The wet output's low cut (high-pass, always running) and high cut (low-pass, skipped near the
        top of the band, where it does nothing audible). */
    class OutputFilters
    {
    public:
        void prepare (float newSampleRate) noexcept { sampleRate = newSampleRate; }
        void setSettings (float lowCutHz, float highCutHz) noexcept;
        void clear() noexcept;

        /** Both channels in place. */
        void process (float* left, float* right, int n) noexcept;

        bool isHighCutActive() const noexcept { return highCutActive; }
        const StateVariableFilter& getLowCut() const noexcept { return lowCut; }
        const StateVariableFilter& getHighCut() const noexcept { return highCut; }

    private:
        float sampleRate = 44100.0f;
        StateVariableFilter lowCut, highCut;
        bool highCutActive = true;
    };
}
