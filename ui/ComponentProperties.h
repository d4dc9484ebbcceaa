#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Editors attach data to any component through its property set; the kit's widgets read it
// when they paint or react. A missing key reads as the default given here. Keys are
// case-sensitive identifiers.
namespace vt
{
    struct PropertyKeys
    {
        // Help bar
        const juce::Identifier helpName{ "vtHelpName" }; // String: the control's name
        const juce::Identifier helpText{ "vtHelpText" }; // String: its help text

        // Dark backgrounds
        const juce::Identifier onDark{ "vtOnDark" }; // bool: this subtree is (or is not) on dark
        const juce::Identifier darkTop{ "vtDarkTop" }; // int: height of a dark band along the top

        // Icon buttons
        const juce::Identifier iconPill{ "vtIconPill" }; // bool, absent = true: draw the pill

        // Knobs
        const juce::Identifier knobRole{ "vtKnobRole" }; // int: size class 0, 1 or 2
        const juce::Identifier knobPreviewState{ "vtKnobPreviewState" }; // int: 0 none, 1 hover, 2 drag, 3 focus
        const juce::Identifier bipolar{ "bipolar" }; // bool: value drawn from the centre
        const juce::Identifier modDepth{ "modDepth" }; // double: modulation ring depth
        const juce::Identifier modValue{ "modValue" }; // double: current modulation position
        const juce::Identifier modColour{ "modColour" }; // int (ARGB): modulation ring colour
        const juce::Identifier readableModulation{ "vtReadableModulation" }; // bool: wide, readable ring
        const juce::Identifier varyRange{ "vtVaryRange" }; // double: Vary depth, 0..0.5
        const juce::Identifier varyLive{ "vtVaryLive" }; // double: live Vary offset, -1..1
        const juce::Identifier arcColour{ "arcColour" }; // int (ARGB): value arc colour
        const juce::Identifier bypassed{ "vtBypassed" }; // bool: muted arc

        // Buttons and choices
        const juce::Identifier compactChoice{ "vtCompactChoice" }; // bool: one segment of a choice row
        const juce::Identifier lit{ "lit" }; // bool: text drawn lit
        const juce::Identifier boxed{ "vtBoxed" }; // bool: combo box marked as boxed
        const juce::Identifier choiceValue{ "vtChoiceValue" }; // int: selected index of a choice row

        // Layout tags
        const juce::Identifier secondaryView{ "vtSecondaryView" }; // bool: secondary view of its cell
        const juce::Identifier parameterId{ "vtParameterID" }; // String: the parameter a view shows
        const juce::Identifier parameterIds{ "vtParameterIDs" }; // array: parameters of a multi-view
        const juce::Identifier layoutCell{ "vtLayoutCell" }; // String: the view's layout cell
    };

    // The one table of keys, made on first use.
    const PropertyKeys& getPropertyKeys();

    // Whether the component lies on a dark background: the nearest "vtOnDark" mark on the way
    // up decides; otherwise an ancestor's "vtDarkTop" band counts when the component's bottom
    // edge lies inside it (one pixel of tolerance). Null or unmarked components are not on dark.
    bool isOnDark (const juce::Component* component);

    // Marks the component (and everything inside it) as lying on a dark background.
    void setOnDark (juce::Component& component);

    // Sets the name and text that the help bar shows for the component (the bar polls them).
    void setHelp (juce::Component& component, const juce::String& name, const juce::String& text);
} // namespace vt
