#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace ambient
{
    // A factory program: the values it sets, in parameter units (a choice index for a choice,
    // 0 or 1 for a switch). Parameters it does not list go back to their defaults.
    struct Program
    {
        juce::String name;
        std::vector<std::pair<juce::String, float>> values;
    };
}
