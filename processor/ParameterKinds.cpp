/*
 * Implements the three parameter kinds, each keeping its plain value in its own atomic current
 * instead of JUCE's base. setValue passes a host's normalised value through takeNormalised, which
 * drops a NaN and clamps the rest, and only then stores it. Each constructor builds a guarded
 * range from the plain range and a reference to current, so any of that range's conversions
 * answers a NaN with the value last stored.
 */
#include "processor/ParameterKinds.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        // The plain range's conversions, with a NaN read as the value the parameter holds
        // (in its own units), and the plain range's interval and skew for whoever reads them.
        juce::NormalisableRange<float> guardRange (const juce::NormalisableRange<float>& plain, const std::atomic<float>& current)
        {
            // The lambdas ignore the start and end JUCE hands them and defer to plain's own
            // conversions, so skew and interval behave exactly as plain's do; only a NaN is
            // intercepted.
            juce::NormalisableRange<float> guarded (
                plain.start, plain.end,
                [plain, &current] (float, float, float proportion)
                { return std::isnan (proportion) ? current.load (std::memory_order_relaxed) : plain.convertFrom0to1 (proportion); },
                [plain, &current] (float, float, float value)
                { return plain.convertTo0to1 (std::isnan (value) ? current.load (std::memory_order_relaxed) : value); },
                [plain, &current] (float, float, float value)
                { return std::isnan (value) ? current.load (std::memory_order_relaxed) : plain.snapToLegalValue (value); });
            guarded.interval = plain.interval;
            guarded.skew = plain.skew;
            guarded.symmetricSkew = plain.symmetricSkew;
            return guarded;
        }

        // What a normalised value from outside becomes: nothing for a NaN, an end for an infinity.
        bool takeNormalised (float& value) noexcept
        {
            // For example +inf becomes 1, -inf becomes 0 and 1.3 becomes 1; a NaN leaves value as
            // it was and the caller stores nothing.
            if (std::isnan (value))
                return false;
            value = juce::jlimit (0.0f, 1.0f, value);
            return true;
        }
    }

    FloatParameter::FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                    juce::NormalisableRange<float> range, float defaultValue,
                                    const juce::AudioParameterFloatAttributes& attributes) :
        juce::AudioParameterFloat (parameterID, parameterName, range, defaultValue, attributes),
        current (defaultValue),
        guardedRange (guardRange (range, current))
    {
    }

    // Converts the stored plain value back, e.g. 250 in a linear 0..1000 range gives 0.25.
    float FloatParameter::getValue() const
    {
        return convertTo0to1 (get());
    }

    void FloatParameter::setValue (float newValue)
    {
        // Stored in plain units, so current always holds what get() returns without converting.
        if (takeNormalised (newValue))
            current.store (convertFrom0to1 (newValue), std::memory_order_relaxed);
    }

    SwitchParameter::SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue,
                                      const juce::AudioParameterBoolAttributes& attributes) :
        juce::AudioParameterBool (parameterID, parameterName, defaultValue, attributes),
        current (defaultValue ? 1.0f : 0.0f),
        guardedRange (guardRange ({ 0.0f, 1.0f, 1.0f }, current))
    {
    }

    float SwitchParameter::getValue() const
    {
        // A switch's plain and normalised values share 0..1, so the stored value is returned
        // unconverted.
        return current.load (std::memory_order_relaxed);
    }

    void SwitchParameter::setValue (float newValue)
    {
        // As JUCE's own switch, the value is kept as it came; get() reads it as on from 0.5.
        if (takeNormalised (newValue))
            current.store (newValue, std::memory_order_relaxed);
    }

    ChoiceParameter::ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                      const juce::StringArray& choiceNames, int defaultIndex,
                                      const juce::AudioParameterChoiceAttributes& attributes) :
        juce::AudioParameterChoice (parameterID, parameterName, choiceNames, defaultIndex, attributes),
        current (static_cast<float> (defaultIndex)),
        guardedRange (guardRange (juce::AudioParameterChoice::getNormalisableRange(), current))
    {
    }

    float ChoiceParameter::getValue() const
    {
        return convertTo0to1 (current.load (std::memory_order_relaxed));
    }

    void ChoiceParameter::setValue (float newValue)
    {
        // With three choices the range is 0..2, so setValue (0.5) stores 1 and getIndex rounds it
        // to 1.
        if (takeNormalised (newValue))
            current.store (convertFrom0to1 (newValue), std::memory_order_relaxed);
    }
}
