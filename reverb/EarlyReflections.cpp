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

        // The other taps' positions, four frames at a time: the same arithmetic per frame as a
        // frame-by-frame reading (p = newest - (offset + predelay), its floor and fraction). A last
        // partial vector reads whatever the callers' chunk arrays hold past n (they are maxFrames
        // long) and is never used; the entry after the last frame repeats it, for the odd last
        // frame's unused second half.
        const int padded = (n + 3) & ~3;
        for (size_t tap = 0; tap < tapOffset.size(); ++tap)
        {
            if (contiguous[tap])
                continue;
            const Float4 offset = Float4::broadcast (tapOffset[tap]);
            for (int k = 0; k < padded; k += 4)
            {
                const Float4 p = Float4::load (newestPosition + k) - (offset + Float4::load (predelay + k));
                const Int4 index = p.floorToInt();
                (p - Float4::fromInt (index)).store (&ownFraction[tap][static_cast<size_t> (k)]);
                index.store (&ownIndex[tap][static_cast<size_t> (k)]);
            }
            ownFraction[tap][static_cast<size_t> (n)] = ownFraction[tap][static_cast<size_t> (n - 1)];
            ownIndex[tap][static_cast<size_t> (n)] = ownIndex[tap][static_cast<size_t> (n - 1)];
        }

        const auto fromOwnPositions = [&] (int t, int k, Float4& earlier, Float4& later, Float4& fraction)
        {
            const auto tap = static_cast<size_t> (t);
            const int* index = &ownIndex[tap][static_cast<size_t> (k)];
            const float* first = history.framesFrom (index[0]);
            const float* second = history.framesFrom (index[1]);
            earlier = Float4::loadPairs (first, second);
            later = Float4::loadPairs (first + 2, second + 2);
            fraction = Float4::eachTwice (&ownFraction[tap][static_cast<size_t> (k)]);
        };

        // While the predelay moves no tap is a run, and the reads need no choice per tap.
        if (contiguousTaps == 0)
        {
            readTaps (fromOwnPositions, outLeft, outRight, n);
            return;
        }

        const auto isRun = contiguous;
        readTaps ([&] (int t, int k, Float4& earlier, Float4& later, Float4& fraction)
                  {
                      if (isRun[static_cast<size_t> (t)])
                          fromRun (t, k, earlier, later, fraction);
                      else
                          fromOwnPositions (t, k, earlier, later, fraction); },
                  outLeft, outRight, n);
    }

    int EarlyReflections::findContiguousTaps (const StereoHistory& history, const float* predelay, const float* newestPosition, int n) noexcept
    {
        contiguous.fill (false);

        // Within a chunk the predelay moves monotonically towards one target (a rounded step never
        // passes it), and so does each tap's delay, offset + predelay, rounded to single precision:
        // equal ends mean that delay held still throughout, even where the predelay itself crept
        // by less than the delay's last bit (as it does for seconds while it decays towards 0).
        const Float4 delay = Float4::broadcast (predelay[0]), lastDelay = Float4::broadcast (predelay[n - 1]);

        int count = 0;
        for (size_t first = 0; first < tapOffset.size(); first += 4)
        {
            const Float4 offsets = Float4::load (&tapOffset[first]);
            const Float4 d = offsets + delay;
            const int heldStill = equalLanes (d, offsets + lastDelay);
            if (heldStill == 0)
                continue;
            const int runs = heldStill & history.findRuns (Float4::broadcast (newestPosition[0]) - d, Float4::broadcast (newestPosition[n - 1]) - d, n, &contiguousFrames[first], &contiguousFraction[first]);
            for (size_t lane = 0; lane < 4; ++lane)
            {
                contiguous[first + lane] = (runs >> lane & 1) != 0;
                count += runs >> lane & 1;
            }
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
