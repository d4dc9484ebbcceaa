/*
 * Tests how IconButton draws its glyphs, using images rendered offscreen. The Placed helper puts a
 * button in a parent that is either marked dark or left light, then paints it with chosen hover
 * and press flags. Pixel helpers compare whole images, find an alpha-weighted vertical centre, or
 * sum ink inside a region. The checks cover when the round pill behind the glyph appears, that
 * each glyph kind looks different, the glyph colour per background and state, the pressed offset,
 * which way arrows and chevrons point, and centring in a non-square button.
 */
#include "tests/ui/RenderHarness.h"
#include "ui/ComponentProperties.h"
#include "ui/IconButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    using vt::IconButton;
    using vt::test::PixelProbe;

    // A button inside a parent that marks the background as dark or leaves it light.
    struct Placed
    {
        // The button fills its parent, so the rendered image covers the whole parent; darkness is
        // set on the parent, so the button has to read it from an ancestor.
        Placed (int icon, int width, int height, bool dark) :
            button ("icon", icon)
        {
            parent.setSize (width, height);
            button.setBounds (0, 0, width, height);
            parent.addAndMakeVisible (button);

            if (dark)
                vt::setOnDark (parent);
        }

        juce::Image render (bool highlighted = false, bool down = false)
        {
            // paintButton is called directly with the flags, so hover and press states are drawn
            // without any mouse or window.
            return vt::test::renderOffscreen (button.getWidth(), button.getHeight(),
                                              [&] (juce::Graphics& g)
                                              { button.paintButton (g, highlighted, down); });
        }

        juce::Component parent;
        IconButton button;
    };

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Images with different bounds never count as equal, which also keeps the pixel loop from
        // reading outside the smaller one.
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    TEST (IconButton, TakesItsNameAndShowsNoText)
    {
        const IconButton button ("undo", IconButton::undo);
        EXPECT_EQ (button.getName(), "undo");
        EXPECT_TRUE (button.getButtonText().isEmpty());
        EXPECT_EQ (button.getIcon(), IconButton::undo);
    }

    TEST (IconButton, PillOnlyAboveTwentyPointFiveUnitsOnALightBackground)
    {
        struct Case
        {
            const char* what;
            int size;
            bool dark;
            juce::var pillProperty;
            bool pill;
        };

        // Sizes on either side of 20.5 on light, one dark case, and the vtIconPill property
        // forcing the pill off or on; an empty var leaves the property unset.
        const Case cases[]{
            { "22 on light", 22, false, {}, true },
            { "21 on light", 21, false, {}, true },
            { "20 on light", 20, false, {}, false },
            { "22 on dark", 22, true, {}, false },
            { "22 with the pill switched off", 22, false, false, false },
            { "22 with the pill asked for", 22, false, true, true },
        };

        for (const auto& c : cases)
        {
            Placed placed (IconButton::save, c.size, c.size, c.dark);
            // The property is set only when given, so rows with a void var test the default rule.
            if (!c.pillProperty.isVoid())
                placed.button.getProperties().set ("vtIconPill", c.pillProperty);

            // The pill's ring and shadow show in the top rows above the glyph box, at the centre.
            const PixelProbe probe (placed.render());
            const vt::test::ScopedFailureDump keep (probe.getImage(), c.what);
            // A 2×3 area at the top centre: for size 22 that is x 10 to 11, rows 0 to 2.
            const auto ringAlpha = probe.maxAlpha ({ c.size / 2 - 1, 0, 2, 3 });

            if (c.pill)
                EXPECT_GT (ringAlpha, 150) << c.what;
            else
                EXPECT_EQ (ringAlpha, 0) << c.what;
        }
    }

    TEST (IconButton, ThirteenGlyphsAreDrawnAndAllDiffer)
    {
        for (const auto size : { 20, 22 })
        {
            std::vector<juce::Image> glyphs;
            // Kind 13 lies outside the glyph table and draws only the pill, so this is the image
            // every glyph must differ from; at size 20 it is blank.
            const auto pillOnly = Placed (13, size, size, false).render();

            // Every kind from undo through close inclusive.
            for (int icon = IconButton::undo; icon <= IconButton::close; ++icon)
            {
                Placed placed (icon, size, size, false);
                glyphs.push_back (placed.render());
                const PixelProbe probe (glyphs.back());
                const vt::test::ScopedFailureDump keep (glyphs.back(), juce::String (icon) + "-" + juce::String (size));

                // The glyph box is the middle 56 % of the button.
                EXPECT_GT (probe.countBrighterThan ({ 4, 4, size - 8, size - 8 }, 100), 6) << icon << " at " << size;
                // Each glyph must change the picture compared with the pill alone.
                EXPECT_FALSE (samePixels (glyphs.back(), pillOnly)) << icon << " at " << size;
            }

            // Every pair is compared once at each size, so any two kinds drawn alike fail here.
            for (size_t a = 0; a < glyphs.size(); ++a)
                for (size_t b = a + 1; b < glyphs.size(); ++b)
                    EXPECT_FALSE (samePixels (glyphs[a], glyphs[b])) << a << " and " << b << " at " << size;
        }
    }

    TEST (IconButton, KindsOutsideTheTableDrawOnlyThePill)
    {
        for (const auto icon : { -1, 13, 99 })
        {
            // At size 20 no pill is drawn, so an unknown kind leaves every pixel transparent.
            EXPECT_EQ (PixelProbe (Placed (icon, 20, 20, false).render()).maxAlpha ({ 0, 0, 20, 20 }), 0) << icon;

            const PixelProbe withPill (Placed (icon, 22, 22, false).render());
            // At size 22 the pill's ring shows at the top centre, x 10 to 11, as in the pill test.
            EXPECT_GT (withPill.maxAlpha ({ 10, 0, 2, 3 }), 150) << icon;
            // The whole image must equal kind 13's, so unknown kinds, whether negative or large,
            // add nothing beyond the pill.
            EXPECT_TRUE (samePixels (withPill.getImage(), Placed (13, 22, 22, false).render())) << icon;
        }
    }

    TEST (IconButton, GlyphColourFollowsBackgroundEnablementAndLight)
    {
        struct Case
        {
            const char* what;
            bool dark, enabled, toggled, highlighted;
            juce::uint32 colour;
        };

        // Expected glyph colours are given as ARGB; the toggled and highlighted flags brighten the
        // glyph only while the button is enabled.
        const Case cases[]{
            { "dark at rest", true, true, false, false, 0xfff3e7d8 },
            { "dark hovered", true, true, false, true, 0xffffffff },
            { "dark toggled", true, true, true, false, 0xffffffff },
            { "dark disabled", true, false, false, false, 0x66a29684 }, // alpha byte 102
            { "dark disabled beats lit", true, false, true, true, 0x66a29684 },
            { "light at rest", false, true, false, false, 0xffd0bfa6 },
            { "light hovered", false, true, false, true, 0xfff3e7d8 },
            { "light disabled", false, false, false, false, 0x806d665e }, // alpha byte 128
        };

        for (const auto& c : cases)
        {
            Placed placed (IconButton::undo, 80, 80, c.dark);
            // The pill is switched off so that the most opaque pixel belongs to the glyph rather
            // than the pill.
            placed.button.getProperties().set ("vtIconPill", false);
            placed.button.setToggleState (c.toggled, juce::dontSendNotification);
            placed.parent.setEnabled (c.enabled); // an ancestor's state counts

            const auto glyph = placed.render (c.highlighted, false);
            const auto colour = PixelProbe (glyph).mostOpaque (glyph.getBounds());
            const juce::Colour expected (c.colour);
            EXPECT_NEAR (colour.getAlpha(), expected.getAlpha(), 1) << c.what;
            EXPECT_NEAR (colour.getRed(), expected.getRed(), 2) << c.what;
            EXPECT_NEAR (colour.getGreen(), expected.getGreen(), 2) << c.what;
            EXPECT_NEAR (colour.getBlue(), expected.getBlue(), 2) << c.what;
        }
    }

    // Returns the alpha-weighted mean of pixel-centre rows, or 0 for a fully transparent image
    // instead of dividing by zero.
    float glyphCentreY (const juce::Image& image)
    {
        double sum = 0.0, weight = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto alpha = image.getPixelAt (x, y).getAlpha();
                sum += alpha * (y + 0.5);
                weight += alpha;
            }
        return weight > 0.0 ? (float) (sum / weight) : 0.0f;
    }

    TEST (IconButton, PressedGlyphSitsHalfAUnitLowerOnADarkerPill)
    {
        Placed dark (IconButton::plus, 40, 40, true);
        // On dark the 40-unit button has no pill, so the centre moves only with the glyph;
        // pressing must lower it by 0.5 ± 0.05.
        EXPECT_NEAR (glyphCentreY (dark.render (false, true)) - glyphCentreY (dark.render (false, false)), 0.5f, 0.05f);

        // The pill's top, between its ring and the glyph box.
        Placed light (IconButton::plus, 40, 40, false);
        const PixelProbe up (light.render (false, false)), down (light.render (false, true));
        // The 4×2 sample at x 18 to 21, rows 6 to 7, must be darker when pressed than at rest.
        EXPECT_LT (down.average ({ 18, 6, 4, 2 }).getBrightness(), up.average ({ 18, 6, 4, 2 }).getBrightness());
    }

    // Where the ink of a glyph lies: its amount and mean position in an area.
    struct Ink
    {
        double amount = 0.0;
        juce::Point<double> centre;
    };

    // Sums alpha, scaled to 0 to 1, over the pixels whose centres satisfy inside, and averages
    // those centres weighted by it; with no ink the centre stays at the origin.
    Ink inkIn (const juce::Image& image, const std::function<bool (double x, double y)>& inside)
    {
        Ink ink;
        juce::Point<double> sum;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (inside (x + 0.5, y + 0.5))
                {
                    const auto alpha = image.getPixelAt (x, y).getAlpha() / 255.0;
                    ink.amount += alpha;
                    sum += juce::Point<double> (x + 0.5, y + 0.5) * alpha;
                }

        if (ink.amount > 0.0)
            ink.centre = sum / ink.amount;

        return ink;
    }

    TEST (IconButton, ArrowHeadsAndChevronTipsSitWhereTheyPoint)
    {
        // An 80-unit button on dark (no pill): the glyph box is 44.8 wide around (40, 40).
        constexpr double centre = 40.0, r = 0.5 * 0.56 * 80.0;

        // Undo's head hangs from the arc's left end, redo's from its right end: below the
        // arc's centre line, 0.15r under the box's centre, the head's side holds most of the ink.
        for (const auto& arrow : { std::pair{ IconButton::undo, -1.0 }, std::pair{ IconButton::redo, 1.0 } })
        {
            // Named copies: lambdas cannot capture structured bindings before C++20.
            const auto icon = arrow.first;
            const auto headSide = arrow.second;
            const auto image = Placed (icon, 80, 80, true).render();
            const vt::test::ScopedFailureDump keep (image, juce::String (icon));
            // For 80 units r is 22.4, so the line sits at 40 + 3.36 = 43.36 and only ink below it
            // is counted.
            const auto arcCentreY = centre + 0.15 * r;
            // headSide picks the half: −1 for undo keeps x < 40, and +1 for redo keeps x > 40.
            const auto headHalf = inkIn (image, [&] (double x, double y)
                                         { return y > arcCentreY && (x - centre) * headSide > 0.0; });
            const auto otherHalf = inkIn (image, [&] (double x, double y)
                                          { return y > arcCentreY && (x - centre) * headSide < 0.0; });
            // The head's half must hold more than 1.5 times the ink of the other half below the
            // same line.
            EXPECT_GT (headHalf.amount, 1.5 * otherHalf.amount) << icon;
        }

        // A chevron's tip is the middle of its stroke: the ink across the middle lies further
        // towards where it points than the ink of its two arms.
        struct Chevron
        {
            int icon;
            juce::Point<double> points;
        };
        // Each chevron's unit direction is in image coordinates, where y grows downward, so up is
        // (0, −1).
        const Chevron chevrons[]{ { IconButton::chevronUp, { 0.0, -1.0 } },
                                  { IconButton::chevronDown, { 0.0, 1.0 } },
                                  { IconButton::chevronLeft, { -1.0, 0.0 } },
                                  { IconButton::chevronRight, { 1.0, 0.0 } } };

        for (const auto& c : chevrons)
        {
            const auto image = Placed (c.icon, 80, 80, true).render();
            const vt::test::ScopedFailureDump keep (image, juce::String (c.icon));
            // across is points turned a quarter turn: up (0, −1) gives (−1, 0), so offsetAcross
            // becomes the horizontal distance from the centre.
            const juce::Point<double> across (c.points.y, -c.points.x);
            const auto offsetAcross = [&] (double x, double y)
            { return std::abs ((x - centre) * across.x + (y - centre) * across.y); };
            // along projects a point onto the pointing direction and is positive ahead of the
            // centre.
            const auto along = [&] (juce::Point<double> p)
            { return (p.x - centre) * c.points.x + (p.y - centre) * c.points.y; };

            // The tip band lies under 0.1r = 2.24 units from the axis and the arms beyond 0.3r =
            // 6.72, leaving a gap between the two regions.
            const auto tip = inkIn (image, [&] (double x, double y)
                                    { return offsetAcross (x, y) < 0.1 * r; });
            const auto arms = inkIn (image, [&] (double x, double y)
                                     { return offsetAcross (x, y) > 0.3 * r; });
            ASSERT_GT (tip.amount, 0.0) << c.icon;
            // Both regions must hold ink before their centres mean anything.
            ASSERT_GT (arms.amount, 0.0) << c.icon;
            // The tip lies 0.21r ahead of the centre and the arms' ends 0.21r behind it.
            EXPECT_GT (along (tip.centre), along (arms.centre) + 0.2 * r) << c.icon;
        }
    }

    TEST (IconButton, ANonSquareButtonDrawsInItsCentredSquare)
    {
        const auto wide = Placed (IconButton::dice, 60, 20, true).render();
        const auto square = Placed (IconButton::dice, 20, 20, true).render();
        const PixelProbe probe (wide);

        // A 60×20 button on dark leaves its left and right 20 columns empty.
        EXPECT_EQ (probe.maxAlpha ({ 0, 0, 20, 20 }), 0);
        EXPECT_EQ (probe.maxAlpha ({ 40, 0, 20, 20 }), 0);
        // The middle 20 columns must match a 20×20 button pixel for pixel; the clipped area is
        // copied to a standalone image before the comparison.
        EXPECT_TRUE (samePixels (wide.getClippedImage ({ 20, 0, 20, 20 }).createCopy(), square));
    }
}
