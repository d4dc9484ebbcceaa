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
        // Local copies keep the filter states in registers: the members could alias the samples.
        auto low = lowCut, high = highCut;
        for (int k = 0; k < n; ++k)
        {
            Float4 wet = Float4::of (left[k], right[k], 0.0f, 0.0f);
            wet = low.processHighPass (wet);
            if (highCutActive)
                wet = high.processLowPass (wet);
            left[k] = wet.lane0();
            right[k] = wet.lane1();
        }
        lowCut = low;
        highCut = high;
    }
}
