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
            predelaySamples[k] = smoothed.next();
            history.write (inLeft[k] * engine::inputGain, inRight[k] * engine::inputGain);
            newestPosition[k] = history.newestPosition();
        }
        predelay = smoothed;

        // Each frame is read a predelay behind itself (at delay 0 the interpolation's later frame has
        // weight 0, so the frames written after it change nothing). The smoothed predelay moves
        // monotonically within a chunk, so equal ends mean it held still, and then the frames are
        // usually one contiguous run read at one fraction.
        const float delay = predelaySamples[0];
        const float* run = nullptr;
        float fraction = 0.0f;
        const float* runs[4];
        float fractions[4];
        if (predelaySamples[n - 1] == delay && (history.findRuns (Float4::broadcast (newestPosition[0] - delay), Float4::broadcast (newestPosition[n - 1] - delay), n, runs, fractions) & 1) != 0)
        {
            run = runs[0];
            fraction = fractions[0];
            const Float4 f = Float4::broadcast (fraction);
            int k = 0;
            for (; k + 2 <= n; k += 2)
            {
                const Float4 earlier = Float4::load (run + 2 * k), later = Float4::load (run + 2 * k + 2);
                const Float4 pairs = earlier + (later - earlier) * f; // (left, right) of frames k and k + 1
                outLeft[k] = pairs.lane0();
                outRight[k] = pairs.lane1();
                outLeft[k + 1] = pairs.lane2();
                outRight[k + 1] = pairs.lane3();
            }
            for (; k < n; ++k)
            {
                const Float4 earlier = Float4::load (run + 2 * k), later = earlier.upperPair();
                const Float4 pair = earlier + (later - earlier) * f;
                outLeft[k] = pair.lane0();
                outRight[k] = pair.lane1();
            }
            return;
        }

        for (int k = 0; k < n; ++k)
        {
            const Float4 predelayed = history.readPair (newestPosition[k] - predelaySamples[k]);
            outLeft[k] = predelayed.lane0();
            outRight[k] = predelayed.lane1();
        }
    }
}
