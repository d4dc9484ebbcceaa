/*
 * Generates the eight line modulation offsets: setSettings turns the modulation amount into a
 * depth target in samples and per-line phase steps, and process smooths the depth once per frame,
 * writes each frame's eight offsets as (sine + 1) times depth and stores the phases back for the
 * next call.
 */
#include "reverb/LineModulation.h"

#include "reverb/FastSine.h"

namespace canyon_bloom
{
    void LineModulation::prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;
        smoothing = engine::smoothingCoefficient (sampleRate, engine::smoothingSeconds);
        for (size_t j = 0; j < phase.size(); ++j)
            phase[j] = static_cast<float> (j) * engine::lfoPhaseSpread;
    }

    void LineModulation::setSettings (float modulation, bool freeze) noexcept
    {
        const float m = engine::limit (modulation, 0.0f, 1.0f);
        // At 48 kHz and full modulation the target is 0.004 * 48000 = 192 samples; freeze targets
        // 0, so the smoothed depth fades out.
        depthTarget = freeze ? 0.0f : m * engine::modulationDepthSeconds * sampleRate;
        increment = (m * engine::lfoRateRangeHz + engine::lfoBaseRateHz) * engine::twoPi / sampleRate;
        for (size_t j = 0; j < phaseStep.size(); ++j)
            phaseStep[j] = (static_cast<float> (j) * engine::lfoRateSpread + 1.0f) * increment;
    }

    void LineModulation::process (Offsets* offsets, bool* modulated, int n) noexcept
    {
        const Float4 one = Float4::broadcast (1.0f), turn = Float4::broadcast (engine::twoPi);
        const Float4 step0 = Float4::load (&phaseStep[0]), step1 = Float4::load (&phaseStep[4]);
        Float4 phase0 = Float4::load (&phase[0]), phase1 = Float4::load (&phase[4]);

        // Past 2π a phase loses a turn.
        const auto advance = [&] (Float4 p, Float4 step)
        {
            const Float4 advanced = p + step;
            return advanced - stepWhereAbove (advanced, turn, turn);
        };

        // Locals stay in registers: the members could alias the outputs.
        float smoothed = depth;
        const float target = depthTarget, coefficient = smoothing;
        for (int k = 0; k < n; ++k)
        {
            // With a zero target, a depth that has decayed below 0.0001 samples lands on exactly 0
            // instead of shrinking forever.
            if (target == 0.0f && smoothed < engine::depthSnap)
                smoothed = 0.0f;
            else
                smoothed += (target - smoothed) * coefficient;

            modulated[k] = smoothed > 0.0f;
            // Unmodulated frames leave their offsets unwritten and do not advance the phases.
            if (!modulated[k])
                continue;

            const Float4 d = Float4::broadcast (smoothed);
            ((fastSin (phase0) + one) * d).store (&offsets[k][0]);
            ((fastSin (phase1) + one) * d).store (&offsets[k][4]);
            phase0 = advance (phase0, step0);
            phase1 = advance (phase1, step1);
        }

        depth = smoothed;
        phase0.store (&phase[0]);
        phase1.store (&phase[4]);
    }
}
