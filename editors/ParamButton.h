#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ambient
{
    class BaseProcessor;

    // A toggle text button bound to one switch parameter: lit while the value is at least 0.5,
    // and a click sets the parameter as one complete host gesture. Message thread only.
    class ParamButton : public juce::TextButton
    {
    public:
        // An empty caption means the parameter's name (at most 32 characters).
        ParamButton (BaseProcessor& processor, const juce::String& parameterId, const juce::String& captionText);
        ~ParamButton() override;

        bool isBoundToParameter() const noexcept { return attachment != nullptr; }

    private:
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamButton)
    };
} // namespace ambient
