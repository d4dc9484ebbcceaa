#pragma once

#include "ui/LookAndFeel.h"

namespace ambient
{
    // The framework's look: the kit's, with the header's label and switch texts in a slightly
    // softened cream, and fixed font sizes that follow the editor's scale once a layout-driven
    // editor has switched it to compact mode.
    class LookAndFeel : public vt::LookAndFeel
    {
    public:
        explicit LookAndFeel (juce::Colour accent);
        ~LookAndFeel() override;

        juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
        juce::Font getPopupMenuFont() override;
        juce::Font getComboBoxFont (juce::ComboBox& box) override;
        juce::Font getLabelFont (juce::Label& label) override;

        // Written by the editor on every resize of the layout arrangement. The scale starts at 1
        // so that a font asked for before the first resize has a size.
        float scale = 1.0f;
        bool compact = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };
}
