/*
 * Paints labels and combo boxes. drawLabel handles two cases itself: a slider's value read-out,
 * drawn in the monospaced face, and a label on the dark strip without its own text colour. Every
 * other label goes to the base class. drawComboBox and positionComboBoxText both call
 * hasArrowRoom, so the arrow is drawn exactly when the label has been narrowed to leave room for
 * it.
 */
#include "ui/LookAndFeel.h"

#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/Theme.h"

namespace vt
{
    namespace
    {
        // Below this width-to-height ratio a combo box has no room for its arrow.
        constexpr float arrowRatio = 2.4f;

        // Example: a 24 px tall box needs at least 57.6 px of width for the arrow.
        bool hasArrowRoom (float width, float height)
        {
            return width >= arrowRatio * height;
        }
    } // namespace

    void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
    {
        const auto editing = label.isBeingEdited();
        const auto disabledFactor = label.isEnabled() ? 1.0f : 0.5f;
        // Text is laid out inside the label's bounds minus its border.
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        if (dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr && !editing)
        {
            // A slider's read-out: numbers in the monospaced face so that digits do not dance.
            const auto font = makeFont (getMonoTypeface(), getLabelFont (label).getHeight(), juce::Font::plain);
            // Allows as many lines as whole font heights fit, at least one. A 30 px area with a 13
            // px font gives 2.
            const auto lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
            g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (disabledFactor));
            g.setFont (font);
            g.drawFittedText (label.getText(), area, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
            return;
        }

        // Only when not editing and no text colour was set: strong text on one line. A caller-set
        // colour falls through to the base class.
        if (isOnDark (&label) && !editing && !label.isColourSpecified (juce::Label::textColourId))
        {
            g.setColour (theme::textStrong.withMultipliedAlpha (disabledFactor));
            g.setFont (getLabelFont (label));
            g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
            return;
        }

        juce::LookAndFeel_V2::drawLabel (g, label);
    }

    juce::Font LookAndFeel::getLabelFont (juce::Label& label)
    {
        // Keeps the label's own font height but always uses the plain UI typeface.
        return makeFont (getUiTypeface(), label.getFont().getHeight(), juce::Font::plain);
    }

    //==============================================================================
    void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                    juce::ComboBox& box)
    {
        const auto W = (float) width;
        const auto H = (float) height;
        // Corner radius is 30 % of the height, capped at 5 px.
        const auto r = juce::jmin (0.3f * H, 5.0f);
        const auto e = box.isEnabled() ? 1.0f : 0.45f;
        const auto hB = juce::jmax (H - 2.0f, 0.0f);
        const auto dark = isOnDark (&box);
        // JUCE's record of the component under the mouse; isMouseOver would ask the X server.
        const auto hovered = box.isMouseOverOrDragging (true);

        if (!dark)
        {
            // The light face sits on a dark copy 1 px lower. That copy stands in for the lip the
            // text buttons have.
            g.setColour (theme::black.withAlpha (0.32f * e));
            g.fillRoundedRectangle (0.5f, 1.5f, juce::jmax (W - 1.0f, 0.0f), hB, r);

            const auto top = isButtonDown ? theme::recess : theme::raised;
            const auto bottom = isButtonDown ? theme::comboShade : theme::menuBackground;
            g.setGradientFill (juce::ColourGradient::vertical (top.withMultipliedAlpha (e), 0.5f, bottom.withMultipliedAlpha (e), hB + 0.5f));
            g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), hB, r);

            const auto outline = hovered ? theme::outlineHover.withAlpha ((juce::uint8) 178) : theme::outlineLight;
            g.setColour (outline.withMultipliedAlpha (e));
            g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (W - 2.0f, 0.0f), juce::jmax (hB - 1.0f, 0.0f), r, 1.0f);
        }
        else
        {
            // On the dark strip the box is a flat fill, brightened a little more when pressed than
            // when hovered.
            const auto lift = isButtonDown ? 0.1f : (hovered ? 0.06f : 0.0f);
            g.setColour (theme::raised.brighter (lift).withMultipliedAlpha (e));
            g.fillRoundedRectangle (0.0f, 0.0f, W, H, r);
        }

        // This checks the component's own size, the same size positionComboBoxText uses.
        if (hasArrowRoom ((float) box.getWidth(), (float) box.getHeight()))
        {
            // a sets the arrow size, and ax is its centre, a + 6 px in from the right. H = 24
            // gives a = 7.2 and ax = W − 13.2.
            const auto a = juce::jmin (0.3f * H, 8.0f);
            const auto ax = W - a - 6.0f;
            juce::Path arrow;
            arrow.startNewSubPath (ax - 0.42f * a, H / 2.0f - 0.2f * a);
            arrow.lineTo (ax, H / 2.0f + 0.22f * a);
            arrow.lineTo (ax + 0.42f * a, H / 2.0f - 0.2f * a);
            g.setColour ((dark ? theme::textStrong : theme::text).withMultipliedAlpha (e));
            g.strokePath (arrow, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // Passing true also counts focus held by a child, such as the box's own text label.
        if (box.hasKeyboardFocus (true))
        {
            g.setColour (theme::accent);
            g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (H - 1.0f, 0.0f), r, 1.2f);
        }
    }

    juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
    {
        // The font is 52 % of the box height, clamped to 9–13: H = 24 gives 12.48, H = 30 gives
        // 13, H = 14 gives 9.
        return makeFont (getUiTypeface(), juce::jlimit (9.0f, 13.0f, 0.52f * (float) box.getHeight()), juce::Font::plain);
    }

    void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        const auto W = box.getWidth();
        const auto H = box.getHeight();
        // Example: W = 120, H = 24. The arrow reserve is min(26, 20) = 20 and the pad is min(12,
        // 8) = 8, so the label is 84 px wide. Centred text starts at x = 18.
        const auto arrow = hasArrowRoom ((float) W, (float) H) ? juce::jmin (H + 2, 20) : 0;
        const auto pad = juce::jmin (W / 10, 8);

        // Centred text centres in the room left of the arrow.
        const auto centred = box.getJustificationType().testFlags (juce::Justification::horizontallyCentred);
        label.setBounds (pad + (centred ? arrow / 2 : 0), 0, W - 2 * pad - arrow, H);
        label.setFont (getComboBoxFont (box));
        // This overrides any text colour the label had, and the border is dropped so the bounds
        // set here are the text area.
        label.setColour (juce::Label::textColourId, theme::textStrong);
        label.setBorderSize (juce::BorderSize<int> (0));
    }
} // namespace vt
