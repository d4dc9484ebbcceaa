// The echogram's rules on their own: settings, plot geometry, curve, decade marks, taps, read-out,
// the meters' decay and the wet line, and when the costly picture must be drawn again.

#include "editors/product/EchogramRules.h"
#include "reverb/SpaceType.h"
#include "tests/ui/layout/LayoutTestPrinting.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using namespace canyon_bloom;

    // Builds settings directly, without makeEchogramSettings, so a test can vary one field; the
    // defaults are early 0.5, pre-delay 10 ms, size factor 1 and no freeze.
    EchogramSettings settingsWith (float decay, bool freeze = false, float early = 0.5f, float predelay = 10.0f, float size = 1.0f)
    {
        EchogramSettings settings;
        settings.decaySeconds = decay;
        settings.predelayMs = predelay;
        settings.sizeFactor = size;
        settings.earlyLevel = early;
        settings.freeze = freeze;
        return settings;
    }

    // The "tail" cell at scale 1: 336 × 48, unit 1.
    const EchogramFrame tailFrame = computeEchogramFrame (336.0f, 48.0f, getEchogramUnit (0.0f, 48.0f));

    TEST (EchogramFrame, marginsStripsAndPlotAtScaleOne)
    {
        // Inner 324 × 38; read-out 66 wide on the right; time labels 11 high; top gap 2; level labels 22.
        EXPECT_FLOAT_EQ (tailFrame.unit, 1.0f);
        // The inner 324 × 38 area leaves margins of 6 on the sides and 5 at top and bottom. The
        // plot is 230 × 25 at (28, 7) and ends at 258, 6 short of the read-out at 264.
        EXPECT_EQ (tailFrame.plot, juce::Rectangle<float> (6 + 22, 5 + 2, 324 - 66 - 22 - 6, 38 - 11 - 2));
        EXPECT_EQ (tailFrame.readout, juce::Rectangle<float> (6 + 324 - 66, 5, 66, 38));
    }

    TEST (EchogramFrame, unitFollowsTheHeightUnlessGiven)
    {
        // With no unit given (0), the unit is the height over 48, so 96 / 48 = 2; a given unit,
        // 1.5 here, is used whatever the height.
        EXPECT_FLOAT_EQ (getEchogramUnit (0.0f, 96.0f), 2.0f);
        EXPECT_FLOAT_EQ (getEchogramUnit (1.5f, 96.0f), 1.5f);

        // Everything doubles with the unit.
        const auto doubled = computeEchogramFrame (672.0f, 96.0f, 2.0f);
        EXPECT_EQ (doubled.plot, tailFrame.plot * 2.0f);
        EXPECT_EQ (doubled.readout, tailFrame.readout * 2.0f);
    }

    TEST (EchogramFrame, aTinyComponentKeepsEveryStripWithinIt)
    {
        // At 10 × 8 the fixed strips and margins are larger than the component, so the plot and
        // read-out sizes must stop at zero rather than go negative.
        const auto frame = computeEchogramFrame (10.0f, 8.0f, 1.0f);
        EXPECT_GE (frame.plot.getWidth(), 0.0f);
        EXPECT_GE (frame.plot.getHeight(), 0.0f);
        EXPECT_GE (frame.readout.getWidth(), 0.0f);
    }

    struct MappingCase
    {
        float seconds, decay, expectedFraction;
    };

    class EchogramTimeAxis : public ::testing::TestWithParam<MappingCase>
    {
    };

    TEST_P (EchogramTimeAxis, logarithmicFromOneMillisecondToTheDecayClampedToTheEdges)
    {
        const auto& c = GetParam();
        const auto& plot = tailFrame.plot;
        // x is the plot's left edge plus width × log(t / 1 ms) / log(decay / 1 ms); for 0.1 s at a
        // 10 s decay that is 2 of 4 decades, half the width.
        EXPECT_NEAR (tailFrame.timeToX (c.seconds, c.decay), plot.getX() + plot.getWidth() * c.expectedFraction, 1.0e-3f);
    }

    INSTANTIATE_TEST_SUITE_P (Times, EchogramTimeAxis,
                              ::testing::Values (MappingCase{ 0.001f, 2.0f, 0.0f },
                                                 MappingCase{ 0.0002f, 2.0f, 0.0f }, // below 1 ms: the left edge
                                                 MappingCase{ 2.0f, 2.0f, 1.0f },
                                                 MappingCase{ 5.0f, 2.0f, 1.0f }, // beyond the decay: the right edge
                                                 MappingCase{ 0.1f, 10.0f, 0.5f }, // two of four decades
                                                 MappingCase{ 0.01f, 1.0f, 1.0f / 3.0f }));

    TEST (EchogramLevelAxis, zeroAtTheTopMinusSixtyAtTheBottomClampedBeyond)
    {
        const auto& plot = tailFrame.plot;
        // y is the plot top plus height × (−dB / 60), held between top and bottom: −30 dB is the
        // centre, +6 dB the top and −120 dB the bottom.
        EXPECT_FLOAT_EQ (tailFrame.decibelsToY (0.0f), plot.getY());
        EXPECT_FLOAT_EQ (tailFrame.decibelsToY (6.0f), plot.getY());
        EXPECT_FLOAT_EQ (tailFrame.decibelsToY (-30.0f), plot.getCentreY());
        EXPECT_FLOAT_EQ (tailFrame.decibelsToY (-60.0f), plot.getBottom());
        EXPECT_FLOAT_EQ (tailFrame.decibelsToY (-120.0f), plot.getBottom());
    }

    TEST (EchogramDecibels, twentyLogTenAboveTheFloorElseMinus120)
    {
        // A plain 20 log10 would give minus infinity for 0 and NaN for −1; here both read −120 dB,
        // the same as a gain of 0.000001.
        EXPECT_FLOAT_EQ (gainToDecibels (1.0f), 0.0f);
        EXPECT_NEAR (gainToDecibels (0.1f), -20.0f, 1.0e-5f);
        EXPECT_NEAR (gainToDecibels (0.001f), -60.0f, 1.0e-4f);
        EXPECT_FLOAT_EQ (gainToDecibels (0.000001f), -120.0f);
        EXPECT_FLOAT_EQ (gainToDecibels (0.0f), -120.0f);
        EXPECT_FLOAT_EQ (gainToDecibels (-1.0f), -120.0f);
    }

    // Arguments are decay, pre-delay, size, space type, early percent and freeze, all in parameter
    // units; early 40 % becomes 0.4 before the type's early scale applies, and type 9 takes row 4
    // because no row lies above it.
    TEST (EchogramSettingsFromParameters, decayFloorSpaceTypeScalesAndFreeze)
    {
        // Room at 50 % size: early 40 % × 1.0; the size factor is the processor's.
        const auto room = makeEchogramSettings (2.0f, 12.0f, 50.0f, 0.0f, 40.0f, 0.0f);
        EXPECT_FLOAT_EQ (room.decaySeconds, 2.0f);
        EXPECT_FLOAT_EQ (room.predelayMs, 12.0f);
        EXPECT_FLOAT_EQ (room.sizeFactor, computeSpaceSize (50.0f, 0).first);
        EXPECT_FLOAT_EQ (room.earlyLevel, 0.4f);
        EXPECT_FALSE (room.freeze);

        // Hall (2.7 truncates to 2): early scale 0.6; a decay below 0.1 s is drawn as 0.1 s.
        const auto hall = makeEchogramSettings (0.05f, 0.0f, 50.0f, 2.7f, 40.0f, 1.0f);
        EXPECT_FLOAT_EQ (hall.decaySeconds, 0.1f);
        EXPECT_FLOAT_EQ (hall.sizeFactor, computeSpaceSize (50.0f, 2).first);
        EXPECT_FLOAT_EQ (hall.earlyLevel, 0.4f * 0.6f);
        EXPECT_TRUE (hall.freeze);

        // Plate has no early reflections whatever "early" says, so no taps are drawn.
        const auto plate = makeEchogramSettings (2.0f, 10.0f, 50.0f, 3.0f, 100.0f, 0.0f);
        EXPECT_FLOAT_EQ (plate.earlyLevel, 0.0f);
        EXPECT_FALSE (drawsTaps (plate));

        // Out-of-range types use the nearest row.
        EXPECT_FLOAT_EQ (makeEchogramSettings (2.0f, 0.0f, 50.0f, 9.0f, 100.0f, 0.0f).earlyLevel, spaceTypes[4].earlyScale);
    }

    TEST (EchogramTaps, timesAndGainsFollowTheEnginePattern)
    {
        const auto settings = settingsWith (2.0f, false, 0.8f, 20.0f, 1.5f);
        // Each tap's time is pre-delay plus size × base × early in milliseconds, so tap 0 comes at
        // 1.5 × 7.1 × 0.8 + 20 = 28.52 ms. Its gain is early × 0.35 × 0.9 × 0.78^i: 0.252 for tap
        // 0 and about 0.044 for tap 7.
        const auto taps = computeEarlyTaps (settings);
        const float base[]{ 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };

        for (int i = 0; i < numEchogramTaps; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_NEAR (taps[(size_t) i].seconds, (1.5f * base[i] * 0.8f + 20.0f) * 0.001f, 1.0e-7f);
            EXPECT_NEAR (taps[(size_t) i].gain, 0.8f * 0.35f * 0.9f * std::pow (0.78f, (float) i), 1.0e-6f);
        }
    }

    TEST (EchogramTaps, positionsClipToThePlot)
    {
        const auto& plot = tailFrame.plot;

        // A decay shorter than the taps puts them all on the right edge; a gain above 1 on the top line.
        const auto shortDecay = settingsWith (0.1f, false, 0.5f, 200.0f);
        // With a 200 ms pre-delay even the first tap comes at 203.55 ms, past the 0.1 s decay, so
        // every tap lands on the right edge.
        for (const auto& tap : computeEarlyTaps (shortDecay))
            EXPECT_FLOAT_EQ (getTapPosition (tailFrame, shortDecay, tap).x, plot.getRight());

        // 0.5 ms is below the 1 ms start and a gain of 2 is about +6 dB, so this tap clips to the
        // top-left corner; a gain of 0 reads −120 dB and clips to the bottom.
        EXPECT_FLOAT_EQ (getTapPosition (tailFrame, shortDecay, EchogramTap{ 0.0005f, 2.0f }).x, plot.getX());
        EXPECT_FLOAT_EQ (getTapPosition (tailFrame, shortDecay, EchogramTap{ 0.0005f, 2.0f }).y, plot.getY());
        EXPECT_FLOAT_EQ (getTapPosition (tailFrame, shortDecay, EchogramTap{ 0.01f, 0.0f }).y, plot.getBottom());
    }

    struct TapVisibilityCase
    {
        const char* what;
        bool freeze;
        float early, glow;
        bool staticTaps, litTaps;
    };

    class EchogramTapVisibility : public ::testing::TestWithParam<TapVisibilityCase>
    {
    };

    // Static taps need no freeze and a non-zero early level; lit taps need both of those and a
    // glow strictly above 0.02, as the threshold rows show.
    TEST_P (EchogramTapVisibility, freezeAndEarlyLevelAndGlowDecide)
    {
        const auto& c = GetParam();
        const auto settings = settingsWith (2.0f, c.freeze, c.early);
        EXPECT_EQ (drawsTaps (settings), c.staticTaps);
        EXPECT_EQ (drawsLitTaps (settings, c.glow), c.litTaps);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, EchogramTapVisibility,
                              ::testing::Values (TapVisibilityCase{ "glowing", false, 0.5f, 1.0f, true, true },
                                                 TapVisibilityCase{ "glowAtThreshold", false, 0.5f, 0.02f, true, false },
                                                 TapVisibilityCase{ "glowJustAbove", false, 0.5f, 0.021f, true, true },
                                                 TapVisibilityCase{ "frozen", true, 0.5f, 1.0f, false, false },
                                                 TapVisibilityCase{ "noEarlyLevel", false, 0.0f, 1.0f, false, false }),
                              [] (const ::testing::TestParamInfo<TapVisibilityCase>& tapCase)
                              { return std::string (tapCase.param.what); });

    TEST (EchogramCurve, startsAtOneMillisecondAndEndsAtMinusSixtyOnTheRightEdge)
    {
        const auto& plot = tailFrame.plot;

        for (const auto decay : { 0.1f, 2.5f, 27.0f })
        {
            SCOPED_TRACE (decay);
            // The curve falls linearly in dB over time and reaches −60 dB at the decay. Its first
            // point, at 1 ms, is already at −60 × 0.001 / decay dB, which is −0.6 dB for a 0.1 s
            // decay.
            const auto curve = computeDecayCurve (tailFrame, settingsWith (decay));
            EXPECT_FLOAT_EQ (curve.front().x, plot.getX());
            EXPECT_NEAR (curve.front().y, tailFrame.decibelsToY (-60.0f * 0.001f / decay), 1.0e-4f);
            EXPECT_FLOAT_EQ (curve.back().x, plot.getRight());
            EXPECT_NEAR (curve.back().y, plot.getBottom(), 1.0e-4f);

            // Point i stands at time 1 ms × (decay / 1 ms)^(i / 160), which the time axis maps back to its x.
            const auto middle = curve[80];
            // For a 2.5 s decay the middle point stands at 1 ms × √2500 = 50 ms, at −60 × 0.05 /
            // 2.5 = −1.2 dB.
            const auto middleTime = 0.001f * std::sqrt (decay / 0.001f);
            EXPECT_NEAR (middle.x, tailFrame.timeToX (middleTime, decay), 1.0e-3f);
            EXPECT_NEAR (middle.y, tailFrame.decibelsToY (-60.0f * middleTime / decay), 1.0e-3f);

            // Falling all the way: every point is at or below the one before.
            for (size_t i = 1; i < curve.size(); ++i)
                EXPECT_GE (curve[i].y, curve[i - 1].y);
        }
    }

    TEST (EchogramCurve, frozenLiesFlatOnTheZeroLine)
    {
        // When frozen the tail never falls, so every point sits at 0 dB, the plot's top.
        for (const auto& point : computeDecayCurve (tailFrame, settingsWith (2.5f, true)))
            EXPECT_FLOAT_EQ (point.y, tailFrame.plot.getY());
    }

    struct DecadeCase
    {
        float decay;
        juce::StringArray labels;
    };

    class EchogramDecades : public ::testing::TestWithParam<DecadeCase>
    {
    };

    TEST_P (EchogramDecades, onlyDecadesBelowFourFifthsOfTheDecay)
    {
        juce::StringArray labels;
        // Marks are the decades from 10 ms up, each kept only while below 0.8 × decay. At 0.1 s
        // the limit is 0.08, so only 10 ms remains; at 12.6 s it is 10.08, so 10 s is kept.
        for (const auto& mark : getVisibleDecadeMarks (GetParam().decay))
            labels.add (mark.label);
        EXPECT_EQ (labels, GetParam().labels);
    }

    INSTANTIATE_TEST_SUITE_P (Decays, EchogramDecades,
                              ::testing::Values (DecadeCase{ 2.5f, { "10 ms", "100 ms", "1 s" } }, // 10 >= 2.0
                                                 DecadeCase{ 1.2f, { "10 ms", "100 ms" } }, // 1 >= 0.96
                                                 DecadeCase{ 1.25f, { "10 ms", "100 ms" } }, // 1 is not below 1.0
                                                 DecadeCase{ 12.6f, { "10 ms", "100 ms", "1 s", "10 s" } },
                                                 DecadeCase{ 0.1f, { "10 ms" } }));

    struct ReadoutCase
    {
        EchogramSettings settings;
        const char* text;
        juce::Colour colour;
    };

    class EchogramReadout : public ::testing::TestWithParam<ReadoutCase>
    {
    };

    TEST_P (EchogramReadout, twoDecimalsBelowTenSecondsOneFromTenAndFreezeInRose)
    {
        // Two decimals below 10 s and one from 10 s up: 0.1 gives "0.10 s" and 10.0 gives "10.0
        // s". A frozen tail shows "Freeze" in its own colour instead of a time.
        EXPECT_EQ (getReadoutText (GetParam().settings), juce::String (juce::CharPointer_UTF8 (GetParam().text)));
        EXPECT_EQ (getReadoutColour (GetParam().settings), GetParam().colour);
    }

    INSTANTIATE_TEST_SUITE_P (Texts, EchogramReadout,
                              ::testing::Values (ReadoutCase{ settingsWith (2.5f), "2.50 s", vt::theme::textBright },
                                                 ReadoutCase{ settingsWith (12.5f), "12.5 s", vt::theme::textBright },
                                                 ReadoutCase{ settingsWith (0.1f), "0.10 s", vt::theme::textBright },
                                                 ReadoutCase{ settingsWith (10.0f), "10.0 s", vt::theme::textBright },
                                                 ReadoutCase{ settingsWith (2.5f, true), "Freeze", juce::Colour (0xffdc8a88) }));

    TEST (EchogramMeters, wetLevelFallsInAThirdOfASecondHeldUpByThePeak)
    {
        // The wet level falls as previous × e^(−t / 0.35) but never below the new peak. A full
        // level falls to e^−1 in 0.35 s, and a peak of 0.7 lifts a fallen 0.1 to 0.7.
        EXPECT_NEAR (decayWetLevel (1.0f, 0.35, 0.0f), std::exp (-1.0f), 1.0e-6f);
        EXPECT_NEAR (decayWetLevel (0.5f, 0.1, 0.0f), 0.5f * std::exp (-0.1f / 0.35f), 1.0e-6f);
        EXPECT_FLOAT_EQ (decayWetLevel (0.1f, 0.1, 0.7f), 0.7f);
        EXPECT_FLOAT_EQ (decayWetLevel (0.8f, 0.0, 0.1f), 0.8f); // no time, no fall
    }

    TEST (EchogramMeters, inputGlowIsTwiceThePeakAtMostOneAndGoneHalfASecondAfterTheInput)
    {
        // The glow is at least twice the input peak, capped at 1: a peak of 0.2 gives 0.4, while
        // 0.5 and 3 both give 1. Otherwise the old glow falls as e^(−t / 0.12).
        EXPECT_FLOAT_EQ (decayInputGlow (0.0f, 1.0 / 60.0, 0.5f), 1.0f);
        EXPECT_FLOAT_EQ (decayInputGlow (0.0f, 1.0 / 60.0, 3.0f), 1.0f);
        EXPECT_FLOAT_EQ (decayInputGlow (0.0f, 1.0 / 60.0, 0.2f), 0.4f);
        EXPECT_NEAR (decayInputGlow (1.0f, 0.12, 0.0f), std::exp (-1.0f), 1.0e-6f);

        // Lit taps go once the glow is at 0.02: 0.12 × ln 50 = 0.469 s after a full glow.
        const auto settings = settingsWith (2.0f);
        const auto fadeTime = 0.12 * std::log (50.0);
        // Ten milliseconds either side of the 0.469 s fade time must land on opposite sides of the
        // lit-tap threshold.
        EXPECT_TRUE (drawsLitTaps (settings, decayInputGlow (1.0f, fadeTime - 0.01, 0.0f)));
        EXPECT_FALSE (drawsLitTaps (settings, decayInputGlow (1.0f, fadeTime + 0.01, 0.0f)));
    }

    struct WetLineCase
    {
        float wetLevel;
        bool visible;
        float decibels, alpha;
    };

    class EchogramWetLine : public ::testing::TestWithParam<WetLineCase>
    {
    };

    TEST_P (EchogramWetLine, standsAtTheWetLevelFadingTowardsTheFloor)
    {
        const auto& c = GetParam();
        // Alpha is 0.3 plus the level's distance above −60 dB divided by 60, at most 1. At −20 dB
        // that is 0.3 + 40 / 60 ≈ 0.97; at 0 dB it caps at 1; at −60 dB and below it is the 0.3
        // floor.
        const auto line = computeWetLine (tailFrame, c.wetLevel);
        EXPECT_EQ (line.visible, c.visible);

        if (c.visible)
        {
            EXPECT_NEAR (line.y, tailFrame.decibelsToY (c.decibels), 1.0e-3f);
            EXPECT_NEAR (line.alpha, c.alpha, 1.0e-5f);
        }
    }

    // 0.0002, about −74 dB, is still drawn at the bottom, while 0.0001 and 0 hide the line.
    INSTANTIATE_TEST_SUITE_P (Levels, EchogramWetLine,
                              ::testing::Values (WetLineCase{ 1.0f, true, 0.0f, 1.0f }, // full strength on the top line
                                                 WetLineCase{ 2.0f, true, 6.0f, 1.0f }, // above 0 dB: still the top
                                                 WetLineCase{ 0.1f, true, -20.0f, 40.0f / 60.0f + 0.3f },
                                                 WetLineCase{ 0.001f, true, -60.0f, 0.3f }, // the bottom line, faintest
                                                 WetLineCase{ 0.0002f, true, -74.0f, 0.3f }, // below -60: still the bottom
                                                 WetLineCase{ 0.0001f, false, 0.0f, 0.0f }, // at the threshold: hidden
                                                 WetLineCase{ 0.0f, false, 0.0f, 0.0f }));

    TEST (EchogramRedraw, nothingRenderedYetOrAVisibleChangeDrawsAgain)
    {
        const auto base = settingsWith (2.5f);
        // The last argument is the pixel density. A default-constructed settings object stands for
        // a picture not yet drawn, so the first real settings draw.
        EXPECT_TRUE (drawsDifferently (tailFrame, EchogramSettings{}, base, 1.0f));
        EXPECT_FALSE (drawsDifferently (tailFrame, base, base, 1.0f));
        EXPECT_TRUE (drawsDifferently (tailFrame, base, settingsWith (2.5f, true), 1.0f)); // frozen
        EXPECT_TRUE (drawsDifferently (tailFrame, base, settingsWith (2.5f, false, 0.0f), 1.0f)); // taps go
        EXPECT_TRUE (drawsDifferently (tailFrame, base, settingsWith (2.51f), 1.0f)); // "2.51 s"
        // 0.8 × 1.3 = 1.04 keeps the "1 s" mark and 0.8 × 1.25 = 1.0 drops it, so the picture
        // changes even though the decay barely moves.
        EXPECT_TRUE (drawsDifferently (tailFrame, settingsWith (1.3f), settingsWith (1.25f), 1.0f)); // "1 s" goes
    }

    // A shift counts only once it reaches a whole physical pixel. 2.504 s still reads "2.50 s"
    // with two decimals, so only its sub-pixel shift of the curve could ask for a redraw, and it
    // must not.
    TEST (EchogramRedraw, changesBelowOnePhysicalPixelKeepThePicture)
    {
        // The first tap at 15.68 ms: 0.01 ms more moves it about 0.02 px, 5 ms more about 8 px.
        const auto base = settingsWith (2.5f);
        EXPECT_FALSE (drawsDifferently (tailFrame, base, settingsWith (2.5f, false, 0.5f, 10.01f), 1.0f));
        EXPECT_TRUE (drawsDifferently (tailFrame, base, settingsWith (2.5f, false, 0.5f, 15.0f), 1.0f));

        // The same read-out, decay 4 ms longer: the curve and decade lines move well under a pixel.
        EXPECT_FALSE (drawsDifferently (tailFrame, base, settingsWith (2.504f), 1.0f));

        // Early level 0.5 to 0.49 lifts the taps by 20 log10 (0.5 / 0.49) = 0.175 dB, 0.073 px on a
        // 25 px plot; at 20 times the pixel density that is over a pixel.
        const auto quieter = settingsWith (2.5f, false, 0.49f);
        EXPECT_FALSE (drawsDifferently (tailFrame, base, quieter, 1.0f));
        // The density multiplies the shift: 0.073 × 20 ≈ 1.5 physical pixels, enough to draw
        // again.
        EXPECT_TRUE (drawsDifferently (tailFrame, base, quieter, 20.0f));
    }
} // namespace
