#pragma once

#include <juce_core/juce_core.h>

namespace vt
{
    // Names written entirely in capitals ("DECAY TIME", "LFO RATE") become readable title case
    // ("Decay Time", "LFO Rate"); abbreviations such as LFO, HP or BPM stay in capitals. Text
    // that is not all capitals, or is empty, comes back unchanged; spacing is kept as it is.
    juce::String toDisplayCase (const juce::String& text);
} // namespace vt
