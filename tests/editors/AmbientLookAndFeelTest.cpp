/*
 * Checks the ambient look-and-feel's text colours and starting scale. It also checks how the
 * look-and-feel sizes the UI-face fonts of buttons, combo boxes, popup menus and slider readout
 * labels, from the component height or, when compact, from its scale.
 */
#include "editors/LookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"

#include <gtest/gtest.h>

namespace
{
    TEST (AmbientLookAndFeel, softensTheLabelAndSwitchTextAndStartsAtScaleOne)
    {
        ambient::LookAndFeel look (juce::Colour (0xffc9783fu));

        // Label and toggle text both expect the same translucent light colour.
        EXPECT_EQ (look.findColour (juce::Label::textColourId).getARGB(), 0xd9f3e7d8u);
        EXPECT_EQ (look.findColour (juce::ToggleButton::textColourId).getARGB(), 0xd9f3e7d8u);
        EXPECT_FLOAT_EQ (look.scale, 1.0f);
        EXPECT_FALSE (look.compact);
    }

    TEST (AmbientLookAndFeel, fontsFollowTheHeightOrTheScaleInTheUiFace)
    {
        ambient::LookAndFeel look (juce::Colour (0xffc9783fu));
        juce::TextButton button ("b", {});
        juce::ComboBox box;

        struct Case
        {
            const char* what;
            int height;
            bool compact;
            float scale;
            float expected;
        };
        // When not compact, height 30 expects 13.8, while 16 and 100 expect 9 and 36. The compact
        // case expects 17.25 at scale 1.5, that is 11.5 × scale.
        const Case buttonCases[] = {
            { "button 30", 30, false, 1.0f, 13.8f },
            { "button 16", 16, false, 1.0f, 9.0f },
            { "button 100", 100, false, 1.0f, 36.0f },
            { "compact button", 22, true, 1.5f, 17.25f },
        };

        for (const auto& c : buttonCases)
        {
            look.compact = c.compact;
            look.scale = c.scale;
            button.setSize (400, c.height);
            const auto font = look.getTextButtonFont (button, c.height);
            EXPECT_NEAR (font.getHeight(), c.expected, 1.0e-4f) << c.what;
            EXPECT_EQ (font.getTypefacePtr(), vt::getUiTypeface()) << c.what;
        }

        look.compact = false;
        box.setSize (100, 30);
        // A 30-high combo box expects the same 13.8 as a 30-high button. Compact at scale 2, it
        // expects 12 × 2 and the popup menu 7.5 × 2.
        EXPECT_NEAR (look.getComboBoxFont (box).getHeight(), 13.8f, 1.0e-4f);
        look.compact = true;
        look.scale = 2.0f;
        EXPECT_NEAR (look.getComboBoxFont (box).getHeight(), 24.0f, 1.0e-4f);
        EXPECT_NEAR (look.getPopupMenuFont().getHeight(), 15.0f, 1.0e-4f);
        EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), vt::getUiTypeface());
    }

    TEST (AmbientLookAndFeel, aLongButtonTextShrinksItsFontButNotBelowNine)
    {
        ambient::LookAndFeel look (juce::Colour (0xffc9783fu));
        juce::TextButton button ("b", {});
        button.setButtonText ("Randomize everything at once");
        button.setSize (100, 30);

        const auto full = vt::makeFont (vt::getUiTypeface(), 13.8f, juce::Font::plain);
        // The expected height is 13.8 scaled by 86 over this width, so the text must be wider than
        // 86 for the check to test any shrinking.
        const auto textWidth = vt::getStringWidth (full, button.getButtonText());
        ASSERT_GT (textWidth, 86.0f);
        EXPECT_NEAR (look.getTextButtonFont (button, 30).getHeight(), juce::jmax (9.0f, 13.8f * 86.0f / textWidth), 1.0e-3f);

        // At width 10 the ratio falls far below 9, so 9 holds.
        button.setSize (10, 30);
        EXPECT_NEAR (look.getTextButtonFont (button, 30).getHeight(), 9.0f, 1.0e-4f);
    }

    TEST (AmbientLookAndFeel, sliderReadoutsScaleWithTheirLabelOthersKeepTheirFont)
    {
        ambient::LookAndFeel look (juce::Colour (0xffc9783fu));

        struct Case
        {
            juce::Slider::SliderStyle style;
            int height;
            float expected;
        };
        // Rotary readouts expect 15.6 at height 20 and 40 at height 100, and a linear bar expects
        // 10 at 20. A label 10 high inside a linear slider expects 9.
        const Case cases[] = {
            { juce::Slider::RotaryHorizontalVerticalDrag, 20, 15.6f },
            { juce::Slider::Rotary, 100, 40.0f },
            { juce::Slider::LinearBar, 20, 10.0f },
            { juce::Slider::LinearHorizontal, 10, 9.0f },
        };

        for (const auto& c : cases)
        {
            juce::Slider slider (c.style, juce::Slider::NoTextBox);
            juce::Label label;
            slider.addAndMakeVisible (label);
            label.setSize (50, c.height);
            EXPECT_NEAR (look.getLabelFont (label).getHeight(), c.expected, 1.0e-4f) << c.height;
        }

        // A label with no slider parent keeps the 21 it was given.
        juce::Label plain;
        plain.setFont (juce::Font (21.0f));
        plain.setSize (50, 30);
        EXPECT_FLOAT_EQ (look.getLabelFont (plain).getHeight(), 21.0f);
    }
}
