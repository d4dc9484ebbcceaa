#pragma once

#include <juce_core/juce_core.h>

// Sheets of the kit's knob in every state, for a person to judge:
//
// knobs-scale-1.png, knobs-scale-1.5.png, knobs-scale-2.png
//     the three size classes laid out as the editor lays out its knob cells at that editor
//     scale: minimum, default, maximum, bipolar at centre, hovered, dragged, disabled,
//     bypassed, Vary ring with its live dot, modulation rings of small and large depth,
//     focus ring and a section arc colour, each with its caption and value box
// knobs-hidpi.png
//     the scale-1 sheet rendered for a display of pixel scale 2
// knob-readouts.png
//     the caption line at rest, hovered and dragged, and value boxes with units, "Off",
//     the Vary text and texts too long for their cell
namespace aurelle_preview
{
    // Writes the sheets into the folder; false when one of them could not be written.
    bool writeKnobSheets (const juce::File& folder);
} // namespace aurelle_preview
