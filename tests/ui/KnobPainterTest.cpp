/*
 * Tests the knob painter's pieces one at a time. It covers how readout text splits and rounds,
 * where the value box and caption row go, and how the body image is sized, made from its embedded
 * renderings and cached. It then covers how a short modulation arc is lengthened and how whole
 * knobs are drawn into a 121-pixel image. The whole-knob tests read single pixels at a chosen
 * proportion of the travel and a radius in u, and compare them with theme colours within small
 * tolerances. Image comparisons count exact pixel differences wherever the same inputs must give
 * the same pixels.
 */
#include "tests/ui/RenderHarness.h"
#include "resources/EmbeddedData.h"
#include "ui/JuceCompat.h"
#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
    using vt::test::PixelProbe;
    namespace detail = vt::knob_painter_detail;

    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float startAngle = 1.2f * pi; // the rotary defaults of every kit knob
    constexpr float endAngle = 2.8f * pi;

    //==============================================================================
    TEST (KnobReadoutText, SplitsAtTheLastSpaceForTheCaptionAndAtTheFirstForTheBox)
    {
        // Built from UTF-8 bytes so the non-ASCII character survives; the text has two spaces, so
        // splitting at the first and at the last space give different results.
        const auto vary = vt::fromUtf8 ("Vary \xc2\xb1"
                                        "12 %");
        struct Case
        {
            juce::String text;
            bool atLastSpace;
            juce::String number, unit;
        };
        // A split at the last space keeps everything before it as the number, and a split at the
        // first space makes everything after it the unit. Text without a usable space is all
        // number and no unit.
        const Case cases[]{
            { "1.20 s", true, "1.20", "s" },
            { "1.20 s", false, "1.20", "s" },
            { vary, true, vt::fromUtf8 ("Vary \xc2\xb1"
                                        "12"),
              "%" },
            { vary, false, "Vary", vt::fromUtf8 ("\xc2\xb1"
                                                 "12 %") },
            { "Off", false, "Off", "" },
            { "Off", true, "Off", "" },
            { " s", true, " s", "" }, // a space in front splits nothing
            { "", false, "", "" },
        };

        for (const auto& c : cases)
        {
            const auto parts = detail::splitNumberAndUnit (c.text, c.atLastSpace);
            EXPECT_EQ (parts.number, c.number) << c.text << " last " << c.atLastSpace;
            EXPECT_EQ (parts.unit, c.unit) << c.text << " last " << c.atLastSpace;
        }
    }

    TEST (KnobReadoutText, WholeNumbersRoundPlainNumbersHalvesToEvenAndLeaveOtherTextAlone)
    {
        // Halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and -0.4 comes out as
        // 0 with no sign. Text with a suffix, such as 1.2k, is not a plain number and is returned
        // unchanged.
        const std::pair<const char*, const char*> cases[]{
            { "12.6", "13" },
            { "2.5", "2" },
            { "3.5", "4" },
            { "3.6", "4" },
            { "-0.4", "0" },
            { "-2.5", "-2" },
            { "100", "100" },
            { "1.2k", "1.2k" },
            { "Off", "Off" },
            { "", "" },
        };

        for (const auto& [number, expected] : cases)
            EXPECT_EQ (detail::toWholeNumber (number), juce::String (expected)) << number;
    }

    TEST (KnobValueBox, IsAtLeast44WideGrowsWithItsTextAndNeverGoesNegative)
    {
        struct Case
        {
            juce::Rectangle<float> area;
            float scale, content, font;
            float width, height;
        };
        // The cases expect a width equal to the larger of 44 × scale and content + 18 × scale,
        // capped at the area width less 2 and floored at 0. They expect a height equal to the
        // larger of the area's height and 1.45 × the font.
        const Case cases[]{
            { { 0, 0, 112, 17 }, 1.0f, 20.0f, 11.0f, 44.0f, 17.0f }, // short text: the minimum width
            { { 0, 0, 112, 17 }, 1.0f, 26.0f, 11.0f, 44.0f, 17.0f }, // 44 > 26 + 18 still
            { { 0, 0, 112, 17 }, 1.0f, 40.0f, 11.0f, 58.0f, 17.0f }, // content + 18
            { { 0, 0, 112, 17 }, 1.0f, 200.0f, 11.0f, 110.0f, 17.0f }, // at most the area less 2
            { { 0, 0, 224, 34 }, 2.0f, 30.0f, 22.0f, 88.0f, 34.0f }, // all of it scales
            { { 0, 0, 112, 10 }, 1.0f, 20.0f, 11.0f, 44.0f, 15.95f }, // 1.45 × the number font
            { { 0, 0, 30, 17 }, 1.0f, 20.0f, 11.0f, 28.0f, 17.0f }, // narrow area: area less 2
            { { 0, 0, 1, 17 }, 1.0f, 20.0f, 11.0f, 0.0f, 17.0f }, // would be -1
        };

        for (const auto& c : cases)
        {
            // Moved off the origin so the centre checks show the box follows the area's position,
            // not just its size.
            const auto box = detail::getValueBoxBounds (c.area.translated (10.0f, 20.0f), c.scale, c.content, c.font);
            EXPECT_NEAR (box.getWidth(), c.width, 1.0e-4f) << c.area.toString() << " content " << c.content;
            EXPECT_NEAR (box.getHeight(), c.height, 1.0e-4f) << c.area.toString() << " content " << c.content;
            EXPECT_NEAR (box.getCentreX(), c.area.getCentreX() + 10.0f, 1.0e-4f);
            EXPECT_NEAR (box.getCentreY(), c.area.getCentreY() + 20.0f, 1.0e-4f);
        }
    }

    TEST (KnobReadoutText, CaptionRowGrowsToItsFontKeepingItsCentre)
    {
        juce::Slider slider;
        auto area = juce::Rectangle<float> (0.0f, 40.0f, 84.0f, 6.0f);
        auto image = vt::test::renderOffscreen (84, 80, [&] (juce::Graphics& g)
                                                { vt::drawKnobCaption (g, area, 1.0f, slider, "Decay", false); });

        // A 6-pixel row grows to 1.2 × 11 = 13.2 pixels while its centre stays at 40 + 3 = 43.
        EXPECT_NEAR (area.getHeight(), 1.2f * 11.0f, 1.0e-4f); // font max(11 × 1, 10.3) = 11
        EXPECT_NEAR (area.getCentreY(), 43.0f, 1.0e-4f);
        // Rows 36 to 49 cover the grown row, 43 ± 6.6, so the caption's ink must land there.
        EXPECT_GT (PixelProbe (image).maxAlpha ({ 0, 36, 84, 14 }), 0);
    }

    // In the caption line the minimum is tested before the drag: a knob dragged down to its
    // minimum shows the muted number, not the drag colour.
    TEST (KnobReadoutText, CaptionNumberAtTheMinimumIsMutedEvenWhileDragged)
    {
        struct Case
        {
            const char* what;
            double value;
            int preview; // 1 hovered, 2 dragged
            juce::Colour number;
        };
        const Case cases[]{
            { "dragged at the minimum", 0.0, 2, vt::theme::textMuted },
            { "hovered at the minimum", 0.0, 1, vt::theme::textMuted },
            { "dragged above the minimum", 6.0, 2, vt::theme::accentDeep },
            { "hovered above the minimum", 6.0, 1, vt::theme::textBright },
        };

        for (const auto& c : cases)
        {
            juce::Slider slider;
            slider.setRange (0.0, 10.0, 1.0); // value texts "0" and "6": a number without a unit
            slider.setValue (c.value, juce::dontSendNotification);
            // Hands the case's 1 or 2 to drawKnobCaption through the slider's properties, so no
            // real mouse is needed.
            slider.getProperties().set ("vtKnobPreviewState", c.preview);

            // Scale 4: a 44-pixel number, whose strokes cover whole pixels.
            auto area = juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 60.0f);
            const auto image = vt::test::renderOffscreen (200, 60, [&] (juce::Graphics& g)
                                                          { vt::drawKnobCaption (g, area, 4.0f, slider, "Decay", false); });
            const vt::test::ScopedFailureDump dump (image, c.what);

            // The most opaque pixel lies inside a number stroke, so it must be fully opaque and
            // within 2 per channel of the expected number colour.
            const auto shown = PixelProbe (image).mostOpaque (image.getBounds());
            EXPECT_EQ (shown.getAlpha(), 255) << c.what;
            EXPECT_NEAR (shown.getRed(), c.number.getRed(), 2) << c.what << " " << shown.toString();
            EXPECT_NEAR (shown.getGreen(), c.number.getGreen(), 2) << c.what << " " << shown.toString();
            EXPECT_NEAR (shown.getBlue(), c.number.getBlue(), 2) << c.what << " " << shown.toString();
        }
    }

    //==============================================================================
    TEST (KnobBodyImage, SizesAreClampedAndSmallSizesStartFromTheSmallerRendering)
    {
        // Sizes are held to 8..1024. Up to 96 the 256-pixel rendering is the source; from 97 the
        // 512-pixel one is.
        EXPECT_EQ (detail::clampKnobBodySize (4), 8);
        EXPECT_EQ (detail::clampKnobBodySize (5000), 1024);
        EXPECT_EQ (detail::clampKnobBodySize (300), 300);
        EXPECT_EQ (detail::getKnobBodySourceWidth (96), 256);
        EXPECT_EQ (detail::getKnobBodySourceWidth (97), 512);
        EXPECT_EQ (detail::getKnobBodySourceWidth (4), 256);

        // Each step halves while the half is still at least the target, and a last step goes to
        // the target itself. For example, 512, 256, 128, and then 128 / 2 = 64 < 120, so 120 ends
        // the chain. A larger target is reached in one step, and an equal one in none.
        EXPECT_EQ (detail::getKnobBodyScalingChain (512, 120), (juce::Array<int>{ 512, 256, 128, 120 }));
        EXPECT_EQ (detail::getKnobBodyScalingChain (256, 64), (juce::Array<int>{ 256, 128, 64 }));
        EXPECT_EQ (detail::getKnobBodyScalingChain (256, 96), (juce::Array<int>{ 256, 128, 96 }));
        EXPECT_EQ (detail::getKnobBodyScalingChain (512, 1024), (juce::Array<int>{ 512, 1024 }));
        EXPECT_EQ (detail::getKnobBodyScalingChain (512, 512), (juce::Array<int>{ 512 }));

        EXPECT_EQ (vt::getKnobBodyImage (4).getWidth(), 8);
        EXPECT_EQ (vt::getKnobBodyImage (5000).getWidth(), 1024);
        EXPECT_EQ (vt::getKnobBodyImage (5000).getHeight(), 1024);
    }

    // The same picture, pixel for pixel: how the cache's image must have been made.
    juce::Image scaleThrough (const juce::Image& source, const juce::Array<int>& widths)
    {
        // The first width is the source's own and is skipped; each later width is one high-quality
        // rescale.
        auto image = source;
        for (int i = 1; i < widths.size(); ++i)
            image = image.rescaled (widths[i], widths[i], juce::Graphics::highResamplingQuality);
        return image;
    }

    int countDifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        // Returns -1 on a size mismatch, which never equals the 0 that the exact-match checks
        // expect.
        if (a.getBounds() != b.getBounds())
            return -1;

        int different = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                different += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return different;
    }

    TEST (KnobBodyImage, NinetySixPixelsComeFromThe256PixelImageAndNinetySevenFromThe512)
    {
        const auto small = vt::resources::getKnobBodyImageData();
        const auto large = vt::resources::getKnobBodySmallImageData();
        const auto small256 = juce::ImageFileFormat::loadFrom (small.data, small.size);
        const auto large512 = juce::ImageFileFormat::loadFrom (large.data, large.size);
        ASSERT_EQ (small256.getWidth(), 256);
        ASSERT_EQ (large512.getWidth(), 512);

        // Emptied first so the images compared are made fresh by the current rules and are not
        // left over from earlier tests.
        detail::clearKnobBodyCache();
        // Exact equality with one chain and inequality with the other pins down both the source
        // rendering and the steps used for 96, 97 and 64.
        EXPECT_EQ (countDifferentPixels (vt::getKnobBodyImage (96), scaleThrough (small256, { 256, 128, 96 })), 0);
        EXPECT_NE (countDifferentPixels (vt::getKnobBodyImage (96), scaleThrough (large512, { 512, 256, 128, 96 })), 0);
        EXPECT_EQ (countDifferentPixels (vt::getKnobBodyImage (97), scaleThrough (large512, { 512, 256, 128, 97 })), 0);
        EXPECT_EQ (countDifferentPixels (vt::getKnobBodyImage (64), scaleThrough (small256, { 256, 128, 64 })), 0);
    }

    TEST (KnobBodyImage, CacheKeeps49SizesAndTheFiftiethEmptiesItWhileHandedOutImagesStayValid)
    {
        detail::clearKnobBodyCache();
        // juce::Image copies share reference-counted pixel data, so this handle keeps the 8-pixel
        // image's pixels after the cache lets go of them.
        const auto first = vt::getKnobBodyImage (8);

        // Sizes 9 to 56, together with the 8 above, make 49 distinct sizes.
        for (int size = 9; size < 8 + 49; ++size)
            vt::getKnobBodyImage (size);

        EXPECT_EQ (detail::getKnobBodyCacheSize(), 49);
        vt::getKnobBodyImage (20); // a size it holds adds nothing
        EXPECT_EQ (detail::getKnobBodyCacheSize(), 49);

        // A fiftieth distinct size empties the cache, which then holds only the new size, hence 1.
        vt::getKnobBodyImage (200);
        EXPECT_EQ (detail::getKnobBodyCacheSize(), 1);

        // The image handed out before the cache was emptied still holds its pixels.
        ASSERT_TRUE (first.isValid());
        EXPECT_EQ (first.getWidth(), 8);
        EXPECT_GT (PixelProbe (first).maxAlpha (first.getBounds()), 0);
    }

    TEST (KnobBodyImage, FallbackBodyIsADiscAtThreeEighthsOfTheSide)
    {
        // A side of 64 gives a body radius of 64 × 3/8 = 24 around (32, 32).
        const auto image = vt::renderFallbackKnobBody (64);
        const vt::test::ScopedFailureDump dump (image);
        const PixelProbe probe (image);

        ASSERT_EQ (image.getWidth(), 64);
        EXPECT_EQ (probe.at (32, 32).getAlpha(), 255); // the face
        EXPECT_EQ (probe.at (32, 32 - 22).getAlpha(), 255); // inside the body radius of 24
        EXPECT_EQ (probe.maxAlpha ({ 0, 0, 6, 6 }), 0); // corners stay clear
        EXPECT_LT (probe.at (32, 32).getPerceivedBrightness(), 0.25f); // a dark body
    }

    //==============================================================================
    TEST (ReadableModulationRing, ShortRingIsDrawnEightDegreesLongAndPushedInsideTheTravel)
    {
        // Eight degrees in radians, the shortest arc the ring is drawn with.
        const auto eight = 8.0f * pi / 180.0f;
        const auto span = endAngle - startAngle;
        const auto depth = 0.01f * span; // about 2.9 degrees

        struct Case
        {
            float a, b, expectedA, expectedB;
        };
        const auto middle = startAngle + 0.5f * span;
        // A short arc is widened about its own midpoint to eight degrees. At either end of the
        // travel it is pushed inside, keeping that end and extending the other way. An arc of 0.2
        // radians, about 11.5 degrees, is already long enough.
        const Case cases[]{
            { middle, middle + depth, middle + 0.5f * depth - 0.5f * eight, middle + 0.5f * depth + 0.5f * eight },
            { startAngle, startAngle + depth, startAngle, startAngle + eight },
            { endAngle - depth, endAngle, endAngle - eight, endAngle },
            { middle, middle, middle, middle }, // empty stays empty
            { middle, middle + 0.2f, middle, middle + 0.2f }, // long enough already
        };

        for (const auto& c : cases)
        {
            const auto [a, b] = detail::lengthenReadableArc (c.a, c.b, startAngle, endAngle);
            EXPECT_NEAR (a, c.expectedA, 1.0e-5f) << c.a << ".." << c.b;
            EXPECT_NEAR (b, c.expectedB, 1.0e-5f) << c.a << ".." << c.b;
        }

        // On a travel shorter than eight degrees the ring is at most the travel.
        const auto [a, b] = detail::lengthenReadableArc (0.0f, 0.01f, 0.0f, 0.1f);
        EXPECT_NEAR (a, 0.0f, 1.0e-6f);
        EXPECT_NEAR (b, 0.1f, 1.0e-6f);
    }

    //==============================================================================
    // Knobs render in a 121-pixel image around (60.5, 60.5) with u = 2, so the top of the
    // track's centre line (radius 25.2u = 50.4) falls near the middle of pixel (60, 10).
    constexpr float knobSide = 120.0f;
    // One u is 2 pixels on the 120-pixel side; the radii below are given in u.
    constexpr float u = knobSide / 60.0f;

    vt::KnobState makeState (float sliderPos)
    {
        vt::KnobState state;
        state.sliderPos = sliderPos;
        state.startAngle = startAngle;
        state.endAngle = endAngle;
        return state;
    }

    // The image is one pixel larger than the knob, and the knob is offset by half a pixel, so its
    // centre is at (60.5, 60.5) as colourAt assumes.
    juce::Image renderKnob (const vt::KnobState& state, int sizeClass = vt::largeKnob, float side = knobSide)
    {
        return vt::test::renderOffscreen (juce::roundToInt (side) + 1, juce::roundToInt (side) + 1, [&] (juce::Graphics& g)
                                          { vt::drawKnob (g, { 0.5f, 0.5f, side, side }, state, sizeClass); });
    }

    // The pixel under the point at a proportion of the travel and a radius (in u).
    juce::Colour colourAt (const juce::Image& image, float proportion, float radius)
    {
        // Angles run clockwise from straight up, hence sin for x and minus cos for y. Proportion
        // 0.5 gives 2π, straight up, so radius 25.2 reads pixel (60, 10) from 60.5 - 50.4 = 10.1.
        const auto angle = startAngle + proportion * (endAngle - startAngle);
        const auto x = 60.5f + radius * u * std::sin (angle);
        const auto y = 60.5f - radius * u * std::cos (angle);
        return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
    }

    void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const juce::String& what)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what << " " << actual.toString();
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what << " " << actual.toString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what << " " << actual.toString();
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << what << " " << actual.toString();
    }

    TEST (KnobPainter, TooSmallASquareDrawsNothingAndFourPixelsDrawAKnob)
    {
        // Sides 2 and 3 must leave the image empty, and 4 must draw something.
        for (const auto side : { 2.0f, 3.0f, 4.0f })
        {
            const auto image = vt::test::renderOffscreen (8, 8, [&] (juce::Graphics& g)
                                                          { vt::drawKnob (g, { 1.0f, 1.0f, side, side }, makeState (0.5f), vt::largeKnob); });
            EXPECT_EQ (PixelProbe (image).maxAlpha (image.getBounds()) > 0, side > 3.0f) << side;
        }
    }

    TEST (KnobPainter, ValueArcStartsOnlyBeyondTwoThousandthsOfTheOrigin)
    {
        auto state = makeState (0.5f);
        state.origin = 0.5f;
        const auto withoutArc = renderKnob (state);

        // With the slider at 0.5, origins 0.0015 away must draw no arc and origins 0.003 away
        // must, bracketing the two-thousandths threshold.
        for (const auto& [origin, drawsArc] : { std::pair{ 0.4985f, false }, std::pair{ 0.5015f, false },
                                                std::pair{ 0.497f, true }, std::pair{ 0.503f, true } })
        {
            state.origin = origin;
            const auto image = renderKnob (state);
            const vt::test::ScopedFailureDump dump (image, juce::String (origin));
            EXPECT_EQ (countDifferentPixels (image, withoutArc) > 0, drawsArc) << origin;
        }
    }

    TEST (KnobPainter, ValueArcColourFollowsSizeClassArcColourAndBypass)
    {
        const auto track = vt::theme::knobTrack;
        const auto smallArc = juce::Colour (0xffc6a57au).withAlpha (0.85f);
        // Expected for medium and small knobs: five faint 3 % layers of this arc colour over the
        // track, then the arc colour itself composited on top.
        auto smallExpected = track;
        for (int i = 0; i < 5; ++i)
            smallExpected = smallExpected.overlaidWith (smallArc.withAlpha (0.03f));
        smallExpected = smallExpected.overlaidWith (smallArc);

        struct Case
        {
            const char* what;
            int sizeClass;
            std::optional<juce::Colour> arcColour;
            bool bypassed;
            juce::Colour expected;
        };
        // Large knobs use the warm accent, an explicit arc colour overrides the size class, and
        // bypass turns even that into the dim text colour.
        const Case cases[]{
            { "large", vt::largeKnob, {}, false, vt::theme::accentWarm },
            { "medium", vt::mediumKnob, {}, false, smallExpected },
            { "small", vt::smallKnob, {}, false, smallExpected },
            { "arc colour", vt::smallKnob, vt::theme::lavender, false, vt::theme::lavender },
            { "bypassed", vt::largeKnob, vt::theme::lavender, true, vt::theme::textDim },
        };

        for (const auto& c : cases)
        {
            auto state = makeState (1.0f); // the arc runs over the whole travel, its tip far from the top
            state.arcColour = c.arcColour;
            state.bypassed = c.bypassed;
            const auto image = renderKnob (state, c.sizeClass);
            const vt::test::ScopedFailureDump dump (image, c.what);
            // The body is drawn over the arc; its rendering's soft edge still reaches the track.
            const auto body = vt::getKnobBodyImage (juce::roundToInt (60.0f * u)).getPixelAt (60, 10);
            expectColourNear (colourAt (image, 0.5f, 25.2f), c.expected.overlaidWith (body), 6, c.what);
        }
    }

    TEST (KnobPainter, VaryRingAppearsFromAThousandthAndItsLiveDotMarksTheOffset)
    {
        auto state = makeState (0.5f);
        const auto plain = renderKnob (state);

        state.varyRange = 0.0005f;
        // A range of 0.0005 changes no pixel and 0.001 does, so the ring appears from a
        // thousandth.
        EXPECT_EQ (countDifferentPixels (renderKnob (state), plain), 0);
        state.varyRange = 0.001f;
        EXPECT_GT (countDifferentPixels (renderKnob (state), plain), 0);

        // Range ±0.25 around 0.5: the dot sits at 0.25 for an offset of -1 and at 0.75 for +1.
        const auto dot = vt::theme::sageGreen.brighter (0.6f);
        state.varyRange = 0.25f;
        for (const auto live : { -1.0f, 1.0f })
        {
            state.varyLive = live;
            const auto image = renderKnob (state);
            const vt::test::ScopedFailureDump dump (image, juce::String (live));
            // The dot sits at 0.25 or 0.75. The other end is 0.7 or 0.3, still inside the
            // 0.25..0.75 range, so it shows the ring's plain green.
            const auto dotAt = 0.5f + 0.25f * live;
            const auto otherEnd = 0.5f - 0.2f * live; // inside the range, away from the dot
            expectColourNear (colourAt (image, dotAt, 29.2f), dot, 6, "dot at " + juce::String (dotAt));
            expectColourNear (colourAt (image, otherEnd, 29.2f), vt::theme::sageGreen, 6, "range at " + juce::String (otherEnd));
            // Beyond the range only the ring's faint track.
            EXPECT_LT (colourAt (image, 0.1f, 29.2f).getAlpha(), 160);
        }
    }

    TEST (KnobPainter, DisabledKnobIsDrawnAtMostAt45PercentOpacity)
    {
        auto state = makeState (0.7f);
        state.varyRange = 0.2f;
        state.focused = true;
        // Focused and with a vary ring, the enabled knob reaches full opacity, so the limit below
        // measures the disabled layer and not a faint drawing.
        EXPECT_EQ (PixelProbe (renderKnob (state)).maxAlpha ({ 0, 0, 121, 121 }), 255);

        state.enabled = false;
        const auto image = renderKnob (state);
        const vt::test::ScopedFailureDump dump (image);
        const auto highest = PixelProbe (image).maxAlpha ({ 0, 0, 121, 121 });
        EXPECT_LE (highest, 116); // 0.45 × 255 = 114.75, and a little for rounding
        // At least 100, so the disabled knob is dimmed, not hidden.
        EXPECT_GE (highest, 100);
    }

    // The pointer is pale on a working knob and grey on a disabled one (the product's Decay
    // knob while Manual is off), inside the disabled knob's 45 % layer.
    TEST (KnobPainter, ADisabledKnobsPointerIsGreyAndAWorkingKnobsPale)
    {
        for (const auto enabled : { true, false })
        {
            auto state = makeState (0.5f); // the pointer stands straight up
            state.enabled = enabled;
            const auto image = renderKnob (state);
            const vt::test::ScopedFailureDump dump (image, enabled ? "enabled" : "disabled");

            // Halfway along the pointer (8u to 17.6u from the centre), on its 2u-wide line.
            const auto pointer = image.getPixelAt (60, juce::roundToInt (60.5f - 12.0f * u));
            // The disabled colour is checked at 45 % alpha because the whole knob is drawn inside
            // that layer over a transparent background.
            expectColourNear (pointer, enabled ? vt::theme::accentPale : vt::theme::textDim.withAlpha (0.45f), 4,
                              enabled ? "enabled" : "disabled");
        }
    }

    TEST (KnobPainter, FocusRingLiesJustOutsideTheVaryRing)
    {
        auto state = makeState (0.5f);
        const auto plain = renderKnob (state);
        state.focused = true;
        const auto focused = renderKnob (state);
        const vt::test::ScopedFailureDump dump (focused);

        // Radius 29.5u - lw/2 + u/2 with lw = u: 29.5u, in the copper accent at alpha 0.85.
        const auto ring = colourAt (focused, 0.5f, 29.5f);
        expectColourNear (ring, vt::theme::accent.withAlpha (0.85f), 8, "focus ring");
        // Without focus nothing at all lies at that radius.
        EXPECT_EQ (colourAt (plain, 0.5f, 29.5f).getAlpha(), 0);
    }

    TEST (KnobPainter, ADefaultAtAnEndOfTheTravelReplacesThatEndsTickWithItsDot)
    {
        // Copper where the default dot sits, grey where a tick stands.
        const auto isCopper = [] (juce::Colour c)
        { return c.getAlpha() > 40 && c.getRed() - c.getBlue() > 60; };
        // Grey means red and blue within 40 of each other, and copper (above) means red over blue
        // by more than 60. Both also need alpha above 40, so empty pixels match neither.
        const auto isGrey = [] (juce::Colour c)
        { return c.getAlpha() > 40 && std::abs (c.getRed() - c.getBlue()) < 40; };

        struct Case
        {
            float defaultPos;
            bool dotAtStart, dotAtEnd;
        };
        for (const auto& c : { Case{ 0.0f, true, false }, Case{ 1.0f, false, true }, Case{ 0.5f, false, false } })
        {
            auto state = makeState (0.5f);
            state.defaultPos = c.defaultPos;
            // At default only when the default equals the 0.5 slider position, the case where the
            // dot blends towards the strong text colour.
            state.atDefault = c.defaultPos == 0.5f;
            const auto image = renderKnob (state);
            const vt::test::ScopedFailureDump dump (image, juce::String (c.defaultPos));

            // The end ticks and any end dot sit at 27.5u, at proportions 0 and 1 of the travel.
            const auto start = colourAt (image, 0.0f, 27.5f);
            const auto end = colourAt (image, 1.0f, 27.5f);
            EXPECT_TRUE (c.dotAtStart ? isCopper (start) : isGrey (start)) << c.defaultPos << " " << start.toString();
            EXPECT_TRUE (c.dotAtEnd ? isCopper (end) : isGrey (end)) << c.defaultPos << " " << end.toString();

            // No tick under a faint dot: alone it covers 45 %, over a tick (70 %) it would cover 83 %.
            if (c.dotAtStart)
            {
                EXPECT_LT (start.getAlpha(), 150) << start.toString();
            }
            if (c.dotAtEnd)
            {
                EXPECT_LT (end.getAlpha(), 150) << end.toString();
            }

            // The dot itself: at the default blended towards the strong text colour, else faint.
            const auto dot = colourAt (image, c.defaultPos, 27.55f);
            EXPECT_TRUE (isCopper (dot)) << c.defaultPos << " " << dot.toString();
        }
    }
} // namespace
