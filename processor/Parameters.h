#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
    // Appends a continuous parameter. A centre strictly inside the range skews the knob so that
    // the centre sits at its middle; any other centre (products pass −1) leaves it linear.
    void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                   const char* id, const char* name,
                   float minimum, float maximum, float defaultValue,
                   const char* unit, float centre);

    void addBool (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                  const char* id, const char* name);

    // Sets a parameter as one change gesture (begin, set, end), so the host records a user
    // action of ours (a program, a preset, undo, a random move) as one edit.
    void setWithGesture (juce::AudioProcessorParameter& parameter, float normalisedValue);

    // The skew that puts centre at the middle of the normalised range, or 1 when centre is not
    // strictly inside the range.
    float skewForCentre (float minimum, float maximum, float centre) noexcept;

    // The value texts of a float parameter: "40.0 %", "2.50 s", "150 Hz", "6.00 kHz".
    juce::String valueToText (float value, const juce::String& unit);

    // Reads what valueToText writes: the leading number in the parameter's unit; for a Hz
    // parameter a "k" / "kHz" suffix multiplies by 1000, so a shown "6.00 kHz" types back as 6000.
    float textToValue (const juce::String& text, const juce::String& unit);
}
