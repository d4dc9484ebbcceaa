#pragma once

#include "reverb/FreezeRamp.h"
#include "reverb/StereoHistory.h"

namespace canyon_bloom
{
    /** The input stage: each stereo frame at half gain into the input history, and read back at the
        smoothed predelay. The history also feeds the early reflections. */
    class PredelayInput
    {
    public:
        void prepare (float sampleRate);
        void setPredelay (float predelayMs) noexcept;
        void snapToTarget() noexcept { predelay.snapToTarget(); }
        void clear() noexcept { history.clear(); }

        /** Per frame: the predelay in samples after this frame's smoothing step, where the frame
            stands in the history, and the predelayed left and right samples. */
        void process (const float* inLeft, const float* inRight, float* predelaySamples, float* newestPosition,
                      float* outLeft, float* outRight, int n) noexcept;

        const StereoHistory& getHistory() const noexcept { return history; }
        float getPredelayTarget() const noexcept { return predelay.getTarget(); }

    private:
        float sampleRate = 44100.0f;
        StereoHistory history;
        SmoothedParameter predelay;
    };
}
