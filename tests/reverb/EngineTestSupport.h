#pragma once

#include "reverb/ReverbCore.h"

#include <random>
#include <vector>

// What the engine's tests share: an engine prepared as the product prepares it, and noise.
namespace canyon_bloom::engine_test
{
    /** Prepared for the rate, given the settings, cleared and on its targets, as the product starts. */
    inline ReverbCore makeCore (double sampleRate, const ReverbSettings& settings = {})
    {
        ReverbCore core;
        core.prepare (sampleRate);
        core.setSettings (settings);
        core.clear();
        core.snapToTargets();
        return core;
    }

    /** Uniform noise in -1..1, the same for the same seed. */
    inline std::vector<float> noise (size_t count, unsigned seed = 1)
    {
        std::mt19937 engine (seed);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        std::vector<float> samples (count);
        for (auto& s : samples)
            s = distribution (engine);
        return samples;
    }
}
