#pragma once

#include "reverb/CanyonBloomProcessor.h"

#include <cstddef>
#include <cstdint>

// What the fuzzers and the corpus replay demand of any input: no crash, no hang, and afterwards
// the processor either exactly as before or fully restored. Each check returns an empty string
// when all held, otherwise what went wrong.
namespace aurelle_fuzz
{
    // Hands the bytes to setStateInformation, as a host restoring a project would.
    juce::String checkStateRestore (canyon_bloom::CanyonBloomProcessor& processor, const std::uint8_t* data, std::size_t size);

    // Writes the bytes to presetFile and loads it as a user preset.
    juce::String checkPresetLoad (canyon_bloom::CanyonBloomProcessor& processor, const juce::File& presetFile,
                                  const std::uint8_t* data, std::size_t size);
}
