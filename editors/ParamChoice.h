#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ambient
{
    class BaseProcessor;

    // A caption above a combo box, bound to one choice parameter (the grid editor's control for
    // choices); choosing an item sets the parameter as one complete host gesture. Message
    // thread only.
    class ParamChoice : public juce::Component
    {
    public:
        // An empty caption means the parameter's name (at most 32 characters).
        ParamChoice (BaseProcessor& processor, const juce::String& parameterId, const juce::String& captionText);
        ~ParamChoice() override;

        void resized() override;

        juce::ComboBox& getComboBox() noexcept { return box; }
        const juce::Label& getLabel() const noexcept { return label; }
        bool isBoundToParameter() const noexcept { return attachment != nullptr; }

    private:
        juce::ComboBox box;
        juce::Label label;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamChoice)
    };
} // namespace ambient
