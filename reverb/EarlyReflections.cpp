#include "reverb/EarlyReflections.h"

namespace canyon_bloom
{
    namespace
    {
        constexpr float tapGain (int tap) noexcept
        {
            float g = engine::earlyFirstTapGain;
            for (int j = 0; j < tap; ++j)
                g = g * engine::earlyTapGainRatio;
            return g;
        }

        // The weights of (left, right, next frame's left, next frame's right) for each tap.
        constexpr float evenTapWeights (int tap, int lane) noexcept
        {
            return (lane % 2 == 0 ? 1.0f : engine::earlyCrossFeed) * tapGain (tap);
        }

        constexpr float oddTapWeights (int tap, int lane) noexcept
        {
            return (lane % 2 == 0 ? engine::earlyCrossFeed : 1.0f) * tapGain (tap);
        }

        struct TapWeights
        {
            float lanes[engine::numEarlyTaps][4];
        };

        constexpr TapWeights makeTapWeights() noexcept
        {
            TapWeights weights{};
            for (int tap = 0; tap < engine::numEarlyTaps; ++tap)
                for (int lane = 0; lane < 4; ++lane)
                    weights.lanes[tap][lane] = tap % 2 == 0 ? evenTapWeights (tap, lane) : oddTapWeights (tap, lane);
            return weights;
        }

        constexpr TapWeights tapWeights = makeTapWeights();
    }

    void EarlyReflections::prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;
        level.setCoefficient (engine::smoothingCoefficient (sampleRate, engine::smoothingSeconds));
    }

    void EarlyReflections::setSettings (float sizeFactor, float earlyLevel) noexcept
    {
        for (size_t j = 0; j < tapOffset.size(); ++j)
            tapOffset[j] = sizeFactor * engine::earlyTapBaseDelaysMs[j] * engine::earlyTapSpacing * sampleRate / 1000.0f;
        level.setTarget (engine::limit (earlyLevel, 0.0f, engine::maxEarlyLevel));
    }

    bool EarlyReflections::smoothLevel (const float* dryAmount, int n) noexcept
    {
        bool anyAudible = false;
        auto smoothed = level; // in a register for the loop
        for (int k = 0; k < n; ++k)
        {
            const float g = dryAmount[k] * smoothed.next();
            gain[static_cast<size_t> (k)] = g;
            anyAudible = anyAudible || g > engine::audibleEarlyLevel;
        }
        level = smoothed;
        return anyAudible;
    }

    template <typename TapReader>
    void EarlyReflections::readTaps (TapReader&& reader, float* outLeft, float* outRight, int n) noexcept
    {
        // Two frames per vector: (left, right) of frame k and of frame k + 1. For the last odd frame
        // the second half is computed from whatever the history holds there and dropped.
        for (int k = 0; k < n; k += 2)
        {
            Float4 toLeft = Float4::zero(), toRight = Float4::zero();
            for (int tap = 0; tap < engine::numEarlyTaps; tap += 2)
            {
                const auto interpolated = [&] (int t)
                {
                    Float4 earlier, later, fraction;
                    reader (t, k, earlier, later, fraction);
                    return (earlier + (later - earlier) * fraction) * Float4::load (tapWeights.lanes[t]);
                };
                toLeft = toLeft + interpolated (tap);
                toRight = toRight + interpolated (tap + 1);
            }

            const Float4 left = toLeft.pairSums(), right = toRight.pairSums(); // frame k in lane 0, k + 1 in lane 1
            for (int m = 0; m < 2 && k + m < n; ++m)
            {
                const float g = gain[static_cast<size_t> (k + m)];
                const float scale = g > engine::audibleEarlyLevel ? g * engine::earlyOutputGain : 0.0f;
                outLeft[k + m] = (m == 0 ? left.lane0() : left.lane1()) * scale;
                outRight[k + m] = (m == 0 ? right.lane0() : right.lane1()) * scale;
            }
        }
    }

    bool EarlyReflections::readsContiguously (const StereoHistory& history, const float* predelay, const float* newestPosition, int n) noexcept
    {
        const float delay = predelay[0];
        for (int k = 1; k < n; ++k)
            if (predelay[k] != delay)
                return false;

        // Positions are newest - delay, rounded to single precision. Over at most 64 frames from a
        // position of 64 or more they span at most two binades; where the first and the last frame
        // round to the same fraction, every frame between does, so frame k sits at index first + k.
        for (size_t tap = 0; tap < tapOffset.size(); ++tap)
        {
            const float d = tapOffset[tap] + delay;
            const float first = newestPosition[0] - d;
            const float last = newestPosition[n - 1] - d;
            const int firstIndex = floorToInt (first);
            const int lastIndex = floorToInt (last);
            const float fraction = first - static_cast<float> (firstIndex);
            if (!(first >= 64.0f) || lastIndex - firstIndex != n - 1 || last - static_cast<float> (lastIndex) != fraction)
                return false;

            contiguousFrames[tap] = history.framesFrom (firstIndex);
            contiguousFraction[tap] = fraction;
        }
        return true;
    }

    void EarlyReflections::readAtOwnPositions (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                               float* outLeft, float* outRight, int n) noexcept
    {
        readTaps ([&] (int tap, int k, Float4& earlier, Float4& later, Float4& fraction)
                  {
                      const float d = tapOffset[static_cast<size_t> (tap)];
                      const int next = k + 1 < n ? k + 1 : k;
                      const float p0 = newestPosition[k] - (d + predelay[k]);
                      const float p1 = newestPosition[next] - (d + predelay[next]);
                      const int i0 = floorToInt (p0), i1 = floorToInt (p1);
                      const float f0 = p0 - static_cast<float> (i0), f1 = p1 - static_cast<float> (i1);
                      earlier = Float4::loadPairs (history.framesFrom (i0), history.framesFrom (i1));
                      later = Float4::loadPairs (history.framesFrom (i0) + 2, history.framesFrom (i1) + 2);
                      fraction = Float4::of (f0, f0, f1, f1); },
                  outLeft, outRight, n);
    }

    bool EarlyReflections::process (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                    const float* dryAmount, float* outLeft, float* outRight, int n) noexcept
    {
        if (!smoothLevel (dryAmount, n))
        {
            for (int k = 0; k < n; ++k)
                outLeft[k] = outRight[k] = 0.0f;
            return false;
        }

        if (!readsContiguously (history, predelay, newestPosition, n))
        {
            readAtOwnPositions (history, predelay, newestPosition, outLeft, outRight, n);
            return false;
        }

        readTaps ([&] (int tap, int k, Float4& earlier, Float4& later, Float4& fraction)
                  {
                      const float* at = contiguousFrames[static_cast<size_t> (tap)] + 2 * k;
                      earlier = Float4::load (at);
                      later = Float4::load (at + 2);
                      fraction = Float4::broadcast (contiguousFraction[static_cast<size_t> (tap)]); },
                  outLeft, outRight, n);
        return true;
    }

    void EarlyReflections::processAnyDelay (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                            const float* dryAmount, float* outLeft, float* outRight, int n) noexcept
    {
        smoothLevel (dryAmount, n);
        readAtOwnPositions (history, predelay, newestPosition, outLeft, outRight, n);
    }
}
