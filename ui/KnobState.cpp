/*
 * Builds the per-paint KnobState of a rotary slider from the slider itself and from optional
 * entries in its component properties, keyed by getPropertyKeys(). The small readers treat a
 * missing property as zero, false or absent, so a slider with no extra properties gets a plain
 * knob. makeKnobState stores the position and angles it is handed, derives the arc origin and
 * default position as proportions of the length, and tests whether the value sits at its default.
 * It then merges mouse, focus and forced preview states, and copies the modulation, Vary, arc
 * colour and bypass properties.
 */
#include "ui/KnobState.h"

#include "ui/ComponentProperties.h"
#include "ui/Theme.h"

#include <cmath>

namespace vt
{
    namespace
    {
        // A missing key reads as 0; a present one is converted through double.
        float readFloat (const juce::NamedValueSet& properties, const juce::Identifier& key)
        {
            const auto* value = properties.getVarPointer (key);
            return value != nullptr ? static_cast<float> (static_cast<double> (*value)) : 0.0f;
        }

        // A missing key reads as false.
        bool readBool (const juce::NamedValueSet& properties, const juce::Identifier& key)
        {
            const auto* value = properties.getVarPointer (key);
            return value != nullptr && static_cast<bool> (*value);
        }

        // Read through int64 and keep the low 32 bits: an int, an int64 and a double holding an ARGB value
        // above 0x7fffffff all give the same colour, where var's double-to-int conversion would be undefined.
        juce::Colour toColour (const juce::var& argb)
        {
            return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (argb)));
        }

        // An explicit "bipolar" property wins even when it is false; otherwise a range straddling
        // zero counts (-12..12 is bipolar, 0..1 is not because the minimum is not below zero).
        bool isBipolar (const juce::Slider& slider, const juce::NamedValueSet& properties)
        {
            if (const auto* bipolar = properties.getVarPointer (getPropertyKeys().bipolar))
                return static_cast<bool> (*bipolar);

            return slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
        }

        std::optional<KnobState::Modulation> readModulation (const juce::NamedValueSet& properties)
        {
            const auto& keys = getPropertyKeys();
            const auto* depth = properties.getVarPointer (keys.modDepth);

            // Without a modDepth entry there is no modulation ring at all, even if other
            // modulation keys are set.
            if (depth == nullptr)
                return std::nullopt;

            KnobState::Modulation modulation;
            modulation.modDepth = static_cast<float> (static_cast<double> (*depth));
            modulation.modValue = readFloat (properties, keys.modValue);

            const auto* colour = properties.getVarPointer (keys.modColour);
            // An absent colour falls back to the theme's sage green.
            modulation.modColour = colour != nullptr ? toColour (*colour) : theme::sageGreen;
            modulation.readable = readBool (properties, keys.readableModulation);
            return modulation;
        }
    } // namespace

    int getKnobPreviewState (const juce::Component& component)
    {
        const auto* state = component.getProperties().getVarPointer (getPropertyKeys().knobPreviewState);
        return state != nullptr ? static_cast<int> (*state) : noPreview;
    }

    KnobState makeKnobState (juce::Slider& slider, float sliderPos, float startAngle, float endAngle)
    {
        const auto& keys = getPropertyKeys();
        const auto& properties = slider.getProperties();
        const auto minimum = slider.getMinimum();
        const auto maximum = slider.getMaximum();
        const auto defaultValue = slider.getDoubleClickReturnValue();

        KnobState state;
        state.sliderPos = sliderPos;
        state.startAngle = startAngle;
        state.endAngle = endAngle;

        if (isBipolar (slider, properties))
        {
            // The value nearest zero inside the range. For -12..12 it is 0, so the arc starts
            // mid-travel on a linear skew. For a forced-bipolar 20..100 it is 20, giving origin 0.
            // For -100..-20 it is -20, giving origin 1.
            const auto zeroInRange = minimum > 0.0 ? minimum : juce::jmin (maximum, 0.0);
            state.origin = static_cast<float> (slider.valueToProportionOfLength (zeroInRange));
        }

        // The default is clamped first, so a default outside the range puts the marker at that
        // end.
        state.defaultPos = static_cast<float> (
            slider.valueToProportionOfLength (juce::jlimit (minimum, maximum, defaultValue)));

        // Within a thousandth of the range, or half a step of a stepped parameter.
        const auto tolerance = (maximum - minimum) * 0.001 + slider.getInterval() * 0.5;
        // Example: a range of 0..100 with interval 1 gives a tolerance of 0.1 + 0.5 = 0.6, so 50.4
        // counts as at a default of 50. With interval 0 only 0.1 is allowed.
        state.atDefault = std::abs (slider.getValue() - defaultValue) < tolerance;

        state.enabled = slider.isEnabled();

        const auto preview = getKnobPreviewState (slider);
        // Dragging and hovering are only shown while enabled, and dragging implies hovering. Focus
        // is shown whether or not the slider is enabled.
        state.dragging = state.enabled && (slider.isMouseButtonDown() || preview == previewDragged);
        state.hovered = state.enabled && (state.dragging || preview == previewHovered || slider.isMouseOverOrDragging());
        state.focused = slider.hasKeyboardFocus (true) || preview == previewFocused;

        state.modulation = readModulation (properties);
        state.varyRange = readFloat (properties, keys.varyRange);
        state.varyLive = readFloat (properties, keys.varyLive);

        // Left empty when the property is absent, so the painter's own arc colour applies.
        if (const auto* arc = properties.getVarPointer (keys.arcColour))
            state.arcColour = toColour (*arc);

        state.bypassed = readBool (properties, keys.bypassed);
        return state;
    }
} // namespace vt
