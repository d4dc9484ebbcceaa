#include "reverb/FastSine.h"
#include "reverb/ReverbCore.h"
#include "tests/reverb/EngineTestSupport.h"
#include "tests/reverb/PlainReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace canyon_bloom
{
    using engine_test::makeCore;
    using engine_test::noise;

    struct AgreementCase
    {
        std::string name;
        double sampleRate;
        ReverbSettings settings;
        bool toggleFreeze; // the mid-stream change also switches freeze
    };

    class ReverbCoreAgreement : public ::testing::TestWithParam<AgreementCase>
    {
    };

    // Rounding alone: the engine sums in another order and interpolates with other but equivalent
    // formulas, which over a second of feedback stays within this.
    constexpr double roundingTolerance = 1.0e-5;

    // The library's single-precision sine is within one unit in the last place of the true sine.
    constexpr double librarySineError = 1.2e-7;

    /** The first-order effect of the engine's polynomial sine on the wet output. A line read sits at most
        depth × (polynomial error + library error) samples away from the plain reading's position, which
        moves the read by at most that times the largest step between adjacent line samples: e per line
        and sample. The loop passes an error on with at most the largest line gain g per pass through the
        orthogonal Householder matrix, so the eight lines' errors stay within √8 e / (1 − g) (2-norm);
        each wet channel is 0.6 times a signed sum of four lines (at most twice the 2-norm); each of the
        two output filters at most doubles a bounded error (the L1 norm of its impulse response). */
    double sineErrorBound (double depthSamples, double largestStep, double largestGain)
    {
        const double e = depthSamples * (fastSinMaxError + librarySineError) * largestStep;
        return 2.0 * 2.0 * 0.6 * 2.0 * std::sqrt (8.0) * e / (1.0 - largestGain);
    }

    TEST_P (ReverbCoreAgreement, sampleStepMatchesAPlainReadingOfTheAlgorithm)
    {
        const auto& c = GetParam();
        const auto sr = static_cast<float> (c.sampleRate);
        auto core = makeCore (c.sampleRate, c.settings);
        plain::PlainReverb reference (sr);
        reference.set (c.settings);
        reference.snap();
        double largestGain = reference.getLargestLineGain();

        const size_t length = static_cast<size_t> (c.sampleRate);
        const auto left = noise (length, 11), right = noise (length, 12);
        double worst = 0.0;
        for (size_t n = 0; n < length; ++n)
        {
            if (n == length / 2)
            {
                // Move every target mid-stream, so the glides (and the freeze crossfade) are compared too.
                auto changed = c.settings;
                changed.sizeFactor *= 1.3f;
                changed.predelayMs += 20.0f;
                changed.freeze = c.toggleFreeze != changed.freeze;
                core.setSettings (changed);
                reference.set (changed);
                largestGain = std::max (largestGain, (double) reference.getLargestLineGain());
            }
            const auto [engineLeft, engineRight] = core.processSample (left[n], right[n]);
            const auto [referenceLeft, referenceRight] = reference.process (left[n], right[n]);
            worst = std::max (worst, (double) std::max (std::abs (engineLeft - referenceLeft), std::abs (engineRight - referenceRight)));
        }

        const double depth = std::clamp (c.settings.modulation, 0.0f, 1.0f) * 0.004 * sr;
        // Freeze lets the loop keep what it holds, so the bound above holds only for runs that stay
        // unfrozen; the frozen ones run unmodulated, where the sine plays no part.
        ASSERT_TRUE (depth == 0.0 || !(c.toggleFreeze || c.settings.freeze));
        const double tolerance = roundingTolerance + sineErrorBound (depth, reference.getLargestLineStep(), largestGain);
        EXPECT_LT (worst, tolerance);
        RecordProperty ("worst", std::to_string (worst));
        RecordProperty ("tolerance", std::to_string (tolerance));
        std::printf ("[ agreement ] %s: largest difference %.3g, tolerance %.3g\n", c.name.c_str(), worst, tolerance);
    }

    namespace
    {
        ReverbSettings withModulation (float modulation, float size, float predelayMs = 10.0f)
        {
            ReverbSettings s;
            s.modulation = modulation;
            s.sizeFactor = size;
            s.predelayMs = predelayMs;
            return s;
        }
    } // namespace

    INSTANTIATE_TEST_SUITE_P (
        TypicalSettings, ReverbCoreAgreement,
        ::testing::Values (AgreementCase{ "unmodulatedIntoFreeze", 48000.0, withModulation (0.0f, 1.0f), true },
                           AgreementCase{ "unmodulatedLargeIntoFreeze96k", 96000.0, withModulation (0.0f, 3.0f, 120.0f), true },
                           AgreementCase{ "defaults", 48000.0, ReverbSettings{}, false },
                           AgreementCase{ "defaults44k", 44100.0, ReverbSettings{}, false },
                           AgreementCase{ "largeAndFullyModulated", 48000.0, withModulation (1.0f, 3.0f), false },
                           AgreementCase{ "smallAndFullyModulated96k", 96000.0, withModulation (1.0f, 0.2f, 0.0f), false }),
        [] (const auto& testInfo)
        { return testInfo.param.name; });

} // namespace canyon_bloom
