#include "reverb/OutputFilters.h"

#include "reverb/EngineConstants.h"

namespace canyon_bloom
{
    void OutputFilters::setSettings (float lowCutHz, float highCutHz) noexcept
    {
        const float top = engine::maxCutoffRatio * sampleRate;
        lowCut.setCutoff (engine::limit (lowCutHz, engine::minCutoffHz, top), sampleRate);
        highCut.setCutoff (engine::limit (highCutHz, engine::minCutoffHz, top), sampleRate);
        // A NaN counts as the lowest corner, like every other setting that is not a number, so it
        // keeps the filter on.
        highCutActive = !(highCutHz >= engine::highCutBypassHz);
    }

    void OutputFilters::clear() noexcept
    {
        lowCut.reset();
        highCut.reset();
    }

    void OutputFilters::process (float* left, float* right, int n) noexcept
    {
        for (int k = 0; k < n; ++k)
        {
            Float4 wet = Float4::of (left[k], right[k], 0.0f, 0.0f);
            wet = lowCut.processHighPass (wet);
            if (highCutActive)
                wet = highCut.processLowPass (wet);
            left[k] = wet.lane0();
            right[k] = wet.lane1();
        }
    }
}
