/*
 * Renders each surface painter into an offscreen image and probes its pixels. The checks cover
 * where the panel shadow and the display highlight fall, the chip's brightness and tint, and the
 * widths hairlineWidth returns at several pixel scales. A ScopedFailureDump keeps the rendered
 * image with each probe.
 */
#include "tests/ui/RenderHarness.h"
#include "ui/Fonts.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace
{
    using vt::test::PixelProbe;

    TEST (Panel, ShadowFallsBelowThePanelOnlyWhenAskedFor)
    {
        for (const auto shadow : { true, false })
        {
            const auto image = vt::test::renderOffscreen (120, 100, [&] (juce::Graphics& g)
                                                          { vt::drawPanel (g, { 20.0f, 20.0f, 80.0f, 50.0f }, 1.0f, shadow); });
            const vt::test::ScopedFailureDump dump (image, shadow ? "shadow" : "flat");
            const PixelProbe probe (image);

            EXPECT_GE (probe.at (60, 45).getAlpha(), 224); // the body
            // The panel's bottom edge is at y = 70, so rows 72 to 75 are clear of the body and
            // pick up only shadow.
            EXPECT_EQ (probe.maxAlpha ({ 30, 72, 60, 4 }) > 0, shadow) << shadow; // just below the bottom edge
            // The panel starts at y = 20, so the top ten rows must stay empty in both modes.
            EXPECT_EQ (probe.maxAlpha ({ 0, 0, 120, 10 }), 0); // shadows fall, not rise
        }
    }

    TEST (Chip, ActiveChipGlowsBrighterThanAnInactiveOne)
    {
        const auto font = vt::makeFont (vt::getUiMediumTypeface(), 11.0f, juce::Font::bold);
        juce::Colour body[2];

        for (const auto active : { false, true })
        {
            const auto image = vt::test::renderOffscreen (
                120, 40, [&] (juce::Graphics& g)
                { vt::drawChip (g, { 10.0f, 8.0f, 100.0f, 22.0f }, 6.0f, vt::theme::amber, active, {}, font, 1.0f); },
                vt::theme::background);
            // Averages the chip's interior, well inside its rounded corners, over the theme
            // background.
            body[active ? 1 : 0] = PixelProbe (image).average ({ 20, 12, 80, 14 });
        }

        EXPECT_GT (body[1].getPerceivedBrightness(), body[0].getPerceivedBrightness() + 0.05f);
        EXPECT_GT (body[1].getRed(), body[1].getBlue()); // tinted with the chip's own colour
    }

    TEST (DisplayPanel, LeavesAHighlightJustBelowItsBottomEdge)
    {
        const auto image = vt::test::renderOffscreen (200, 80, [] (juce::Graphics& g)
                                                      { vt::drawDisplayPanel (g, { 10.0f, 10.0f, 180.0f, 50.0f }, 1.0f); });
        const vt::test::ScopedFailureDump dump (image);
        const PixelProbe probe (image);

        EXPECT_EQ (probe.at (100, 35).getAlpha(), 255);
        // The bottom edge is at 60 and t is 1, so the line sits near 61.5 and is caught by rows 61
        // and 62.
        EXPECT_GT (probe.maxAlpha ({ 30, 61, 140, 2 }), 0); // the line at y + h + 1.5t
        EXPECT_EQ (probe.maxAlpha ({ 0, 66, 200, 14 }), 0); // and nothing further down
    }

    TEST (Hairline, WholeLogicalPixelsButNeverThinnerThanOnePhysicalPixel)
    {
        struct Case
        {
            float pixelScale;
            float wanted;
            float expected;
        };
        // The rows give pixel scale, wanted width and expected width. At scale 1, 2.7 drops to 2.
        // At scale 2, 0.3 widens to 0.5, one physical pixel, and 1.6 drops to 1. At scale 0.5, 0.2
        // gives 1.
        const Case cases[]{
            { 1.0f, 0.5f, 1.0f },
            { 1.0f, 2.7f, 2.0f },
            { 2.0f, 0.3f, 0.5f },
            { 2.0f, 1.6f, 1.0f },
            { 0.5f, 0.2f, 1.0f },
        };

        for (const auto& c : cases)
        {
            float width = 0.0f;
            vt::test::renderOffscreen (
                4, 4, [&] (juce::Graphics& g)
                { width = vt::hairlineWidth (g, c.wanted); },
                juce::Colours::transparentBlack, c.pixelScale);
            EXPECT_FLOAT_EQ (width, c.expected) << c.wanted << " at " << c.pixelScale;
        }
    }
} // namespace
