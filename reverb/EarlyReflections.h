#pragma once

#include "reverb/EngineConstants.h"
#include "reverb/FreezeRamp.h"
#include "reverb/StereoHistory.h"

#include <array>

namespace canyon_bloom
{
    /** Eight taps on the input history behind the predelay: even taps feed the left output with their
        left sample plus 0.6 of the right one, odd taps the right output the other way round, each tap
        0.78 times as loud as the one before; scaled by the smoothed early level and by the share of
        input that freeze still lets in.

        The taps follow the size at once and the predelay frame by frame. While a tap's delay (its
        offset plus the predelay, in single precision) holds still, the tap reads consecutive frames
        at one fraction, so its reads become contiguous loads; the arithmetic per frame is the same
        either way, so both readings give the same bits. */
    class EarlyReflections
    {
    public:
        static constexpr int maxFrames = 64;

        void prepare (float sampleRate);
        void setSettings (float sizeFactor, float earlyLevel) noexcept;
        void snapToTarget() noexcept { level.snapToTarget(); }

        /** Per frame k: the predelay and the newest history position from the input stage, the dry
            amount from the freeze ramp; out the reflections, left and right. At most maxFrames.
            Returns how many taps were read as contiguous runs. */
        int process (const StereoHistory& history, const float* predelay, const float* newestPosition,
                     const float* dryAmount, float* outLeft, float* outRight, int n) noexcept;

        /** The same frames read one by one at their own positions, whatever the predelay does. */
        void processAnyDelay (const StereoHistory& history, const float* predelay, const float* newestPosition,
                              const float* dryAmount, float* outLeft, float* outRight, int n) noexcept;

        float getLevelTarget() const noexcept { return level.getTarget(); }
        float getTapDelay (int tap) const noexcept { return tapOffset[static_cast<size_t> (tap)]; }

    private:
        bool smoothLevel (const float* dryAmount, int n) noexcept;
        int findContiguousTaps (const StereoHistory& history, const float* predelay, const float* newestPosition, int n) noexcept;
        void readTaps (const StereoHistory& history, const float* predelay, const float* newestPosition,
                       float* outLeft, float* outRight, int n, int contiguousTaps) noexcept;
        template <typename TapReader>
        void readTaps (TapReader&& read, float* outLeft, float* outRight, int n) noexcept;

        float sampleRate = 44100.0f;
        std::array<float, engine::numEarlyTaps> tapOffset{}; // the tap's delay before the predelay is added
        SmoothedParameter level;

        std::array<float, maxFrames> gain{}; // per frame: dry amount times the early level
        std::array<bool, engine::numEarlyTaps> contiguous{}; // this chunk's frames of the tap are adjacent
        std::array<const float*, engine::numEarlyTaps> contiguousFrames{};
        std::array<float, engine::numEarlyTaps> contiguousFraction{};
        // Per tap not read as a run: each frame's index and fraction (padded to whole vectors).
        std::array<std::array<int, maxFrames + 4>, engine::numEarlyTaps> ownIndex{};
        std::array<std::array<float, maxFrames + 4>, engine::numEarlyTaps> ownFraction{};
    };
}
