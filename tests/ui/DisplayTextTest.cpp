/*
 * Checks that toDisplayCase title-cases capitalised text while keeping listed abbreviations, mixed
 * case and spacing. Checks that getSectionColour wraps any int index, negatives and the minimum
 * included, onto six colours.
 */
#include "ui/DisplayCase.h"
#include "ui/SectionPalette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    TEST (DisplayCase, CapitalNamesBecomeTitleCaseAndEverythingElseIsLeftAlone)
    {
        struct Case
        {
            const char* text;
            const char* expected;
        };
        // Hyphenated words capitalise only their first letter, and a word starting with a digit
        // turns fully lower case.
        const Case cases[]{
            { "DECAY TIME", "Decay Time" },
            { "LFO RATE", "LFO Rate" },
            { "HP FILTER", "HP Filter" },
            { "LP BP FX DAW BPM ADSR", "LP BP FX DAW BPM ADSR" },
            { "LFOS", "Lfos" }, // only whole abbreviations stay in capitals
            { "Decay time", "Decay time" }, // mixed case: unchanged
            { "decay", "decay" },
            { "", "" },
            { "8 BAR", "8 Bar" },
            { "1/4 NOTE", "1/4 Note" },
            { "A  B", "A  B" }, // runs of spaces are kept
            { " MIX ", " Mix " },
            { "12DB", "12db" }, // a word starting with a digit stays lower case
            { "PRE-DELAY", "Pre-delay" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (vt::toDisplayCase (c.text), juce::String (c.expected)) << '"' << c.text << '"';
    }

    TEST (SectionPalette, EveryIndexWrapsOntoTheSixColours)
    {
        struct Case
        {
            int index;
            juce::uint32 argb;
        };
        // Indices wrap modulo 6 to a non-negative remainder: −1 and −7 act as 5, and 600001 = 6 ×
        // 100000 + 1 acts as 1. The minimum int, −2147483648, is 2 below a multiple of 6 and so
        // acts as 4.
        const Case cases[]{
            { 0, 0xffa596d6 },
            { 1, 0xff79a8b8 },
            { 2, 0xff8fb88d },
            { 3, 0xffeaa964 },
            { 4, 0xffdc8a88 },
            { 5, 0xffd2c08a },
            { 6, 0xffa596d6 },
            { 7, 0xff79a8b8 },
            { -1, 0xffd2c08a },
            { -6, 0xffa596d6 },
            { -7, 0xffd2c08a },
            { 600001, 0xff79a8b8 },
            { std::numeric_limits<int>::min(), 0xffdc8a88 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (vt::getSectionColour (c.index).getARGB(), c.argb) << c.index;
    }
} // namespace
