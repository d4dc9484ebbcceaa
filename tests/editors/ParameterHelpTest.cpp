/*
 * Pins down the parameter help lookup. It checks the exact text of each product row and the
 * matching rules: an exact id, or else the longest key of more than one character that ends the
 * id, always case-sensitive, with product keys matched exactly. It also checks that every
 * parameter of the real processor finds its own row. The tables are plain data that one shared
 * helper checks.
 */
#include "editors/ParameterHelp.h"
#include "reverb/CanyonBloomProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
    // The product key exactly as the lookup expects it; the rules table shows that a different
    // case does not match.
    constexpr const char* product = "Canyon Bloom";

    // One lookup: the product key, the parameter id, and the expected text, which is empty when
    // nothing matches.
    struct HelpCase
    {
        const char* productKey;
        const char* parameterId;
        const char* expected;
    };

    // The product's rows exactly as the system states them.
    const HelpCase productRows[]{
        { product, "size", "Size of the virtual room" },
        { product, "damping", "How quickly the high frequencies die away in the tail" },
        { product, "width", "Stereo width of the reverb" },
        { product, "freeze", "Hold the current tail forever" },
        { product, "mix", "Balance between the dry signal and the reverb" },
        { product, "type", "Character of the space: room, chamber, hall, plate or cathedral" },
        { product, "decayman", "Set the decay time by hand instead of from the space type" },
        { product, "decay", "Length of the reverb tail" },
        { product, "predelay", "Time before the reverb starts" },
        { product, "early", "Level of the early reflections" },
        { product, "diffusion", "Density of the echoes inside the tail" },
        { product, "highcut", "Removes high frequencies from the reverb" },
        { product, "lowcut", "Removes low frequencies from the reverb" },
        { product, "mod", "Gentle pitch movement that keeps the tail from ringing" },
        { product, "output", "Output level" },
    };

    // "wetmix" ends with the key "mix" and so gets mix's text; a key found only inside the id, or
    // in another case, gives nothing, as does an empty id.
    const HelpCase lookupRules[]{
        { product, "wetmix", "Balance between the dry signal and the reverb" }, // ends with a key
        { product, "mixer", "" }, // key only inside
        { product, "wetMIX", "" }, // case-sensitive
        { product, "Size", "" },
        { product, "", "" },
        { "Unknown Product", "size", "" },
        { "canyon bloom", "size", "" }, // product keys match exactly too
        { "", "size", "" },
    };

    // Wrapping the expected value in juce::String compares an empty C string with an empty result;
    // the streamed message names the failing pair.
    void expectHelp (const HelpCase& c)
    {
        EXPECT_EQ (ambient::getParameterHelp (c.productKey, c.parameterId), juce::String (c.expected))
            << "product \"" << c.productKey << "\", id \"" << c.parameterId << "\"";
    }
} // namespace

// Runs the lookup once for each of the fifteen product rows.
TEST (ParameterHelp, productRowsAreTheSystemsWords)
{
    for (const auto& c : productRows)
        expectHelp (c);
}

// Runs each edge case of matching through the same helper.
TEST (ParameterHelp, lookupRules)
{
    for (const auto& c : lookupRules)
        expectHelp (c);
}

TEST (ParameterHelp, everyProductParameterHasItsOwnText)
{
    canyon_bloom::CanyonBloomProcessor processor;
    int checked = 0;

    for (auto* parameter : processor.getParameters())
    {
        // Every parameter is expected to be ranged so that it has an id; the assert ends the test
        // if one is not.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();

        // Found exactly: no other key is a proper ending of a product id, so the text is the
        // id's own row.
        const auto exactRow = std::find_if (std::begin (productRows), std::end (productRows),
                                            [&] (const HelpCase& c)
                                            { return id == c.parameterId; });
        // Each real id must have a row of its own in the table.
        ASSERT_NE (exactRow, std::end (productRows)) << id;
        EXPECT_EQ (ambient::getParameterHelp (product, id), juce::String (exactRow->expected)) << id;
        // Also rules out an empty row text.
        EXPECT_TRUE (ambient::getParameterHelp (product, id).isNotEmpty()) << id;
        ++checked;
    }

    // The processor has exactly as many parameters as the table has rows, so none are left without
    // text.
    EXPECT_EQ (checked, 15);
}

TEST (ParameterHelp, longestEndingKeyWinsAndShortKeysNeverQualify)
{
    using ambient::parameter_help_detail::lookUp;
    // Made-up rows in which several keys end the same id, plus one key of a single character.
    const ambient::parameter_help_detail::HelpRows rows{
        { "x", "one letter" }, { "cut", "short" }, { "lowcut", "long" }, { "wcut", "middle" }, { "lowcutter", "exact" }
    };

    // "extralowcut" ends with "cut", "wcut" and "lowcut"; the six-character "lowcut" wins.
    EXPECT_EQ (lookUp (rows, "extralowcut"), "long"); // three keys end it; the longest counts
    EXPECT_EQ (lookUp (rows, "blowcut"), "long");
    EXPECT_EQ (lookUp (rows, "newcut"), "middle");
    EXPECT_EQ (lookUp (rows, "haircut"), "short");
    // "lowcutter" is also ended by no other key, but an exact match is taken before any ending is
    // tried.
    EXPECT_EQ (lookUp (rows, "lowcutter"), "exact"); // an exact key beats every ending
    // "x" ends "box", but keys of one character are skipped when matching endings.
    EXPECT_EQ (lookUp (rows, "box"), ""); // a one-character key is no ending
    EXPECT_EQ (lookUp (rows, "x"), "one letter"); // but it is still found exactly
    // An empty id matches nothing, exact or ending.
    EXPECT_EQ (lookUp (rows, ""), "");
}
