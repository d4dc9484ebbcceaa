#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

namespace vt
{
    // Preview states a caller can force on a knob through "vtKnobPreviewState", to show a look
    // that the mouse does not produce (a help page, a demonstration).
    enum KnobPreviewState
    {
        noPreview = 0,
        previewHovered = 1,
        previewDragged = 2,
        previewFocused = 3
    };

    // Everything the knob painter needs to know about one rotary slider at the moment it is
    // painted. Built afresh on every paint; positions are proportions 0..1 of the slider's
    // length and angles are radians clockwise from twelve o'clock.
    struct KnobState
    {
        struct Modulation
        {
            float modDepth = 0.0f; // depth, as a proportion of the length
            float modValue = 0.0f; // current modulation, in multiples of modDepth
            juce::Colour modColour;
            std::optional<std::pair<float, float>> modRange; // explicit start and end of the ring
            std::optional<float> modMarker; // explicit position of the ring's dot
            bool readable = false; // wider ring, never shorter than a minimum arc
        };

        float sliderPos = 0.0f;
        float startAngle = 0.0f;
        float endAngle = 0.0f;
        float origin = 0.0f; // where the value arc starts (0 unless bipolar)
        float defaultPos = 0.0f;
        bool enabled = true;
        bool hovered = false;
        bool dragging = false;
        bool focused = false;
        bool atDefault = false;
        std::optional<Modulation> modulation;
        float varyRange = 0.0f; // Vary depth shown around the value, 0..0.5
        float varyLive = 0.0f; // current Vary offset, -1..1, as a fraction of varyRange
        std::optional<juce::Colour> arcColour;
        bool bypassed = false;
    };

    // The component's "vtKnobPreviewState" as an int, 0 when absent.
    int getKnobPreviewState (const juce::Component& component);

    // The drawing state of the slider, with the position and angles that the look and feel's
    // rotary drawing hands over stored unchanged. The slider is not const because JUCE 7.0.5's
    // valueToProportionOfLength is not.
    KnobState makeKnobState (juce::Slider& slider, float sliderPos, float startAngle, float endAngle);
} // namespace vt
