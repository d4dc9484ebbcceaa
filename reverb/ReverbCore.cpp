#include "reverb/ReverbCore.h"

namespace canyon_bloom
{
    void ReverbCore::prepare (double newSampleRate)
    {
        sampleRate = static_cast<float> (newSampleRate);

        freezeRamp.prepare (sampleRate);
        input.prepare (sampleRate);
        early.prepare (sampleRate);
        diffuser.prepare (sampleRate);
        modulation.prepare (sampleRate);
        network.prepare (sampleRate);
        filters.prepare (sampleRate);

        hasSettings = false; // every rate-dependent value has to be worked out again
    }

    void ReverbCore::setSettings (const ReverbSettings& s) noexcept
    {
        // Most blocks bring the settings of the block before, and everything below would come out
        // the same. (A NaN never compares equal, so settings holding one are always worked through.)
        if (hasSettings && s == lastSettings)
            return;
        hasSettings = true;
        lastSettings = s;

        sizeFactor = engine::limit (s.sizeFactor, engine::minSizeFactor, engine::maxSizeFactor);

        freezeRamp.setFrozen (s.freeze);
        input.setPredelay (s.predelayMs);
        early.setSettings (sizeFactor, s.earlyLevel);
        diffuser.setDiffusion (s.diffusion);
        modulation.setSettings (s.modulation, s.freeze);
        network.setSettings (sizeFactor, s.rt60Seconds, s.dampingHz, s.freeze);
        filters.setSettings (s.lowCutHz, s.highCutHz);
    }

    void ReverbCore::snapToTargets() noexcept
    {
        freezeRamp.snapToTarget();
        input.snapToTarget();
        early.snapToTarget();
        modulation.snapToTarget();
        network.snapToTargets();
    }

    void ReverbCore::clear() noexcept
    {
        freezeRamp.snapToTarget();
        input.clear();
        diffuser.clear();
        network.clear();
        filters.clear();
    }

    void ReverbCore::process (const float* inLeft, const float* inRight, float* wetLeft, float* wetRight, int n) noexcept
    {
        for (int start = 0; start < n; start += maxChunk)
        {
            const int length = n - start < maxChunk ? n - start : maxChunk;
            processChunk (inLeft + start, inRight + start, wetLeft + start, wetRight + start, length);
        }
    }

    void ReverbCore::processChunk (const float* inLeft, const float* inRight, float* wetLeft, float* wetRight, int n) noexcept
    {
        // Each stage runs over the whole chunk before the next starts. Nothing flows backwards between
        // stages within a chunk: only the network feeds itself, and it steps frame by frame; the early
        // taps read the input history at least a sample behind each frame, so the frames written after
        // it do not reach them.
        auto& c = chunk;
        freezeRamp.process (c.freezeAmount.data(), c.dryAmount.data(), n);
        input.process (inLeft, inRight, c.predelay.data(), c.newestPosition.data(), c.diffusedLeft.data(), c.diffusedRight.data(), n);
        early.process (input.getHistory(), c.predelay.data(), c.newestPosition.data(), c.dryAmount.data(), c.earlyLeft.data(), c.earlyRight.data(), n);
        diffuser.process (c.diffusedLeft.data(), c.diffusedRight.data(), n);
        modulation.process (c.modulation.data(), c.modulated.data(), n);
        network.process ({ c.diffusedLeft.data(), c.diffusedRight.data(), c.dryAmount.data(), c.freezeAmount.data(),
                           c.modulation.data(), c.modulated.data(), c.earlyLeft.data(), c.earlyRight.data() },
                         wetLeft, wetRight, n);
        filters.process (wetLeft, wetRight, n);
    }
}
