#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace ambient
{
    // The three kinds of parameter, each JUCE's own class with one difference: a normalised value
    // that is not a number changes nothing, and an infinite one goes to its end. JUCE 7.0.5's VST3
    // wrapper hands whatever the host sends to setValue (JUCE's classes would keep a NaN, which a
    // saved state then cannot hold), and then to every listener of the parameter as it came. So
    // each range also reads a NaN as the value the parameter kept: JUCE's attachments, which
    // convert what they are told through it, land on the value the control already shows rather
    // than on a NaN a slider never settles on.
    //
    // The value lives in these classes; the readers of JUCE's bases that are not virtual (get(),
    // getIndex() and the conversions to a plain type) are hidden by ones that read it.

    class FloatParameter final : public juce::AudioParameterFloat
    {
    public:
        FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                        juce::NormalisableRange<float> range, float defaultValue,
                        const juce::AudioParameterFloatAttributes& attributes = {});

        float get() const noexcept { return current.load (std::memory_order_relaxed); }
        operator float() const noexcept { return get(); }

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }
        float getValue() const override;
        void setValue (float newValue) override;

    private:
        std::atomic<float> current;
        const juce::NormalisableRange<float> guardedRange;
    };

    class SwitchParameter final : public juce::AudioParameterBool
    {
    public:
        SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue,
                         const juce::AudioParameterBoolAttributes& attributes = {});

        bool get() const noexcept { return current.load (std::memory_order_relaxed) >= 0.5f; }
        operator bool() const noexcept { return get(); }

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }
        float getValue() const override;
        void setValue (float newValue) override;

    private:
        std::atomic<float> current;
        const juce::NormalisableRange<float> guardedRange;
    };

    class ChoiceParameter final : public juce::AudioParameterChoice
    {
    public:
        ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                         const juce::StringArray& choiceNames, int defaultIndex,
                         const juce::AudioParameterChoiceAttributes& attributes = {});

        int getIndex() const noexcept { return juce::roundToInt (current.load (std::memory_order_relaxed)); }
        operator int() const noexcept { return getIndex(); }
        juce::String getCurrentChoiceName() const noexcept { return choices[getIndex()]; }

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }
        float getValue() const override;
        void setValue (float newValue) override;

    private:
        std::atomic<float> current;
        const juce::NormalisableRange<float> guardedRange;
    };
}
