#pragma once

#include "reverb/EngineConstants.h"

#include <array>

namespace canyon_bloom
{
    /** Slow sine LFOs, one per line, that lengthen each line's read delay by up to twice the smoothed
        modulation depth; each line runs at its own rate from its own starting phase. At depth 0 the
        phases stand still. */
    class LineModulation
    {
    public:
        using Offsets = std::array<float, engine::numLines>;

        void prepare (float sampleRate);
        /** Modulation 0..1 (limited); freeze fades the depth to 0. */
        void setSettings (float modulation, bool freeze) noexcept;
        void snapToTarget() noexcept { depth = depthTarget; }

        /** Per frame: whether the lines are modulated, and if so each line's extra delay in samples. */
        void process (Offsets* offsets, bool* modulated, int n) noexcept;

        float getDepth() const noexcept { return depth; }
        float getDepthTarget() const noexcept { return depthTarget; }
        float getIncrement() const noexcept { return increment; }
        float getPhase (int line) const noexcept { return phase[static_cast<size_t> (line)]; }

    private:
        float sampleRate = 44100.0f;
        float smoothing = 0.001f;
        float depth = 0.0f, depthTarget = 0.0f;
        float increment = 0.0f; // line 0's phase step, radians per sample
        Offsets phase{};
        Offsets phaseStep{};
    };
}
