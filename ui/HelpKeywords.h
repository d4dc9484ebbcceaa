#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace vt
{
    /** One row of the help bar's keyword table: a lower-case keyword (it may hold spaces, hyphens and
        slashes) and the help text of controls whose name contains it. */
    struct HelpKeyword
    {
        const char* keyword;
        const char* text;
    };

    /** The keyword table, searched in order. More specific keywords come before the general ones they
        contain ("delay feedback" before "feedback", "lfo rate" before "rate"). */
    extern const std::array<HelpKeyword, 90> helpKeywords;

    /** The text of the first row whose keyword occurs anywhere in the lower-cased name (a plain
        substring test, no word boundaries: "Threshold" is described by "hold"); empty when none does. */
    juce::String findKeywordHelp (const juce::String& name);
} // namespace vt
