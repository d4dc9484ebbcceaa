/*
 * Checks the header, word-mark and logo drawing by rendering each into an offscreen image and
 * probing its pixels. HeaderGeometry works out where the product word, subtitle, word-mark text,
 * lone logo and right margin should land for a design width and scale. It uses the same font
 * measurements as the header. The header cases then assert bright pixels inside those rectangles,
 * or none, depending on which parts each width should show. The word-mark tests check the width
 * drawWordMark reports and where justification puts it; the logo test checks its stroke alpha and
 * horizontal extent.
 */
#include "tests/ui/RenderHarness.h"
#include "ui/BrandDrawing.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using vt::test::PixelProbe;

    // Text and logo strokes are far brighter than anything the header's background produces.
    constexpr int textBrightness = 120;
    constexpr float headerHeight = 36.0f;

    // Rounds outward, so the probe rectangle covers every pixel the float area touches, including
    // partly covered edge pixels.
    juce::Rectangle<int> pixelsOf (juce::Rectangle<float> area)
    {
        return area.getSmallestIntegerContainer();
    }

    // Where the header's parts must land, worked out from the header's rules with the same text
    // measurement the header uses.
    struct HeaderGeometry
    {
        // Every length is in design units times s, and width is the header's width in pixels. For
        // example, 900 units at scale 2 gives a width of 1800 and h of 72.
        HeaderGeometry (float designWidth, float s) :
            width (designWidth * s), scale (s)
        {
            // The word's height is half the header height, capped at 17 units; at scale 1 that is
            // min (18, 17) = 17.
            auto wordFont = vt::getBrandFont (std::min (0.5f * headerHeight * s, 17.0f * s), vt::brandLight);
            wordFont.setExtraKerningFactor (0.3f);
            auto subtitleFont = vt::getBrandFont (10.0f * s, vt::brandRegular);
            subtitleFont.setExtraKerningFactor (0.26f);

            const auto h = headerHeight * s;
            const auto wordWidth = vt::getStringWidth (wordFont, "AURELLE");
            // The subtitle starts 14 units after the end of the word, which itself starts 14 units
            // from the left edge.
            subtitleX = 14.0f * s + wordWidth + 14.0f * s;
            word = { 14.0f * s, 0.0f, wordWidth, h };
            subtitle = { subtitleX, 0.0f, vt::getStringWidth (subtitleFont, "SPACE REVERB"), h };

            // The word-mark height is 42% of the header, capped at 12.5 units; at scale 1, 0.42 ×
            // 36 = 15.12, so the cap of 12.5 applies.
            const auto m = std::min (0.42f * h, 12.5f * s);
            const auto markWidth = vt::getWordMarkWidth (m);
            const auto markLeft = width - 12.0f * s - markWidth;
            const auto logoHeight = 14.0f * s;
            // The lone logo is 2.3 times as wide as its 14-unit height, sits 12 units from the
            // right edge and is centred vertically.
            logoAlone = { width - 12.0f * s - 2.3f * logoHeight, h / 2.0f - logoHeight / 2.0f, 2.3f * logoHeight, logoHeight };

            // The word-mark's text, up to where the lone logo would start.
            const auto textLeft = markLeft + 3.0f * m;
            // The rectangle starts 3 × m after the mark's left edge and stops 2 units short of
            // where the lone logo begins. Bright pixels here therefore count as word-mark text,
            // not as the logo.
            wordMarkText = { textLeft, h / 2.0f - m / 2.0f, logoAlone.getX() - 2.0f * s - textLeft, m };
            // The last 9 units, less the bottom 2, must hold no text or logo stroke at any width.
            rightMargin = { width - 9.0f * s, 0.0f, 9.0f * s, h - 2.0f * s };
        }

        float width, scale, subtitleX;
        juce::Rectangle<float> word, subtitle, wordMarkText, logoAlone, rightMargin;
    };

    TEST (Header, ShowsSubtitleFrom900AndWordMarkFrom680DesignUnits)
    {
        struct Case
        {
            float designWidth;
            float scale;
            bool subtitle;
            bool wordMark;
        };
        // The cases straddle both thresholds at scale 1, then repeat near them at larger scales.
        // This shows the thresholds are in design units, not pixels: 679 units at scale 2 is 1358
        // pixels and still shows no word-mark.
        const Case cases[]{
            { 600.0f, 1.0f, false, false },
            { 679.0f, 1.0f, false, false },
            { 680.0f, 1.0f, false, true },
            { 899.0f, 1.0f, false, true },
            { 900.0f, 1.0f, true, true },
            { 1040.0f, 1.0f, true, true },
            { 679.0f, 2.0f, false, false },
            { 899.0f, 1.5f, false, true },
            { 900.0f, 2.0f, true, true },
        };

        for (const auto& c : cases)
        {
            const HeaderGeometry geometry (c.designWidth, c.scale);
            // The image height truncates headerHeight × scale; for the scales used it is exact:
            // 36, 54 and 72.
            const auto image = vt::test::renderOffscreen ((int) std::ceil (geometry.width), (int) (headerHeight * c.scale),
                                                          [&] (juce::Graphics& g)
                                                          {
                                                              vt::drawHeader (g, { 0.0f, 0.0f, geometry.width, headerHeight * c.scale },
                                                                              c.scale, 0.0f);
                                                          },
                                                          vt::theme::background);
            // The dump is labelled by width and scale, for example "900-x2".
            const vt::test::ScopedFailureDump dump (image, juce::String (c.designWidth) + "-x" + juce::String (c.scale));
            const PixelProbe probe (image);
            SCOPED_TRACE (testing::Message() << c.designWidth << " units at scale " << c.scale);

            // The product word must show at every width.
            EXPECT_GT (probe.countBrighterThan (pixelsOf (geometry.word), textBrightness), 0);
            EXPECT_EQ (probe.countBrighterThan (pixelsOf (geometry.subtitle), textBrightness) > 0, c.subtitle);

            // The separator sits 7 units left of the subtitle, between the words.
            const auto row = (int) (headerHeight * c.scale / 2.0f);
            // At scale 1, the separator's column is 7 pixels left of where the subtitle starts,
            // floored to a whole pixel.
            const auto separatorX = (int) std::floor (geometry.subtitleX - 7.0f * c.scale);
            // The background reference is taken on the same row, one pixel beyond 3 units left of
            // the separator, where nothing is drawn.
            const auto blank = probe.at (separatorX - (int) (3.0f * c.scale) - 1, row);
            // The small box around the separator's column differs from that background only when
            // the subtitle is shown, so the separator appears and disappears with the subtitle.
            EXPECT_EQ (probe.countDifferent ({ separatorX - 1, row - 2, 3, 4 }, blank, 4) > 0, c.subtitle);

            EXPECT_EQ (probe.countBrighterThan (pixelsOf (geometry.wordMarkText), textBrightness) > 0, c.wordMark);

            if (!c.wordMark)
            {
                // Without the word-mark, the logo must still be drawn on its own at the right.
                EXPECT_GT (probe.countBrighterThan (pixelsOf (geometry.logoAlone), textBrightness), 0);
            }

            EXPECT_EQ (probe.countBrighterThan (pixelsOf (geometry.rightMargin), textBrightness), 0);
        }
    }

    TEST (Header, CompactHeaderHasOnlyTheProductWord)
    {
        // Geometry at 1000 units and scale 1 matches the 1000-pixel render, so its rectangles
        // apply directly.
        const HeaderGeometry geometry (1000.0f, 1.0f);
        const auto image = vt::test::renderOffscreen (
            1000, 36, [] (juce::Graphics& g)
            { vt::drawHeader (g, { 0.0f, 0.0f, 1000.0f, 36.0f }, 1.0f, 1.0f); },
            vt::theme::background);
        const vt::test::ScopedFailureDump dump (image);
        const PixelProbe probe (image);

        EXPECT_GT (probe.countBrighterThan (pixelsOf (geometry.word), textBrightness), 0);
        // From 8 pixels left of where the subtitle would start to the right edge, nothing is
        // bright. This region covers the separator, the subtitle, the word-mark and the logo.
        EXPECT_EQ (probe.countBrighterThan ({ (int) geometry.subtitleX - 8, 0, 1000 - (int) geometry.subtitleX + 8, 36 }, textBrightness), 0);
    }

    TEST (WordMark, NarrowAreaShrinksOnlyTheTextAndReportsTheAreaWidth)
    {
        const auto natural = vt::getWordMarkWidth (12.0f);
        // The natural width is the spaced text's width plus 36, which is 3 × 12 at height 12. This
        // matches the 3 × m text offset HeaderGeometry assumes.
        EXPECT_FLOAT_EQ (natural, vt::getStringWidth (vt::getSpacedBrandFont (12.0f), "BRIGHTMERE AUDIO") + 36.0f);

        float used = 0.0f;
        vt::test::renderOffscreen (400, 20, [&] (juce::Graphics& g)
                                   { used = vt::drawWordMark (g, { 10.0f, 4.0f, 80.0f, 12.0f }, vt::theme::textStrong, juce::Justification::centredLeft); });
        // The 80-wide area is narrower than the natural width, so the reported width is the area's
        // width.
        EXPECT_FLOAT_EQ (used, 80.0f);

        vt::test::renderOffscreen (400, 20, [&] (juce::Graphics& g)
                                   { used = vt::drawWordMark (g, { 10.0f, 4.0f, 380.0f, 12.0f }, vt::theme::textStrong, juce::Justification::centredLeft); });
        // With room to spare, the natural width is reported, not the 380-wide area.
        EXPECT_FLOAT_EQ (used, natural);
    }

    TEST (WordMark, JustificationPlacesTheMarkInsideTheArea)
    {
        const auto natural = vt::getWordMarkWidth (12.0f);
        const juce::Rectangle<float> area (10.0f, 4.0f, 380.0f, 12.0f);

        struct Case
        {
            const char* what;
            int flags;
            float left;
        };
        // The expected left edges follow from the area; for example, centred puts the mark at 200
        // − natural / 2, since the area spans 10 to 390.
        const Case cases[]{
            { "left", juce::Justification::centredLeft, area.getX() },
            { "right", juce::Justification::centredRight, area.getRight() - natural },
            { "centred", juce::Justification::centred, area.getCentreX() - natural / 2.0f },
        };

        for (const auto& c : cases)
        {
            const auto image = vt::test::renderOffscreen (400, 20, [&] (juce::Graphics& g)
                                                          { vt::drawWordMark (g, area, vt::theme::textStrong, c.flags); });
            const vt::test::ScopedFailureDump dump (image, c.what);
            const PixelProbe probe (image);
            const auto left = (int) std::floor (c.left);
            const auto right = (int) std::ceil (c.left + natural);

            // Each clear region stops one pixel short of the rounded edge, which leaves room for
            // antialiasing.
            EXPECT_EQ (probe.maxAlpha ({ 0, 0, left - 1, 20 }), 0) << c.what;
            EXPECT_EQ (probe.maxAlpha ({ right + 1, 0, 400, 20 }), 0) << c.what;
            EXPECT_GT (probe.maxAlpha ({ left, 0, 10, 20 }), 0) << c.what; // the logo's first stroke
            EXPECT_GT (probe.maxAlpha ({ right - 12, 0, 12, 20 }), 0) << c.what; // the last letter
        }
    }

    TEST (Logo, DrawsItsStrokesEvenForAFullyTransparentColour)
    {
        const auto image = vt::test::renderOffscreen (60, 30, [] (juce::Graphics& g)
                                                      { vt::drawLogo (g, { 2.0f, 2.0f, 56.0f, 24.0f }, vt::theme::logo.withAlpha (0.0f)); });
        const PixelProbe probe (image);

        // The middle stroke's own alphas: 0.65 at the ends, 1 between 0.25 and 0.8 of the width.
        EXPECT_GE (probe.maxAlpha (image.getBounds()), 250);
        EXPECT_EQ (probe.maxAlpha ({ 58, 0, 2, 30 }), 0); // 2.3 × 24 = 55.2 units wide, from x = 2
    }
} // namespace
