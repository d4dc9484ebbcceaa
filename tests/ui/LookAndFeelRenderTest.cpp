/*
 * Pixel tests for vt::LookAndFeel. Each test puts widgets inside a Body that carries the look,
 * then either renders a child through the harness or calls one of the look's draw methods straight
 * into an offscreen image. PixelProbe checks the result. countCopper and samePixels are the shared
 * checks: the first counts accent-coloured pixels in a rectangle, the second asks whether two
 * images match exactly. The focus test alone puts the body in a desktop window and pumps messages
 * until keyboard focus arrives; the other tests draw without a window.
 */
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/ComponentProperties.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    using vt::test::PixelProbe;

    // A light body with the kit's look on it; children added to it draw through that look.
    struct Body : juce::Component
    {
        // Setting the look on the body is enough for children, since JUCE looks up a component's
        // look and colours through its parent chain.
        explicit Body (int width = 200, int height = 80)
        {
            setSize (width, height);
            setLookAndFeel (&look);
        }

        // Runs before the member look is destroyed, so the component stops pointing at it first.
        ~Body() override { setLookAndFeel (nullptr); }

        // Bounds are set before the child becomes visible, and the child is returned so a test can
        // keep using it.
        template <typename Child>
        Child& add (Child& child, juce::Rectangle<int> bounds)
        {
            child.setBounds (bounds);
            addAndMakeVisible (child);
            return child;
        }

        // Only forwards to the harness; the body itself takes no part in the rendering.
        juce::Image renderChild (juce::Component& child) { return vt::test::renderComponent (child); }

        vt::LookAndFeel look{ vt::theme::accent };
    };

    // Copper pixels: the accent's red far above its blue, which no grey of the kit has.
    int countCopper (const PixelProbe& probe, juce::Rectangle<int> area)
    {
        // A pixel counts only when both strict tests pass. For example, alpha 255 with red 200 and
        // blue 80 counts (120 > 60), but a grey with red 150 and blue 140 does not.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = probe.at (x, y);
                count += (c.getAlpha() > 60 && c.getRed() - c.getBlue() > 60) ? 1 : 0;
            }
        return count;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Different bounds return early, so the loop below never reads b outside its size.
        if (a.getBounds() != b.getBounds())
            return false;

        // a is read through a probe and b through getPixelAt; every pixel must be equal.
        const PixelProbe probe (a);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (probe.at (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    TEST (LookAndFeelRender, FocusRingOnTheBodyButNeverInTheDarkStrip)
    {
        AURELLE_REQUIRE_DISPLAY();

        Body body (200, 80);
        juce::Component strip;
        body.add (strip, { 0, 40, 200, 40 });
        // The strip is the dark zone; the light button hangs from the body, the dark one from the
        // strip.
        vt::setOnDark (strip);

        juce::TextButton light ("Hall"), dark ("Hall");
        body.add (light, { 10, 8, 90, 24 });
        strip.addAndMakeVisible (dark);
        // These bounds are relative to the strip, so the dark button sits at y 48 in the body.
        dark.setBounds (10, 8, 90, 24);

        // The window is opened before any focus is grabbed, and the renders taken here are the
        // unfocused baselines.
        const vt::test::ScopedDesktopWindow window (body);
        const auto lightBefore = body.renderChild (light);
        const auto darkBefore = body.renderChild (dark);

        light.grabKeyboardFocus();
        // Focus arrives through the message loop, so the test pumps for up to 10000 until this
        // button itself (not a child) has it, and fails if it never does.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return light.hasKeyboardFocus (false); },
                                                      10000));
        const auto lightFocused = body.renderChild (light);
        // Holds the focused render so it can be dumped if an expectation fails.
        const vt::test::ScopedFailureDump keepLight (lightFocused, "light");

        dark.grabKeyboardFocus();
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return dark.hasKeyboardFocus (false); },
                                                      10000));
        const auto darkFocused = body.renderChild (dark);

        // The ring runs along the top and bottom edge rows of the button.
        const juce::Rectangle<int> edges[]{ { 20, 0, 50, 1 }, { 20, 23, 50, 1 } };
        for (const auto& edge : edges)
        {
            // No copper on either row before focus; more than 40 of the 50 pixels after it.
            EXPECT_EQ (countCopper (PixelProbe (lightBefore), edge), 0);
            EXPECT_GT (countCopper (PixelProbe (lightFocused), edge), 40);
        }

        // On the dark strip focus must not change a single pixel.
        EXPECT_TRUE (samePixels (darkBefore, darkFocused));
    }

    // Each call adds a fresh 60 × 40 button and draws only its text, never highlighted, into a 60
    // × 40 image. The button goes away when the call returns.
    juce::Image renderButton (Body& body, const juce::String& text, bool down = false)
    {
        juce::TextButton button (text);
        body.add (button, { 0, 0, 60, 40 });
        return vt::test::renderOffscreen (60, 40, [&] (juce::Graphics& g)
                                          { body.look.drawButtonText (g, button, false, down); });
    }

    TEST (LookAndFeelRender, ALoneAngleBracketBecomesAChevronAndTwoStayText)
    {
        Body body;

        // s = 0.16 × 40 = 6.4 around the centre (30, 20): "<" has its tip at x 26.8, ">" at 33.2.
        const PixelProbe left (renderButton (body, "<"));
        const PixelProbe right (renderButton (body, ">"));
        const vt::test::ScopedFailureDump keep (left.getImage(), "left");

        // The 2 × 2 probes cover x 26–27 and 32–33 on rows 19–20: strong on the tip's side, faint
        // on the other.
        EXPECT_GT (left.maxAlpha ({ 26, 19, 2, 2 }), 200);
        EXPECT_LT (left.maxAlpha ({ 32, 19, 2, 2 }), 60);
        EXPECT_GT (right.maxAlpha ({ 32, 19, 2, 2 }), 200);
        EXPECT_LT (right.maxAlpha ({ 26, 19, 2, 2 }), 60);

        // Nothing outside the chevron's little box: no glyph was drawn.
        EXPECT_EQ (left.maxAlpha ({ 0, 0, 24, 40 }), 0);
        EXPECT_EQ (left.maxAlpha ({ 36, 0, 24, 40 }), 0);

        // A single bracket with a leading or trailing space gives the same pixels, so surrounding
        // spaces do not stop the chevron.
        EXPECT_TRUE (samePixels (left.getImage(), renderButton (body, "< ")));
        EXPECT_TRUE (samePixels (left.getImage(), renderButton (body, " <")));

        // While down the chevron drops by one pixel.
        const PixelProbe pressed (renderButton (body, "<", true));
        // The strong probe moves from row 19 to row 20.
        EXPECT_GT (pressed.maxAlpha ({ 26, 20, 2, 2 }), 200);
        EXPECT_FALSE (samePixels (left.getImage(), pressed.getImage()));

        // A doubled bracket is drawn differently, and more than 10 pixels are not transparent.
        const auto twice = renderButton (body, "<<");
        EXPECT_FALSE (samePixels (left.getImage(), twice));
        EXPECT_GT (PixelProbe (twice).countDifferent ({ 0, 0, 60, 40 }, juce::Colours::transparentBlack), 10);
    }

    TEST (LookAndFeelRender, ComboBoxArrowNeedsTwoPointFourTimesItsHeight)
    {
        Body body (400, 80);

        // The arrow's stroke sits around x = W − a − 6 with a = 9 for a 30-high box.
        const auto arrowPixels = [&] (int width)
        {
            juce::ComboBox box;
            body.add (box, { 0, 0, width, 30 });
            const auto image = vt::test::renderOffscreen (width, 30, [&] (juce::Graphics& g)
                                                          { body.look.drawComboBox (g, width, 30, false, 0, 0, width, 30, box); });
            // For width 72, ax = 57, so the probe covers x 52–62 on rows 10–19 and counts pixels
            // brighter than 140.
            const auto ax = width - 9 - 6;
            return PixelProbe (image).countBrighterThan ({ ax - 5, 10, 11, 10 }, 140);
        };

        // 2.4 × 30 = 72, so at 69 the arrow is left out entirely.
        EXPECT_EQ (arrowPixels (69), 0); // 2.3 × 30
        EXPECT_GT (arrowPixels (72), 5); // 2.4 × 30
        EXPECT_GT (arrowPixels (120), 5);
    }

    // The text colour alone, at a size that leaves solid pixels inside every stem.
    struct LargeTextLook : vt::LookAndFeel
    {
        // Same accent as the kit's look; only the button font changes, to 60-point bold.
        LargeTextLook() :
            vt::LookAndFeel (vt::theme::accent) {}
        juce::Font getTextButtonFont (juce::TextButton&, int) override { return juce::Font (60.0f, juce::Font::bold); }
    };

    TEST (LookAndFeelRender, ToggledTextIsDarkOnTheBodyAndMutedWhenDisabled)
    {
        // A plain component instead of Body, so the look is removed by hand at the end.
        LargeTextLook look;
        juce::Component body;
        body.setLookAndFeel (&look);
        body.setSize (200, 80);
        juce::TextButton button ("HH");
        button.setToggleState (true, juce::dontSendNotification);
        button.setBounds (0, 0, 200, 80);
        body.addAndMakeVisible (button);

        // Redraws the text on each call, so state changed between calls shows in the next render.
        const auto render = [&]
        {
            return PixelProbe (vt::test::renderOffscreen (200, 80, [&] (juce::Graphics& g)
                                                          { look.drawButtonText (g, button, false, false); }));
        };

        // 200 × 80 minus the pixels that differ is the number that match. The first check wants
        // some pixels not in the dark colour; the second wants more than 100 exactly in it.
        EXPECT_GT (render().countDifferent ({ 0, 0, 200, 80 }, juce::Colour (0xff1c130cu), 0), 0);
        EXPECT_GT (200 * 80 - render().countDifferent ({ 0, 0, 200, 80 }, juce::Colour (0xff1c130cu), 0), 100);

        // A disabled toggled button on the body must show more than 100 pixels in the muted
        // colour.
        button.setEnabled (false);
        EXPECT_GT (200 * 80 - render().countDifferent ({ 0, 0, 200, 80 }, juce::Colour (0xffa09689u), 0), 100);

        // On dark a disabled toggled text is the light text at half alpha.
        vt::setOnDark (body);
        EXPECT_GT (200 * 80 - render().countDifferent ({ 0, 0, 200, 80 }, vt::theme::textStrong.withAlpha ((juce::uint8) 128), 3), 100);
        body.setLookAndFeel (nullptr);
    }

    // A label in the dark strip that names no colour of its own (the random bar's amount
    // read-out) is drawn in the strong text colour, at half alpha when disabled; a label with its
    // own colour keeps it, and off the strip the look's label colour applies.
    TEST (LookAndFeelRender, ALabelOnDarkWithoutItsOwnColourIsStrongTextAtHalfAlphaWhenDisabled)
    {
        // own is empty when the label names no colour of its own; expected is the colour of the
        // most opaque pixel.
        struct Case
        {
            const char* what;
            bool onDark, enabled;
            std::optional<juce::Colour> own;
            juce::Colour expected;
        };
        const Case cases[]{
            { "on dark", true, true, {}, vt::theme::textStrong },
            { "on dark, disabled", true, false, {}, vt::theme::textStrong.withAlpha ((juce::uint8) 128) },
            { "on dark with its own colour", true, true, vt::theme::lavender, vt::theme::lavender },
            { "on the body", false, true, {}, vt::theme::text },
        };

        for (const auto& c : cases)
        {
            // Each case gets a fresh body, with a strip covering all of it.
            Body body (200, 60);
            juce::Component strip;
            body.add (strip, { 0, 0, 200, 60 });
            if (c.onDark)
                vt::setOnDark (strip);

            juce::Label label ({}, "30 %");
            label.setFont (juce::Font (40.0f)); // strokes that cover whole pixels
            label.setJustificationType (juce::Justification::centred);
            if (c.own.has_value())
                label.setColour (juce::Label::textColourId, *c.own);
            strip.addAndMakeVisible (label);
            label.setBounds (0, 0, 200, 60);
            // Enabled state is set last, after the label has its bounds.
            label.setEnabled (c.enabled);

            const auto image = vt::test::renderOffscreen (200, 60, [&] (juce::Graphics& g)
                                                          { body.look.drawLabel (g, label); });
            const vt::test::ScopedFailureDump keep (image, c.what);

            // Starts as a default Colour with alpha 0, so any visible pixel replaces it. The
            // strict > keeps the first of equally opaque pixels.
            juce::Colour shown;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() > shown.getAlpha())
                        shown = image.getPixelAt (x, y);

            // Alpha may differ by 1 and each colour channel by 3.
            EXPECT_NEAR (shown.getAlpha(), c.expected.getAlpha(), 1) << c.what << " " << shown.toString();
            EXPECT_NEAR (shown.getRed(), c.expected.getRed(), 3) << c.what << " " << shown.toString();
            EXPECT_NEAR (shown.getGreen(), c.expected.getGreen(), 3) << c.what << " " << shown.toString();
            EXPECT_NEAR (shown.getBlue(), c.expected.getBlue(), 3) << c.what << " " << shown.toString();
        }
    }

    // Draws only the background, at the button's size, using the button's own colour as found
    // through its parent's look.
    juce::Image renderBackground (Body& body, juce::TextButton& button, bool highlighted, bool down)
    {
        return vt::test::renderOffscreen (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
                                          { body.look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down); });
    }

    TEST (LookAndFeelRender, ASegmentKeepsItsLookWhilePressedALoneButtonSinks)
    {
        Body body;
        juce::TextButton segment ("Hall"), lone ("Hall");
        body.add (segment, { 0, 0, 60, 24 });
        body.add (lone, { 0, 30, 60, 24 });
        // Connected on both sides, so this button is a middle segment.
        segment.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

        // For a segment, pressed and unpressed backgrounds are identical.
        EXPECT_TRUE (samePixels (renderBackground (body, segment, false, false), renderBackground (body, segment, false, true)));

        const auto raised = renderBackground (body, lone, false, false);
        const auto sunken = renderBackground (body, lone, false, true);
        const vt::test::ScopedFailureDump keep (sunken, "sunken");

        // Raised: a lighter top than bottom; sunken: a dark shade at the top.
        const PixelProbe up (raised), downProbe (sunken);
        // Rows 3–5 against rows 17–19 of the 24-high image, over x 20–39.
        EXPECT_GT (up.average ({ 20, 3, 20, 3 }).getBrightness(), up.average ({ 20, 17, 20, 3 }).getBrightness());
        EXPECT_LT (downProbe.average ({ 20, 2, 20, 2 }).getBrightness(), downProbe.average ({ 20, 15, 20, 3 }).getBrightness());
        EXPECT_FALSE (samePixels (raised, sunken));

        // A segment's corners meet its neighbours square; a lone button is a pill.
        EXPECT_GT (PixelProbe (renderBackground (body, segment, false, false)).at (0, 0).getAlpha(), 200);
        // The lone button's corner pixel is fully transparent.
        EXPECT_EQ (up.at (0, 0).getAlpha(), 0);
    }

    TEST (LookAndFeelRender, LinearTrackFillsFromZeroWhenBipolarAndFromTheStartOtherwise)
    {
        Body body (220, 40);

        // Copper in the track left and right of x = 60, with the thumb at 110 (it covers
        // 105.5 .. 114.5) on a 200-pixel track starting at x = 10.
        const auto filled = [&] (double minimum, double maximum, juce::var bipolar)
        {
            juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
            body.add (slider, { 0, 0, 220, 40 });
            slider.setRange (minimum, maximum);
            if (!bipolar.isVoid())
                slider.getProperties().set ("bipolar", bipolar);

            const PixelProbe probe (vt::test::renderOffscreen (220, 40, [&] (juce::Graphics& g)
                                                               { body.look.drawLinearSlider (g, 10, 0, 200, 40, 110.0f, 0.0f, 0.0f, slider.getSliderStyle(), slider); }));
            // The full areas hold 46 × 4 = 184 and 42 × 4 = 168 pixels. For -1..3, zero lies a
            // quarter along, at 10 + 0.25 × 200 = 60.
            return std::pair{ countCopper (probe, { 12, 18, 46, 4 }), countCopper (probe, { 62, 18, 42, 4 }) };
        };

        using Fill = std::pair<int, int>;
        // For -1..1 zero is at 110, the thumb itself, so no fill shows on either side.
        EXPECT_EQ (filled (-1.0, 1.0, {}), Fill (0, 0)); // zero in the middle, value at zero: nothing
        EXPECT_EQ (filled (-1.0, 3.0, {}), Fill (0, 42 * 4)); // zero a quarter along: filled from x 60
        EXPECT_EQ (filled (0.0, 1.0, {}), Fill (46 * 4, 42 * 4)); // unipolar: from the left end
        // An explicit false turns off the fill from zero even though the range spans it.
        EXPECT_EQ (filled (-1.0, 1.0, false), Fill (46 * 4, 42 * 4));
    }

    TEST (LookAndFeelRender, RotarySliderDrawsTheKnobWhereItsRoleSays)
    {
        Body body (100, 60);

        // A void role leaves vtKnobRole unset. The knob is drawn at position 0.3 on an arc from
        // 1.2π to 2.8π.
        const auto render = [&] (juce::var role)
        {
            juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            body.add (slider, { 0, 0, 100, 60 });
            if (!role.isVoid())
                slider.getProperties().set ("vtKnobRole", role);

            return PixelProbe (vt::test::renderOffscreen (100, 60, [&] (juce::Graphics& g)
                                                          { body.look.drawRotarySlider (g, 0, 0, 100, 60, 0.3f, 1.2f * juce::MathConstants<float>::pi,
                                                                                        2.8f * juce::MathConstants<float>::pi, slider); }));
        };

        const auto plain = render ({});
        const vt::test::ScopedFailureDump keep (plain.getImage(), "plain");

        // Without a role the knob keeps to the centred 60-pixel square.
        EXPECT_GT (plain.maxAlpha ({ 30, 10, 40, 40 }), 200);
        // The centred square covers x 20–79, so strips 0–17 and 82–99 stay empty.
        EXPECT_EQ (plain.maxAlpha ({ 0, 0, 18, 60 }), 0);
        EXPECT_EQ (plain.maxAlpha ({ 82, 0, 18, 60 }), 0);
        // Roles 3 and -1 draw exactly like no role, as getKnobPlacement falls back for them.
        EXPECT_TRUE (samePixels (plain.getImage(), render (3).getImage()));
        EXPECT_TRUE (samePixels (plain.getImage(), render (-1).getImage()));

        // With a role the painter gets the whole cell and the role's size class.
        EXPECT_FALSE (samePixels (plain.getImage(), render (1).getImage()));
    }

    TEST (LookAndFeelRender, CornerResizerLeavesTheGripToTheHelpBar)
    {
        Body body (100, 100);
        juce::ResizableCornerComponent corner (&body, nullptr);
        body.add (corner, { 84, 84, 16, 16 });

        const PixelProbe probe (vt::test::renderComponent (corner));
        // Every pixel of the 16 × 16 corner is fully transparent.
        EXPECT_EQ (probe.maxAlpha ({ 0, 0, 16, 16 }), 0);
    }
}
