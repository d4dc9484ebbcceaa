#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt
{
    /** The kit's small square button that shows one vector glyph, crisp at every editor scale.

        On light surfaces a round pill sits behind the glyph once the button is more than 20.5
        units wide (the property "vtIconPill" set to false removes it); on a dark background the
        glyph stands alone in lighter colours. Clicks, enablement and help texts are those of
        juce::Button and of the component properties.
    */
    class IconButton : public juce::Button
    {
    public:
        /** The glyphs. Any other value draws no glyph (the pill, when due, is still drawn). */
        enum Icon
        {
            undo = 0,
            redo = 1,
            chevronUp = 2,
            chevronDown = 3,
            chevronLeft = 4,
            chevronRight = 5,
            save = 6,
            dice = 7,
            info = 8,
            power = 9,
            folder = 10,
            plus = 11,
            close = 12
        };

        /** The name becomes the component's and the button's name; the button has no text. */
        IconButton (const juce::String& name, int icon);
        ~IconButton() override;

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        int getIcon() const noexcept { return icon; }

    private:
        const int icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
    };
} // namespace vt
