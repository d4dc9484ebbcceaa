#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace canyon_bloom
{
    void addSpaceTypeParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                const juce::StringArray& spaceNames);

    // The fifteen parameters, in the order that the value slots and the Vary list rest on.
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
}
