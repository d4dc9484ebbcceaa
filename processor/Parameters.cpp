#include "processor/Parameters.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        constexpr int versionHint = 1;

        // The characters a leading number can be made of; what follows them is the unit.
        int lengthOfLeadingNumber (const juce::String& text)
        {
            int length = 0;
            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++length)
            {
                const auto c = *p;
                if (! (juce::CharacterFunctions::isDigit (c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
                    break;
            }
            return length;
        }
    }

    float skewForCentre (float minimum, float maximum, float centre) noexcept
    {
        if (! (minimum < centre && centre < maximum))
            return 1.0f;

        return std::log (0.5f) / std::log ((centre - minimum) / (maximum - minimum));
    }

    juce::String valueToText (float value, const juce::String& unit)
    {
        if (unit == "Hz" && std::abs (value) >= 1000.0f)
            return juce::String (value / 1000.0f, 2) + " kHz";

        if (std::abs (value) < 0.005f)
            value = 0.0f;

        const auto magnitude = std::abs (value);
        const int decimals = magnitude < 10.0f ? 2 : (magnitude < 100.0f ? 1 : 0);
        auto text = juce::String (value, decimals);

        if (unit.isNotEmpty())
            text << " " << unit;

        return text;
    }

    float textToValue (const juce::String& text, const juce::String& unit)
    {
        const auto trimmed = text.trimStart();
        auto value = static_cast<float> (trimmed.getDoubleValue());

        if (unit == "Hz")
        {
            const auto suffix = trimmed.substring (lengthOfLeadingNumber (trimmed)).trimStart();
            if (suffix.startsWithIgnoreCase ("k"))
                value *= 1000.0f;
        }

        return value;
    }

    void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                   const char* id, const char* name,
                   float minimum, float maximum, float defaultValue,
                   const char* unit, float centre)
    {
        const juce::NormalisableRange<float> range (minimum, maximum, 0.0f, skewForCentre (minimum, maximum, centre));
        const juce::String unitText (unit);

        auto attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction ([unitText] (float value, int) { return valueToText (value, unitText); })
                              .withValueFromStringFunction ([unitText] (const juce::String& text) { return textToValue (text, unitText); });

        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint },
                                                                 name, range, defaultValue, attributes));
    }

    void addBool (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, false));
    }
}
