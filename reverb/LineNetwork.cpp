#include "reverb/LineNetwork.h"

#include <cmath>

namespace canyon_bloom
{
    namespace
    {
        int smallestPowerOfTwoNotBelow (int n) noexcept
        {
            int size = 1;
            while (size < n)
                size <<= 1;
            return size;
        }

        // n frames of the glide, two lines per vector, each frame's read delays out. Where no line
        // can land within them (mayLand false), the snap's comparison and blend would always keep
        // the glided value, so they are left out.
        template <bool mayLand>
        void glideFrames (Double2 (&current)[4], const Double2 (&target)[4], double lengthGlide,
                          LineNetwork::LineArray* delays, int n) noexcept
        {
            const Double2 glide = Double2::broadcast (lengthGlide), snap = Double2::broadcast (engine::lengthSnap);
            const Double2 one = Double2::broadcast (1.0);
            for (int k = 0; k < n; ++k)
            {
                for (size_t pair = 0; pair < 4; ++pair)
                {
                    const Double2 difference = target[pair] - current[pair];
                    const Double2 glided = current[pair] + glide * difference;
                    current[pair] = mayLand ? selectBelow (abs (difference), snap, target[pair], glided) : glided;
                }
                Double2::toFloats (current[0] - one, current[1] - one).store (&delays[k][0]);
                Double2::toFloats (current[2] - one, current[3] - one).store (&delays[k][4]);
            }
        }
    }

    void LineNetwork::prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;
        lines.prepare (smallestPowerOfTwoNotBelow (static_cast<int> (sampleRate * engine::lineMarginSeconds) + static_cast<int> (sampleRate * engine::longestLineSeconds) + engine::lineMarginSamples));
        lengthGlide = engine::smoothingCoefficient (sampleRate, engine::lengthGlideSeconds);
        // The distance shrinks by (1 - glide) a frame; twice what would just reach the snap
        // distance after a whole chunk leaves rounding far behind.
        landingDistance = 2.0 * engine::lengthSnap / std::pow (1.0 - lengthGlide, static_cast<double> (maxFrames));
        settled = false;
    }

    void LineNetwork::setSettings (float sizeFactor, float rt60Seconds, float dampingHz, bool freeze) noexcept
    {
        const float r = (rt60Seconds > engine::rt60Floor ? rt60Seconds : engine::rt60Floor) * engine::rt60Stretch;
        const float corner = engine::limit (dampingHz, engine::minDampingHz, engine::maxDampingRatio * sampleRate);
        const float damping = 1.0f - std::exp (-engine::twoPi * corner / sampleRate);

        for (size_t j = 0; j < targetLength.size(); ++j)
        {
            float length = sizeFactor * engine::lineBaseLengthsMs[j] * sampleRate / 1000.0f;
            if (freeze)
                length = std::round (length); // whole samples: a frozen loop must not interpolate
            targetLength[j] = length;
            lineGain[j] = std::pow (10.0f, -3.0f * length / (r * sampleRate));
            dampingCoefficient[j] = damping;
        }
        updateSettled();
    }

    void LineNetwork::updateSettled() noexcept
    {
        settled = true;
        for (size_t j = 0; j < targetLength.size(); ++j)
            settled = settled && currentLength[j] == static_cast<double> (targetLength[j]);
    }

    void LineNetwork::snapToTargets() noexcept
    {
        for (size_t j = 0; j < targetLength.size(); ++j)
        {
            currentLength[j] = targetLength[j];
            readDelay[j] = static_cast<float> (currentLength[j] - 1.0);
        }
        settled = true;
    }

    void LineNetwork::clear() noexcept
    {
        lines.clear();
        dampingState.fill (0.0f);
    }

    void LineNetwork::glideLengths (int n) noexcept
    {
        // Each frame, within 0.0001 samples a line lands on its target, otherwise it moves a glide's
        // share; held in registers for the chunk. A line on its target stays there (its difference
        // is 0), so the lines that have landed need no test of their own.
        const Float4 targetsLow = Float4::load (&targetLength[0]), targetsHigh = Float4::load (&targetLength[4]);
        const Double2 target[4] = { Double2::fromLowerPair (targetsLow), Double2::fromLowerPair (targetsLow.upperPair()),
                                    Double2::fromLowerPair (targetsHigh), Double2::fromLowerPair (targetsHigh.upperPair()) };
        Double2 current[4];
        bool mayLand = false;
        for (size_t pair = 0; pair < 4; ++pair)
        {
            current[pair] = Double2::load (&currentLength[2 * pair]);
            mayLand = mayLand || !allZeroOrAtLeast (target[pair] - current[pair], Double2::broadcast (landingDistance));
        }

        if (mayLand)
            glideFrames<true> (current, target, lengthGlide, glidingDelay.data(), n);
        else
            glideFrames<false> (current, target, lengthGlide, glidingDelay.data(), n);

        bool allLanded = true;
        for (size_t pair = 0; pair < 4; ++pair)
        {
            current[pair].store (&currentLength[2 * pair]);
            allLanded = allLanded && allEqual (current[pair], target[pair]);
        }
        readDelay = glidingDelay[static_cast<size_t> (n - 1)];
        settled = allLanded;
    }

    void LineNetwork::process (const Input& in, float* wetLeft, float* wetRight, int n) noexcept
    {
        // Wet sum: left = 0 + 2 - 4 + 6, right = 1 - 3 + 5 + 7, lane by lane (0-4, 1+5, 2+6, -3+7).
        const Float4 signsLow = Float4::of (1.0f, 1.0f, 1.0f, -1.0f);
        const Float4 signsHigh = Float4::of (-1.0f, 1.0f, 1.0f, 1.0f);

        // The per-line values live in registers for the loop; as members they could alias the lines.
        Float4 state0 = Float4::load (&dampingState[0]), state1 = Float4::load (&dampingState[4]);
        const Float4 coefficient0 = Float4::load (&dampingCoefficient[0]), coefficient1 = Float4::load (&dampingCoefficient[4]);
        const Float4 gain0 = Float4::load (&lineGain[0]), gain1 = Float4::load (&lineGain[4]);
        const bool gliding = !settled && n > 0;
        if (gliding)
            glideLengths (n);
        const Float4 readDelay0 = Float4::load (&readDelay[0]), readDelay1 = Float4::load (&readDelay[4]);

        for (int k = 0; k < n; ++k)
        {
            Float4 delays0 = readDelay0, delays1 = readDelay1;
            if (gliding)
            {
                delays0 = Float4::load (&glidingDelay[static_cast<size_t> (k)][0]);
                delays1 = Float4::load (&glidingDelay[static_cast<size_t> (k)][4]);
            }
            if (in.modulated[k])
            {
                delays0 = delays0 + Float4::load (&in.modulation[k][0]);
                delays1 = delays1 + Float4::load (&in.modulation[k][4]);
            }
            const Float4 x0 = lines.read (0, delays0);
            const Float4 x1 = lines.read (4, delays1);

            Float4 out0 = x0, out1 = x1;
            const float frozen = in.freezeAmount[k];
            if (frozen >= 1.0f)
            {
                // Fully frozen: no damping, no decay; the orthogonal matrix keeps the energy.
                state0 = x0;
                state1 = x1;
            }
            else
            {
                const Float4 freezeShare = Float4::broadcast (frozen);
                const auto damp = [&] (Float4 x, Float4& state, Float4 coefficient, Float4 gain)
                {
                    state = state + (x - state) * coefficient;
                    const Float4 decayed = state * gain;
                    return decayed + (x - decayed) * freezeShare;
                };
                out0 = damp (x0, state0, coefficient0, gain0);
                out1 = damp (x1, state1, coefficient1, gain1);
            }

            // Householder feedback: every line gets its own output less 2/8 of the sum, plus the
            // diffused input: left into the even lines, right into the odd ones.
            const Float4 householder = Float4::broadcast ((out0 + out1).sum() * engine::householderFactor);
            const float dry = in.dryAmount[k];
            const float injectLeft = in.diffusedLeft[k] * dry * engine::injectionGain;
            const float injectRight = in.diffusedRight[k] * dry * engine::injectionGain;
            const Float4 inject = Float4::of (injectLeft, injectRight, injectLeft, injectRight);
            lines.write (out0 - householder + inject, out1 - householder + inject);

            const Float4 byLane = out0 * signsLow + out1 * signsHigh;
            const Float4 byChannel = byLane + byLane.upperPair(); // (left, right, ., .)
            wetLeft[k] = byChannel.lane0() * engine::wetGain + in.earlyLeft[k];
            wetRight[k] = byChannel.lane1() * engine::wetGain + in.earlyRight[k];
        }

        state0.store (&dampingState[0]);
        state1.store (&dampingState[4]);
    }
}
