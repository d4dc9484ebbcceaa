#include "reverb/PredelayInput.h"

namespace canyon_bloom
{
    void PredelayInput::prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;
        history.prepare (engine::inputMarginSamples + static_cast<int> (sampleRate * engine::longestInputSeconds));
        predelay.setCoefficient (engine::smoothingCoefficient (sampleRate, engine::smoothingSeconds));
    }

    void PredelayInput::setPredelay (float predelayMs) noexcept
    {
        predelay.setTarget (engine::limit (predelayMs, 0.0f, engine::maxPredelayMs) * sampleRate / 1000.0f);
    }

    void PredelayInput::process (const float* inLeft, const float* inRight, float* predelaySamples, float* newestPosition,
                                 float* outLeft, float* outRight, int n) noexcept
    {
        auto smoothed = predelay; // in a register for the loop
        for (int k = 0; k < n; ++k)
        {
            const float delay = smoothed.next();
            history.write (inLeft[k] * engine::inputGain, inRight[k] * engine::inputGain);

            const float newest = history.newestPosition();
            const Float4 predelayed = history.readPair (newest - delay);
            predelaySamples[k] = delay;
            newestPosition[k] = newest;
            outLeft[k] = predelayed.lane0();
            outRight[k] = predelayed.lane1();
        }
        predelay = smoothed;
    }
}
