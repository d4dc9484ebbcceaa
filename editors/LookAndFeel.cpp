/*
 * Supplies the framework's fonts, all in the kit's UI typeface. In compact mode text buttons and
 * combo boxes get fixed sizes multiplied by the editor's scale; otherwise sizes follow the
 * component's height, and a button's text also shrinks to fit its width. A slider's labels are
 * sized from their own height, and the constructor softens the label and toggle text colours.
 */
#include "editors/LookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

namespace ambient
{
    namespace
    {
        juce::Font uiFont (float height)
        {
            return vt::makeFont (vt::getUiTypeface(), height, juce::Font::plain);
        }

        bool isRotary (juce::Slider::SliderStyle style)
        {
            return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag;
        }
    }

    LookAndFeel::LookAndFeel (juce::Colour accent) :
        vt::LookAndFeel (accent)
    {
        const auto softCream = vt::theme::textStrong.withAlpha (0.85f);
        setColour (juce::Label::textColourId, softCream);
        setColour (juce::ToggleButton::textColourId, softCream);
    }

    LookAndFeel::~LookAndFeel() = default;

    juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
    {
        if (compact)
            return uiFont (11.5f * scale);

        // Example: a 30-pixel-high button gives 13.8; text measuring 120 pixels in a
        // 100-pixel-wide button, with room 86, shrinks it to 13.8 * 86 / 120, about 9.9, never
        // below 9.
        const auto size = juce::jlimit (9.0f, 36.0f, (float) buttonHeight * 0.46f);
        const auto font = uiFont (size);
        const auto room = 0.86f * (float) button.getWidth();
        const auto text = button.getButtonText();

        // A zero-width button or empty text skips measuring, which also keeps the division away
        // from a zero width.
        if (room > 0.0f && text.isNotEmpty())
            if (const auto textWidth = vt::getStringWidth (font, text); textWidth > room)
                return uiFont (juce::jmax (9.0f, size * room / textWidth));

        return font;
    }

    juce::Font LookAndFeel::getPopupMenuFont()
    {
        return uiFont (15.0f);
    }

    juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
    {
        if (compact)
            return uiFont (12.0f * scale);

        return uiFont (juce::jlimit (9.0f, 36.0f, (float) box.getHeight() * 0.46f));
    }

    juce::Font LookAndFeel::getLabelFont (juce::Label& label)
    {
        // Only labels inside a slider, such as its text box, are resized; rotary styles take a
        // larger share of the height, so a 20-pixel label gives 15.6 there and 10 on a linear
        // slider. Other labels keep their own font.
        if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()); slider != nullptr && label.getHeight() > 0)
        {
            const auto factor = isRotary (slider->getSliderStyle()) ? 0.78f : 0.5f;
            return uiFont (juce::jlimit (9.0f, 40.0f, (float) label.getHeight() * factor));
        }

        return label.getFont();
    }
}
