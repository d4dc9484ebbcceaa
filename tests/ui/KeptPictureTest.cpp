// A kept picture and a keyed component image against the direct painting they stand for: the
// same pixels within the rounding of one more composite, a repeated paint identical and without
// drawing again, and a new drawing whenever what is drawn or where it lands changes.

#include "tests/ui/RenderHarness.h"
#include "ui/KeptPicture.h"
#include "ui/KeyedComponentImage.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Drawing into a transparent picture and compositing it is one more rounding of 8-bit
    // premultiplied pixels than drawing straight onto the panel: a level or two.
    constexpr int maxChannelDifference = 2;

    // Returns the largest difference in any of the four channels over all pixels. Different sizes
    // give 256, more than any channel can differ, so a size mismatch always fails the tolerance
    // checks.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return 256;

        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                                      p.getAlpha() - q.getAlpha() })
                    largest = juce::jmax (largest, std::abs (d));
            }

        return largest;
    }

    // A translucent rounded outline, a gradient and a caption, the kinds of drawing kept this way.
    void paintSample (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text)
    {
        g.setGradientFill (juce::ColourGradient::vertical (vt::theme::black.withAlpha (0.2f), area.getY(),
                                                           vt::theme::accent.withAlpha (0.6f), area.getBottom()));
        g.fillRoundedRectangle (area.reduced (2.0f), 6.0f);
        g.setColour (vt::theme::textStrong.withAlpha (0.35f));
        g.drawRoundedRectangle (area.reduced (2.5f), 6.0f, 1.0f);
        g.setColour (vt::theme::text);
        g.setFont (juce::Font (12.0f));
        g.drawText (text, area, juce::Justification::centred, false);
    }

    struct Placement
    {
        float pixelScale;
        juce::Rectangle<float> area;
    };

    // Renders 120 by 50 on the surface colour at the placement's pixel scale, the canvas every
    // comparison here shares.
    juce::Image render (const Placement& p, const std::function<void (juce::Graphics&)>& paint)
    {
        return vt::test::renderOffscreen (120, 50, paint, vt::theme::surface, p.pixelScale);
    }

    TEST (KeptPicture, givesTheDirectPaintingsPixelsAndARepeatedPaintIsIdenticalWithoutDrawingAgain)
    {
        // The placements are whole-pixel, fractional, doubled with a quarter-pixel offset, and
        // one-and-a-half scale, so the picture is tested against several alignments to device
        // pixels.
        for (const Placement p : { Placement{ 1.0f, { 10.0f, 8.0f, 90.0f, 30.0f } }, Placement{ 1.0f, { 10.3f, 8.6f, 90.0f, 30.0f } },
                                   Placement{ 2.0f, { 10.25f, 8.0f, 90.0f, 30.0f } }, Placement{ 1.5f, { 11.0f, 7.5f, 80.5f, 31.0f } } })
        {
            SCOPED_TRACE (juce::String (p.pixelScale) + " at " + p.area.toString());
            vt::KeptPicture kept;
            vt::KnobPictureKey key;
            // Any fixed key value will do; what matters is that it stays the same between the two
            // paints.
            key.add (1u);
            const auto direct = render (p, [&] (juce::Graphics& g)
                                        { paintSample (g, p.area, "Diffusion"); });
            // Each call paints through the same kept picture and key, so the second call can reuse
            // what the first drew.
            const auto through = [&]
            {
                return render (p, [&] (juce::Graphics& g)
                               { kept.paint (g, p.area, key, [&] (juce::Graphics& picture)
                                             { paintSample (picture, p.area, "Diffusion"); }); });
            };

            const auto first = through();
            const vt::test::ScopedFailureDump dump (first, "kept");
            EXPECT_LE (largestDifference (first, direct), maxChannelDifference);
            EXPECT_EQ (kept.getRenderCount(), 1);

            const auto second = through();
            // Zero tolerance: a reused picture must composite to exactly the first result.
            EXPECT_EQ (largestDifference (second, first), 0);
            EXPECT_EQ (kept.getRenderCount(), 1) << "an unchanged paint only composites";
        }
    }

    TEST (KeptPicture, drawsAgainWhenTheKeyThePlaceWithinAPixelOrThePixelScaleChanges)
    {
        vt::KeptPicture kept;
        juce::String text = "Decay";
        vt::KnobPictureKey key;
        vt::addTextToKey (key, text);
        juce::Rectangle<float> area (10.0f, 8.0f, 90.0f, 30.0f);
        float pixelScale = 1.0f;

        const auto paint = [&]
        {
            return render ({ pixelScale, area }, [&] (juce::Graphics& g)
                           { kept.paint (g, area, key, [&] (juce::Graphics& picture)
                                         { paintSample (picture, area, text); }); });
        };
        const auto direct = [&]
        { return render ({ pixelScale, area }, [&] (juce::Graphics& g)
                         { paintSample (g, area, text); }); };

        paint();
        ASSERT_EQ (kept.getRenderCount(), 1);

        const std::function<void()> changes[] = {
            [&]
            {
                text = "Pre-delay";
                // Cleared before the new text is added, so the key holds only the current caption.
                key = {};
                vt::addTextToKey (key, text);
            },
            [&]
            { area = area.translated (0.5f, 0.0f); },
            [&]
            { area = area.translated (4.0f, 2.0f); }, // whole even pixels: the same picture lands elsewhere
            [&]
            { pixelScale = 2.0f; },
        };
        // The text change draws (2), the half-pixel move draws (3), the whole-pixel move reuses
        // the picture (3), and the pixel-scale change draws (4).
        const int expectedRenders[] = { 2, 3, 3, 4 };

        for (size_t i = 0; i < std::size (changes); ++i)
        {
            SCOPED_TRACE ((int) i);
            changes[i]();
            const auto image = paint();
            EXPECT_EQ (kept.getRenderCount(), expectedRenders[i]);
            // Whether drawn again or reused, each result must still match direct painting of the
            // new state.
            EXPECT_LE (largestDifference (image, direct()), maxChannelDifference);
        }
    }

    TEST (KeyedComponentImage, followsEveryStateOfATextButtonAndDrawsOnlyWhenOneChanges)
    {
        juce::TextButton button ("Freeze");
        button.setClickingTogglesState (true);
        button.setBounds (0, 0, 104, 24);
        // Kept outside the parent; it serves only as the direct-painting reference for the keyed
        // button.
        juce::TextButton plain ("Freeze");
        plain.setClickingTogglesState (true);
        plain.setBounds (button.getBounds());

        juce::Component parent;
        parent.setSize (120, 40);
        parent.addAndMakeVisible (button);
        // The keyed image is expected to draw again only when the key built from the button's
        // state changes, so the render count tracks state changes, not paints.
        auto& keyed = vt::KeyedComponentImage::attachTo (button, [&button] (vt::KnobPictureKey& key)
                                                         { vt::addTextButtonState (key, button); });

        const auto renderBoth = [&]
        {
            const auto viaKeyed = vt::test::renderOffscreen (
                104, 24, [&] (juce::Graphics& g)
                { button.getCachedComponentImage()->paint (g); },
                vt::theme::surface);
            const auto viaVectors = vt::test::renderOffscreen (
                104, 24, [&] (juce::Graphics& g)
                { plain.paintEntireComponent (g, false); },
                vt::theme::surface);
            return std::make_pair (viaKeyed, viaVectors);
        };

        auto [first, firstDirect] = renderBoth();
        EXPECT_LE (largestDifference (first, firstDirect), maxChannelDifference);
        EXPECT_EQ (keyed.getRenderCount(), 1);

        button.repaint(); // what the editor's tick does
        EXPECT_EQ (largestDifference (renderBoth().first, first), 0);
        EXPECT_EQ (keyed.getRenderCount(), 1) << "a repaint request alone draws nothing again";

        // Toggle, text, hover, enabled, colour and size: each should change the key.
        const std::function<void (juce::TextButton&)> changes[] = {
            [] (juce::TextButton& b)
            { b.setToggleState (true, juce::dontSendNotification); },
            [] (juce::TextButton& b)
            { b.setButtonText ("Frozen"); },
            [] (juce::TextButton& b)
            { b.setState (juce::Button::buttonOver); },
            [] (juce::TextButton& b)
            { b.setEnabled (false); },
            [] (juce::TextButton& b)
            { b.setColour (juce::TextButton::buttonOnColourId, vt::theme::accent); },
            [] (juce::TextButton& b)
            { b.setSize (96, 24); },
        };

        for (size_t i = 0; i < std::size (changes); ++i)
        {
            SCOPED_TRACE ((int) i);
            // Applied to both buttons so the reference keeps matching; each change draws exactly
            // once more, hence i + 2.
            changes[i](button);
            changes[i](plain);
            const auto [image, direct] = renderBoth();
            const vt::test::ScopedFailureDump dump (image, "keyed");
            EXPECT_EQ (keyed.getRenderCount(), (int) i + 2);
            EXPECT_LE (largestDifference (image, direct), maxChannelDifference);
        }
    }
} // namespace
