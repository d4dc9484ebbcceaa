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
    void EarlyReflections::readTaps (TapReader&& read, float* outLeft, float* outRight, int n) noexcept
    {
        // Two frames per vector: (left, right) of frame k and of frame k + 1. For the last odd frame
        // the second half is computed from the first frame again and dropped.
        for (int k = 0; k < n; k += 2)
        {
            Float4 toLeft = Float4::zero(), toRight = Float4::zero();
            for (int tap = 0; tap < engine::numEarlyTaps; tap += 2)
            {
                const auto interpolated = [&] (int t)
                {
                    Float4 earlier, later, fraction;
                    read (t, k, earlier, later, fraction);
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

    void EarlyReflections::readTaps (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                     float* outLeft, float* outRight, int n, int contiguousTaps) noexcept
    {
        // Tap t's frames k and k + 1 as (left, right, next left, next right) pairs, with the fraction
        // of each frame in both of its lanes: either from a contiguous run or from each frame's own
        // position. The values are the same either way; only the loads differ. Local copies keep the
        // runs in registers (the members could alias the output).
        const auto runs = contiguousFrames;
        const auto fractions = contiguousFraction;
        const auto fromRun = [&] (int t, int k, Float4& earlier, Float4& later, Float4& fraction)
        {
            const float* at = runs[static_cast<size_t> (t)] + 2 * k;
            earlier = Float4::load (at);
            later = Float4::load (at + 2);
            fraction = Float4::broadcast (fractions[static_cast<size_t> (t)]);
        };

        if (contiguousTaps == engine::numEarlyTaps)
        {
            readTaps (fromRun, outLeft, outRight, n);
            return;
        }

        const auto isRun = contiguous;
        const auto offsets = tapOffset;
        readTaps ([&] (int t, int k, Float4& earlier, Float4& later, Float4& fraction)
                  {
                      if (isRun[static_cast<size_t> (t)])
                      {
                          fromRun (t, k, earlier, later, fraction);
                          return;
                      }
                      const float d = offsets[static_cast<size_t> (t)];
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

    int EarlyReflections::findContiguousTaps (const StereoHistory& history, const float* predelay, const float* newestPosition, int n) noexcept
    {
        contiguous.fill (false);

        // Within a chunk the predelay moves monotonically towards one target (a rounded step never
        // passes it), so equal ends mean it held still throughout.
        const float delay = predelay[0];
        if (predelay[n - 1] != delay)
            return 0;

        int count = 0;
        for (size_t tap = 0; tap < tapOffset.size(); ++tap)
        {
            const float d = tapOffset[tap] + delay;
            contiguous[tap] = history.findRun (newestPosition[0] - d, newestPosition[n - 1] - d, n, contiguousFrames[tap], contiguousFraction[tap]);
            count += contiguous[tap] ? 1 : 0;
        }
        return count;
    }

    int EarlyReflections::process (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                   const float* dryAmount, float* outLeft, float* outRight, int n) noexcept
    {
        if (!smoothLevel (dryAmount, n))
        {
            for (int k = 0; k < n; ++k)
                outLeft[k] = outRight[k] = 0.0f;
            return 0;
        }

        const int count = findContiguousTaps (history, predelay, newestPosition, n);
        readTaps (history, predelay, newestPosition, outLeft, outRight, n, count);
        return count;
    }

    void EarlyReflections::processAnyDelay (const StereoHistory& history, const float* predelay, const float* newestPosition,
                                            const float* dryAmount, float* outLeft, float* outRight, int n) noexcept
    {
        smoothLevel (dryAmount, n);
        contiguous.fill (false);
        readTaps (history, predelay, newestPosition, outLeft, outRight, n, 0);
    }
}
