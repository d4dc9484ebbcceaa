/*
 * Checks ReverbCore's derived values and behaviour, mostly by restating each rule with
 * PlainReverb.h's tables and formulas and comparing with what the engine's getters report. Every
 * engine comes from makeCore, so settings are applied, state is cleared and smoothed values are
 * snapped before the first frame. feed and feedSilence drive frames through processSample and
 * discard the output, and lineEnergy measures what the lines hold. Parameterised suites cover
 * sample rates, freeze, the high-cut threshold and each setting's out-of-range or NaN limit. A
 * standalone test bounds fastSin, whose stated error the agreement tolerance is built on.
 */
#include "reverb/FastSine.h"
#include "reverb/ReverbCore.h"
#include "tests/reverb/EngineTestSupport.h"
#include "tests/reverb/PlainReverb.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace canyon_bloom
{
    namespace
    {
        using engine_test::makeCore;
        using engine_test::noise;
        using plain::allpassBaseMs;
        using plain::earlyTapBaseMs;
        using plain::lineBaseMs;
        using plain::powerOfTwoNotBelow;
        using plain::twoPi;
        // Used to check that a NaN setting is limited to a value rather than carried through.
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();

        // Only advances the engine's state. right must hold at least as many samples as left.
        void feed (ReverbCore& core, const std::vector<float>& left, const std::vector<float>& right)
        {
            for (size_t i = 0; i < left.size(); ++i)
                core.processSample (left[i], right[i]);
        }

        void feedSilence (ReverbCore& core, int count)
        {
            for (int i = 0; i < count; ++i)
                core.processSample (0.0f, 0.0f);
        }

        // What a line holds of its loop: the last `length` samples written, squared and summed.
        double lineEnergy (const ReverbCore& core)
        {
            // Accumulated in double. The current length is truncated, so 1425.6 reads samples 1 to
            // 1425.
            double energy = 0.0;
            for (int j = 0; j < ReverbCore::numLines; ++j)
            {
                const int length = static_cast<int> (core.getCurrentLength (j));
                for (int k = 1; k <= length; ++k)
                {
                    const double s = core.getLines().readDelayed (j, k);
                    energy += s * s;
                }
            }
            return energy;
        }

    } // namespace

    //==============================================================================
    // The tolerance of the modulated agreement tests rests on this bound, so it is checked against
    // the true sine on a fine grid over a full turn and on every float just below 2π, where the
    // fold meets the wrap; the four-lane version must give the same bits.
    TEST (FastSine, staysWithinItsStatedErrorOfTheTrueSineOverAFullTurn)
    {
        // The largest absolute difference from the double-precision sine over every phase checked.
        double worst = 0.0;
        const auto check = [&] (float phase)
        {
            const double truth = std::sin (static_cast<double> (phase));
            const float scalar = fastSin (phase);
            alignas (16) float lanes[4];
            fastSin (Float4::broadcast (phase)).store (lanes);
            // The phase is broadcast, so lane 0 stands for all four lanes and must match the
            // scalar bit for bit.
            ASSERT_EQ (lanes[0], scalar) << "phase " << phase;
            worst = std::max (worst, std::abs (static_cast<double> (scalar) - truth));
        };

        // 2^22 + 1 evenly spaced phases; i = steps includes 2π itself.
        constexpr int steps = 1 << 22;
        for (int i = 0; i <= steps; ++i)
            check (twoPi * static_cast<float> (i) / static_cast<float> (steps));
        // Float spacing just below 2π is 2^−21, about 4.8e-7, so this walks roughly 2100
        // consecutive floats.
        for (float phase = twoPi; phase > twoPi - 1.0e-3f; phase = std::nextafter (phase, 0.0f))
            check (phase);

        EXPECT_LT (worst, static_cast<double> (fastSinMaxError));
        std::printf ("[ fast sine ] largest error %.3g\n", worst);
    }

    //==============================================================================
    struct LineTargetCase
    {
        bool freeze;
        std::array<float, 8> listed; // the lengths the engine is known for at 48 kHz and size 1
    };

    class ReverbCoreLineTargets : public ::testing::TestWithParam<LineTargetCase>
    {
    };

    TEST_P (ReverbCoreLineTargets, followTheBaseLengthsAtFortyEightKilohertz)
    {
        ReverbSettings settings;
        settings.sizeFactor = 1.0f;
        settings.freeze = GetParam().freeze;
        const auto core = makeCore (48000.0, settings);

        for (int j = 0; j < 8; ++j)
        {
            float rule = 1.0f * lineBaseMs[(size_t) j] * 48000.0f / 1000.0f;
            if (settings.freeze)
                rule = std::round (rule);
            EXPECT_FLOAT_EQ (core.getTargetLength (j), rule) << "line " << j;
            EXPECT_NEAR (core.getTargetLength (j), GetParam().listed[(size_t) j], 1.0e-3) << "line " << j;
            // makeCore snaps, so the current length must already equal the target exactly.
            EXPECT_EQ (core.getCurrentLength (j), static_cast<double> (core.getTargetLength (j))) << "snapped line " << j;
        }
    }

    INSTANTIATE_TEST_SUITE_P (FreezeOffAndOn, ReverbCoreLineTargets,
                              ::testing::Values (LineTargetCase{ false, { 1425.6f, 1780.8f, 1972.8f, 2097.6f, 2558.4f, 2875.2f, 3220.8f, 3518.4f } },
                                                 LineTargetCase{ true, { 1426.0f, 1781.0f, 1973.0f, 2098.0f, 2558.0f, 2875.0f, 3221.0f, 3518.0f } }));

    //==============================================================================
    struct BufferSizeCase
    {
        double sampleRate;
        int lineSize;
        int inputSize;
    };

    class ReverbCoreBufferSizes : public ::testing::TestWithParam<BufferSizeCase>
    {
    };

    // At 96 kHz the rules give 1152 + 21110 + 68 = 22330, which becomes 32768, and 64 + 38123 + 4
    // = 38191, which becomes 65536.
    TEST_P (ReverbCoreBufferSizes, holdTheLongestSettingsAsPowersOfTwo)
    {
        const auto c = GetParam();
        const auto sr = static_cast<float> (c.sampleRate);
        const auto core = makeCore (c.sampleRate);

        // Room for the longest line at size 3 plus a margin, and for the longest tap plus 250 ms predelay.
        const int lineRule = powerOfTwoNotBelow (static_cast<int> (sr * 0.012f) + static_cast<int> (sr * (0.0733f * 3.0f)) + 68);
        const int inputRule = powerOfTwoNotBelow (64 + static_cast<int> (sr * (0.0613f * 3.0f * 0.8f + 0.25f)) + 4);

        EXPECT_EQ (lineRule, c.lineSize);
        EXPECT_EQ (inputRule, c.inputSize);
        EXPECT_EQ (core.getLines().getSize(), lineRule);
        EXPECT_EQ (core.getInput().getSize(), inputRule);
    }

    INSTANTIATE_TEST_SUITE_P (CommonRates, ReverbCoreBufferSizes,
                              ::testing::Values (BufferSizeCase{ 44100.0, 16384, 32768 },
                                                 BufferSizeCase{ 48000.0, 16384, 32768 },
                                                 BufferSizeCase{ 96000.0, 32768, 65536 }));

    TEST (ReverbCoreBuffers, followANewSampleRateWhenPreparedAgain)
    {
        auto core = makeCore (48000.0);
        // Preparing again at a new rate must resize the buffers and replace the stored rate.
        core.prepare (96000.0);
        EXPECT_EQ (core.getLines().getSize(), 32768);
        EXPECT_EQ (core.getInput().getSize(), 65536);
        EXPECT_EQ (core.getSampleRate(), 96000.0f);
    }

    //==============================================================================
    TEST (ReverbCoreDiffusers, delaysAtFortyEightKilohertzFollowTheBaseDelays)
    {
        const auto core = makeCore (48000.0);
        const std::array<int, 8> listed{ 228, 172, 611, 446, 245, 184, 654, 478 };

        for (int i = 0; i < 8; ++i)
        {
            const float stretch = i < 4 ? 1.0f : 1.071f;
            // For example, stage 2 is int(12.73 × 48) = 611, and stage 6 is int(1.071 × 12.73 ×
            // 48) = int(654.4) = 654.
            const int rule = std::max (1, static_cast<int> (stretch * allpassBaseMs[(size_t) (i % 4)] * 48000.0f / 1000.0f));
            EXPECT_EQ (core.getDiffuser (i).getDelay(), rule) << "stage " << i;
            EXPECT_EQ (core.getDiffuser (i).getDelay(), listed[(size_t) i]) << "stage " << i;
        }
    }

    TEST (ReverbCoreDiffusers, diffusionZeroTurnsEveryStageIntoAPureDelay)
    {
        ReverbSettings settings;
        settings.diffusion = 0.0f;
        const auto core = makeCore (48000.0, settings);

        for (int i = 0; i < 8; ++i)
        {
            // stage is a copy, so running it leaves the const core as makeCore made it.
            auto stage = core.getDiffuser (i);
            ASSERT_EQ (stage.getCoefficient(), 0.0f);

            const int delay = stage.getDelay();
            // A single impulse at n = 0 must come out exactly at n = delay, with zeros everywhere
            // else up to twice the delay.
            for (int n = 0; n <= 2 * delay; ++n)
            {
                const float out = stage.process (n == 0 ? 1.0f : 0.0f);
                ASSERT_EQ (out, n == delay ? 1.0f : 0.0f) << "stage " << i << " sample " << n;
            }
        }
    }

    //==============================================================================
    TEST (ReverbCoreDecay, rt60BelowFiftyMillisecondsIsTakenAsFiftyMilliseconds)
    {
        // Every value at or below 0.05, including zero, negative and NaN, must behave as 0.05 s.
        // After the 1.13 scaling this is the 0.0565 used in the rule below.
        for (const float rt60 : { 0.05f, 0.049f, 0.01f, 0.0f, -2.0f, nan })
        {
            ReverbSettings settings;
            settings.rt60Seconds = rt60;
            const auto core = makeCore (48000.0, settings);

            for (int j = 0; j < 8; ++j)
            {
                const float length = core.getTargetLength (j);
                const float rule = std::pow (10.0f, -3.0f * length / (0.0565f * 48000.0f));
                EXPECT_NEAR (core.getLineGain (j), rule, 1.0e-6f * std::max (rule, 1.0e-30f) + 1.0e-30f) << "rt60 " << rt60 << " line " << j;
            }
        }
    }

    //==============================================================================
    struct HighCutCase
    {
        float highCutHz;
        bool active;
    };

    class ReverbCoreHighCut : public ::testing::TestWithParam<HighCutCase>
    {
    };

    TEST_P (ReverbCoreHighCut, runsOnlyBelowNineteenNineHundredHertz)
    {
        ReverbSettings settings;
        settings.highCutHz = GetParam().highCutHz;
        settings.lowCutHz = 20.0f;
        auto core = makeCore (48000.0, settings);
        EXPECT_EQ (core.isHighCutActive(), GetParam().active);

        // One tenth of a second of noise, enough to move any filter that runs.
        const auto left = noise (4800, 3), right = noise (4800, 4);
        feed (core, left, right);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& high = core.getHighCut();
            // An inactive high cut is never called, so its states stay exactly at their cleared
            // zeros.
            const bool touched = high.getState1 (channel) != 0.0f || high.getState2 (channel) != 0.0f;
            EXPECT_EQ (touched, GetParam().active) << "channel " << channel;

            const auto& low = core.getLowCut();
            EXPECT_TRUE (low.getState1 (channel) != 0.0f || low.getState2 (channel) != 0.0f) << "the low cut always runs, channel " << channel;
        }
    }

    // 19899 Hz still runs the filter and 19900 Hz does not: the threshold is strict.
    INSTANTIATE_TEST_SUITE_P (AroundTheThreshold, ReverbCoreHighCut,
                              ::testing::Values (HighCutCase{ 18000.0f, true },
                                                 HighCutCase{ 19899.0f, true },
                                                 HighCutCase{ 19900.0f, false },
                                                 HighCutCase{ 20000.0f, false },
                                                 HighCutCase{ 24000.0f, false }));

    //==============================================================================
    struct EarlyCase
    {
        std::string name;
        float earlyLevel;
        bool freeze;
        bool heard;
    };

    class ReverbCoreEarlyReflections : public ::testing::TestWithParam<EarlyCase>
    {
    };

    TEST_P (ReverbCoreEarlyReflections, areReadOnlyWhileTheyAreAudible)
    {
        ReverbSettings settings;
        settings.earlyLevel = GetParam().earlyLevel;
        settings.freeze = GetParam().freeze;
        auto core = makeCore (48000.0, settings);

        // Before the predelayed input has been round the shortest line, only the taps can be heard.
        const auto shortestReturn = static_cast<int> (core.getPredelayTarget() + core.getTargetLength (0));
        float loudest = 0.0f;
        for (int n = 0; n < shortestReturn; ++n)
        {
            const auto [left, right] = core.processSample (n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f);
            loudest = std::max (loudest, std::max (std::abs (left), std::abs (right)));
        }

        if (GetParam().heard)
            EXPECT_GT (loudest, 1.0e-3f);
        else
            EXPECT_EQ (loudest, 0.0f);
    }

    INSTANTIATE_TEST_SUITE_P (LevelsAndFreeze, ReverbCoreEarlyReflections,
                              ::testing::Values (EarlyCase{ "audible", 0.5f, false, true },
                                                 EarlyCase{ "levelZero", 0.0f, false, false },
                                                 EarlyCase{ "fullyFrozen", 0.5f, true, false }),
                              [] (const auto& testInfo)
                              { return testInfo.param.name; });

    //==============================================================================
    TEST (ReverbCoreModulation, depthSettlesToExactlyZeroAndThePhasesStop)
    {
        ReverbSettings settings;
        settings.modulation = 0.15f;
        auto core = makeCore (48000.0, settings);
        // makeCore snaps the depth, so it is already 0.15 × 0.004 × 48000 = 28.8 samples.
        EXPECT_FLOAT_EQ (core.getModulationDepth(), 0.15f * 0.004f * 48000.0f);

        settings.modulation = 0.0f;
        core.setSettings (settings);
        EXPECT_EQ (core.getModulationDepthTarget(), 0.0f);

        // The 30 ms time constant is 1440 frames, so after 48000 frames the depth is 28.8·e^−33,
        // about 1e-13, well past the 1e-4 snap.
        feedSilence (core, 48000); // 30 ms smoothing takes well under a second to fall below 1e-4
        EXPECT_EQ (core.getModulationDepth(), 0.0f);

        std::array<float, 8> phases{};
        for (int j = 0; j < 8; ++j)
            phases[(size_t) j] = core.getLfoPhase (j);
        // With the depth at exactly zero, the phase advance is skipped, so 1000 more frames must
        // leave every phase as it was.
        feedSilence (core, 1000);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ (core.getLfoPhase (j), phases[(size_t) j]) << "line " << j;
    }

    TEST (ReverbCoreModulation, phasesAdvanceAtTheirOwnRatesWhileModulating)
    {
        ReverbSettings settings;
        settings.modulation = 1.0f;
        auto core = makeCore (48000.0, settings);
        // Full modulation gives 0.75 Hz, which is 0.75 × 2π / 48000 ≈ 9.8e-5 radians per frame.
        const float increment = (1.0f * 0.6f + 0.15f) * twoPi / 48000.0f;
        EXPECT_FLOAT_EQ (core.getLfoIncrement(), increment);

        core.processSample (0.0f, 0.0f);
        // One frame advances each phase once from its starting point of j × 0.785.
        for (int j = 0; j < 8; ++j)
            EXPECT_FLOAT_EQ (core.getLfoPhase (j), static_cast<float> (j) * 0.785f + (static_cast<float> (j) * 0.137f + 1.0f) * increment) << "line " << j;
    }

    //==============================================================================
    TEST (ReverbCoreFreeze, rampReachesOneAfterFortyMilliseconds)
    {
        auto core = makeCore (48000.0);
        ReverbSettings settings;
        settings.freeze = true;
        // Freeze is set without snapping, so the ramp starts from zero.
        core.setSettings (settings);

        const int rampSamples = static_cast<int> (std::ceil (48000.0 * 0.04)); // 1920
        int reached = 0;
        float previous = core.getFreezeAmount();
        for (int n = 1; n <= 2 * rampSamples && reached == 0; ++n)
        {
            core.processSample (0.0f, 0.0f);
            // The amount must rise strictly every frame until it first reads exactly 1.
            ASSERT_GT (core.getFreezeAmount(), previous) << "sample " << n;
            previous = core.getFreezeAmount();
            if (previous == 1.0f)
                reached = n;
        }
        // Summing 1920 steps of 1/1920 in float may land a frame early or late.
        EXPECT_NEAR (reached, rampSamples, 1);
    }

    TEST (ReverbCoreFreeze, frozenLinesRecirculateWithoutLossAndIgnoreNewInput)
    {
        ReverbSettings settings;
        settings.modulation = 1.0f;
        // Full modulation makes the test also cover the depth fading to zero under freeze.
        auto core = makeCore (48000.0, settings);
        feed (core, noise (24000, 5), noise (24000, 6));

        settings.freeze = true;
        core.setSettings (settings);
        // Let the ramp finish, the modulation fade out and the lengths glide onto whole samples.
        feedSilence (core, 2 * 48000);
        ASSERT_EQ (core.getFreezeAmount(), 1.0f);
        ASSERT_EQ (core.getModulationDepth(), 0.0f);
        for (int j = 0; j < 8; ++j)
            ASSERT_EQ (core.getCurrentLength (j), std::round (core.getCurrentLength (j))) << "line " << j;

        const double before = lineEnergy (core);
        // Confirms the half second of noise actually filled the lines, so the ratio below is
        // meaningful.
        ASSERT_GT (before, 1.0);

        feed (core, noise (4 * 48000, 7), noise (4 * 48000, 8)); // loud input must not get in
        const double after = lineEnergy (core);
        // After four seconds of frozen recirculation under loud input, the energy held must move
        // by less than 0.1%.
        EXPECT_NEAR (after / before, 1.0, 1.0e-3);

        float loudest = 0.0f;
        for (int n = 0; n < 4800; ++n)
        {
            const auto [left, right] = core.processSample (0.0f, 0.0f);
            loudest = std::max (loudest, std::max (std::abs (left), std::abs (right)));
        }
        // The frozen loop must still sound a full 0.1 s after the input stops.
        EXPECT_GT (loudest, 0.01f);
    }

    //==============================================================================
    class ReverbCoreSilence : public ::testing::TestWithParam<double>
    {
    };

    TEST_P (ReverbCoreSilence, silentInputAfterAClearGivesExactZeros)
    {
        ReverbSettings settings;
        // Full modulation and size 2 make the reads long and fractional, and the output must still
        // be exactly zero after clear.
        settings.modulation = 1.0f;
        settings.sizeFactor = 2.0f;
        auto core = makeCore (GetParam(), settings);
        feed (core, noise (9000, 9), noise (9000, 10));
        core.clear();

        for (int n = 0; n < static_cast<int> (GetParam()); ++n)
        {
            const auto [left, right] = core.processSample (0.0f, 0.0f);
            ASSERT_EQ (left, 0.0f) << "sample " << n;
            ASSERT_EQ (right, 0.0f) << "sample " << n;
        }
    }

    INSTANTIATE_TEST_SUITE_P (CommonRates, ReverbCoreSilence, ::testing::Values (44100.0, 48000.0, 96000.0));

    //==============================================================================
    struct LimitCase
    {
        std::string name;
        // Mutates the default settings into the case under test.
        std::function<void (ReverbSettings&)> change;
        std::function<float (const ReverbCore&)> observed;
        // The same formula the engine applies, evaluated at the bound the out-of-range value must
        // be limited to.
        std::function<float (float sampleRate)> expected; // the rule applied to the limited value
    };

    class ReverbCoreLimits : public ::testing::TestWithParam<LimitCase>
    {
    };

    TEST_P (ReverbCoreLimits, settingsOutsideTheirRangeOrNotANumberAreLimited)
    {
        ReverbSettings settings;
        GetParam().change (settings);
        const auto core = makeCore (48000.0, settings);
        const float observed = GetParam().observed (core);
        const float expected = GetParam().expected (48000.0f);
        // The relative tolerance carries a small absolute floor for cases that expect exactly
        // zero.
        EXPECT_NEAR (observed, expected, 1.0e-6f * std::abs (expected) + 1.0e-9f);
        EXPECT_TRUE (std::isfinite (observed));
    }

    namespace
    {
        float lineZero (const ReverbCore& core) { return core.getTargetLength (0); }
        float dampingZero (const ReverbCore& core) { return core.getDampingCoefficient (0); }
        float lineGainZero (const ReverbCore& core) { return core.getLineGain (0); }
        float depthTarget (const ReverbCore& core) { return core.getModulationDepthTarget(); }
        float allpassZero (const ReverbCore& core) { return core.getDiffuser (0).getCoefficient(); }
        float lowCutG (const ReverbCore& core) { return core.getLowCut().getG(); }
        float highCutG (const ReverbCore& core) { return core.getHighCut().getG(); }
        float predelayTarget (const ReverbCore& core) { return core.getPredelayTarget(); }
        float earlyTarget (const ReverbCore& core) { return core.getEarlyLevelTarget(); }

        float lengthAt (float size, float sr) { return size * lineBaseMs[0] * sr / 1000.0f; }
        // The same one-pole damping formula as PlainReverb::set, written with twoPi.
        float dampingAt (float hz, float sr) { return 1.0f - std::exp (-twoPi * hz / sr); }
        float cornerG (float hz, float sr) { return std::tan (3.14159265358979f * hz / sr); }
    } // namespace

    // The cases show NaN generally landing on the lower bound: size 0.1, rt60 0.05 s, damping 1
    // Hz, zero modulation, diffusion, predelay and early level, and 10 Hz for either cut.
    INSTANTIATE_TEST_SUITE_P (
        EverySetting, ReverbCoreLimits,
        ::testing::Values (
            LimitCase{ "sizeNaN", [] (auto& s)
                       { s.sizeFactor = nan; },
                       lineZero, [] (float sr)
                       { return lengthAt (0.1f, sr); } },
            LimitCase{ "sizeNegative", [] (auto& s)
                       { s.sizeFactor = -1.0f; },
                       lineZero, [] (float sr)
                       { return lengthAt (0.1f, sr); } },
            LimitCase{ "sizeHuge", [] (auto& s)
                       { s.sizeFactor = 5.0f; },
                       lineZero, [] (float sr)
                       { return lengthAt (3.0f, sr); } },
            LimitCase{ "rt60NaN", [] (auto& s)
                       { s.rt60Seconds = nan; },
                       lineGainZero,
                       [] (float sr)
                       { return std::pow (10.0f, -3.0f * lengthAt (1.0f, sr) / (0.05f * 1.13f * sr)); } },
            LimitCase{ "dampingNaN", [] (auto& s)
                       { s.dampingHz = nan; },
                       dampingZero, [] (float sr)
                       { return dampingAt (1.0f, sr); } },
            LimitCase{ "dampingZero", [] (auto& s)
                       { s.dampingHz = 0.0f; },
                       dampingZero, [] (float sr)
                       { return dampingAt (1.0f, sr); } },
            LimitCase{ "dampingAboveNyquist", [] (auto& s)
                       { s.dampingHz = 1.0e6f; },
                       dampingZero, [] (float sr)
                       { return dampingAt (0.49f * sr, sr); } },
            LimitCase{ "modulationNaN", [] (auto& s)
                       { s.modulation = nan; },
                       depthTarget, [] (float)
                       { return 0.0f; } },
            LimitCase{ "modulationTooMuch", [] (auto& s)
                       { s.modulation = 2.0f; },
                       depthTarget, [] (float sr)
                       { return 1.0f * 0.004f * sr; } },
            LimitCase{ "diffusionNaN", [] (auto& s)
                       { s.diffusion = nan; },
                       allpassZero, [] (float)
                       { return 0.0f; } },
            LimitCase{ "diffusionTooMuch", [] (auto& s)
                       { s.diffusion = 1.5f; },
                       allpassZero, [] (float)
                       { return 1.0f * 0.72f; } },
            LimitCase{ "lowCutNaN", [] (auto& s)
                       { s.lowCutHz = nan; },
                       lowCutG, [] (float sr)
                       { return cornerG (10.0f, sr); } },
            LimitCase{ "lowCutBelowTen", [] (auto& s)
                       { s.lowCutHz = 1.0f; },
                       lowCutG, [] (float sr)
                       { return cornerG (10.0f, sr); } },
            LimitCase{ "highCutNaN", [] (auto& s)
                       { s.highCutHz = nan; },
                       highCutG, [] (float sr)
                       { return cornerG (10.0f, sr); } },
            LimitCase{ "highCutAboveNyquist", [] (auto& s)
                       { s.highCutHz = 1.0e6f; },
                       highCutG, [] (float sr)
                       { return cornerG (0.48f * sr, sr); } },
            LimitCase{ "predelayNaN", [] (auto& s)
                       { s.predelayMs = nan; },
                       predelayTarget, [] (float)
                       { return 0.0f; } },
            LimitCase{ "predelayTooLong", [] (auto& s)
                       { s.predelayMs = 1000.0f; },
                       predelayTarget, [] (float sr)
                       { return 250.0f * sr / 1000.0f; } },
            LimitCase{ "earlyNaN", [] (auto& s)
                       { s.earlyLevel = nan; },
                       earlyTarget, [] (float)
                       { return 0.0f; } },
            LimitCase{ "earlyTooLoud", [] (auto& s)
                       { s.earlyLevel = 3.0f; },
                       earlyTarget, [] (float)
                       { return 1.5f; } }),
        [] (const auto& testInfo)
        { return testInfo.param.name; });

    TEST (ReverbCoreNotANumber, aNaNHighCutCountsAsTheLowestCornerAndKeepsTheFilterOn)
    {
        ReverbSettings settings;
        settings.highCutHz = nan;
        // Limited to the 10 Hz corner, a NaN high cut sits below the threshold, so the filter
        // stays on.
        EXPECT_TRUE (makeCore (48000.0, settings).isHighCutActive());
    }

} // namespace canyon_bloom
