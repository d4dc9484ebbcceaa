#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace ambient
{
    // This product's key in the table; the framework's controls look their texts up under it.
    inline constexpr const char* productHelpKey = "Canyon Bloom";

    // Appended to the help text of a knob whose parameter takes part in Vary.
    inline constexpr const char* varyHelpSuffix = " (Alt+drag: random range)";

    // The help text of a parameter for the help bar, from the framework's fixed table keyed by
    // product and parameter id. An id that is not a key of the product takes the text of the
    // longest key (of at least two characters) that it ends with, case-sensitively; an unknown
    // product, an empty id or an id that no key ends gives the empty text.
    //
    // The table is built, complete, on the first call (safe against concurrent first calls) and
    // only read afterwards, so lookups may come from any thread.
    juce::String getParameterHelp (const juce::String& productKey, const juce::String& parameterId);

    namespace parameter_help_detail
    {
        // One product's rows, ordered by the byte-wise order of the ids' UTF-8 text (which is
        // juce::String's code-point order).
        using HelpRows = std::map<juce::String, juce::String>;

        // The lookup within one product's rows: the exact id, else the longest qualifying ending.
        juce::String lookUp (const HelpRows& rows, const juce::String& parameterId);
    } // namespace parameter_help_detail
} // namespace ambient
