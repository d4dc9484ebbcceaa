#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{
    // The editor's resize limits and fixed aspect ratio, with one more rule for the resize corner:
    // a drag of it leaves the editor's bottom-right corner on the display that shows the editor,
    // so that the grip under the pointer can always be taken hold of again. A host's display
    // scale can make the largest size wider than the screen (2.5 times the design at 150 % is
    // 3270 pixels), and a host window grown past the screen's edge hides the grip for good.
    class EditorConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        // Shrinks bounds that would leave the display to the largest that stay on it, at the
        // ratio and within the limits, then sets them.
        void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

        // The largest size of the ratio within the limits that keeps the component's bottom-right
        // corner inside the area (screen coordinates), for a component now at screenBounds on
        // screen and bounds in its own units; the size itself when it already fits.
        juce::Point<int> fitOnDisplay (juce::Point<int> size, juce::Rectangle<int> screenBounds, juce::Point<int> currentSize,
                                       juce::Rectangle<int> displayArea) const;
    };
}
