#pragma once

#include "processor/TempoDivision.h"

#include <juce_data_structures/juce_data_structures.h>

namespace ambient
{
    // The names and defaults of the plug-in state, the preset trees and the preset files.
    namespace state_format
    {
        inline constexpr const char* stateType = "PARAMS";
        inline constexpr const char* parameterType = "PARAM";
        inline constexpr const char* extraType = "EXTRA";
        inline constexpr const char* varyType = "VARY";

        inline constexpr const char* idAttribute = "id";
        inline constexpr const char* valueAttribute = "value";
        inline constexpr const char* randomAmountAttribute = "randomAmount";
        inline constexpr const char* presetAttribute = "preset";
        inline constexpr const char* presetNameAttribute = "presetName";
        inline constexpr const char* varyRateAttribute = "vt_rate";

        inline constexpr float defaultRandomAmount = 0.3f;
        inline constexpr int defaultVaryRate = defaultTempoDivision;
        inline constexpr const char* defaultPresetName = "Init";

        // Rewrites, as doubles, every number the processor reads from a tree that came from
        // outside (a state chunk or a preset file), and removes the ones that are no finite
        // number: the root's "randomAmount" and "preset", every child's "value", and every
        // attribute of a "VARY" child. Values are limited to the float range, so narrowing them
        // is defined. Afterwards neither we nor JUCE's parameter state convert attribute text.
        void readNumbersFromText (juce::ValueTree& tree);
    }
}
