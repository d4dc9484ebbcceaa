/*
 * Builds the plug-in's float and switch parameters and the text conversions a float parameter
 * shows and reads. addFloat derives a skew from the centre and wraps valueToText and textToValue
 * into the parameter's attributes, and both adders append to the caller's layout.
 */
#include "processor/Parameters.h"

#include "processor/NumberReading.h"
#include "processor/ParameterKinds.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        // The version hint every ParameterID here carries.
        constexpr int versionHint = 1;
    }

    float skewForCentre (float minimum, float maximum, float centre) noexcept
    {
        // Written as a negation, so a NaN centre also yields a linear range.
        if (!(minimum < centre && centre < maximum))
            return 1.0f;

        // E.g. 20..20000 with centre 1000: log 0.5 / log (980 / 19980) ≈ 0.23, and 0.5 raised to 1
        // / 0.23 gives the 0.049 of the span that puts 1000 at mid-travel.
        return std::log (0.5f) / std::log ((centre - minimum) / (maximum - minimum));
    }

    juce::String valueToText (float value, const juce::String& unit)
    {
        if (unit == "Hz" && std::abs (value) >= 1000.0f)
            return juce::String (value / 1000.0f, 2) + " kHz";

        // Values this small print as 0.00 rather than as a signed zero.
        if (std::abs (value) < 0.005f)
            value = 0.0f;

        const auto magnitude = std::abs (value);
        // Fewer decimals as the value grows: 2.5 prints "2.50", 40 "40.0", 150 "150".
        const int decimals = magnitude < 10.0f ? 2 : (magnitude < 100.0f ? 1 : 0);
        auto text = juce::String (value, decimals);

        if (unit.isNotEmpty())
            text << " " << unit;

        return text;
    }

    float textToValue (const juce::String& text, const juce::String& unit)
    {
        // Typed text comes from the host: read by the project's reader, never by JUCE's. A number
        // beyond any range (an infinity, a numeral past the double's) reaches the range's nearer
        // end once the parameter limits it; text that does not start with a number reads as 0,
        // as JUCE's reader would have it.
        int numeralEnd = 0;
        auto value = readTypedNumber (text, numeralEnd).value_or (0.0);

        // "6 kHz" reads 6 with numeralEnd at 1; the rest, " kHz", trims to start with "k", giving
        // 6000.
        if (unit == "Hz" && text.substring (numeralEnd).trimStart().startsWithIgnoreCase ("k"))
            value *= 1000.0;

        return static_cast<float> (limitToFloatRange (value));
    }

    void setWithGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalisedValue);
        parameter.endChangeGesture();
    }

    void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                   const char* id, const char* name,
                   float minimum, float maximum, float defaultValue,
                   const char* unit, float centre)
    {
        // Interval 0 leaves the parameter continuous.
        const juce::NormalisableRange<float> range (minimum, maximum, 0.0f, skewForCentre (minimum, maximum, centre));
        const juce::String unitText (unit);

        // unitText is captured by value, so the lambdas keep the unit after the caller's char
        // pointer is gone.
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction ([unitText] (float value, int)
                                                            { return valueToText (value, unitText); })
                              .withValueFromStringFunction ([unitText] (const juce::String& text)
                                                            { return textToValue (text, unitText); });

        layout.add (std::make_unique<FloatParameter> (juce::ParameterID{ id, versionHint },
                                                      name, range, defaultValue, attributes));
    }

    void addBool (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name)
    {
        layout.add (std::make_unique<SwitchParameter> (juce::ParameterID{ id, versionHint }, name, false));
    }
}
