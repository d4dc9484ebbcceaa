/*
 * Looks up a parameter's help-bar text in one fixed table keyed first by product and then by
 * parameter id. getParameterHelp picks the product's rows and hands them to lookUp, which tries
 * the exact id and otherwise the longest key the id ends with. The table is a function-local
 * static built on first use and only read afterwards.
 */
#include "editors/ParameterHelp.h"

namespace ambient
{
    namespace
    {
        using parameter_help_detail::HelpRows;
        using HelpTable = std::map<juce::String, HelpRows>;

        // Keys of fewer code points never qualify as an id's ending.
        constexpr int shortestSuffixKey = 2;

        // A function-local static, so the table is built once, on the first call, and every later
        // call returns the same object.
        const HelpTable& getHelpTable()
        {
            static const HelpTable table{
                { "Canyon Bloom",
                  {
                      { "size", "Size of the virtual room" },
                      { "damping", "How quickly the high frequencies die away in the tail" },
                      { "width", "Stereo width of the reverb" },
                      { "freeze", "Hold the current tail forever" },
                      { "mix", "Balance between the dry signal and the reverb" },
                      { "type", "Character of the space: room, chamber, hall, plate or cathedral" },
                      { "decayman", "Set the decay time by hand instead of from the space type" },
                      { "decay", "Length of the reverb tail" },
                      { "predelay", "Time before the reverb starts" },
                      { "early", "Level of the early reflections" },
                      { "diffusion", "Density of the echoes inside the tail" },
                      { "highcut", "Removes high frequencies from the reverb" },
                      { "lowcut", "Removes low frequencies from the reverb" },
                      { "mod", "Gentle pitch movement that keeps the tail from ringing" },
                      { "output", "Output level" },
                  } },
            };

            return table;
        }
    } // namespace

    juce::String getParameterHelp (const juce::String& productKey, const juce::String& parameterId)
    {
        const auto& table = getHelpTable();
        // An unknown product finds nothing and gives the empty text without searching any rows.
        const auto product = table.find (productKey);

        return product != table.end() ? parameter_help_detail::lookUp (product->second, parameterId) : juce::String();
    }

    juce::String parameter_help_detail::lookUp (const HelpRows& rows, const juce::String& parameterId)
    {
        // The exact id wins outright, even where a longer key would also end it.
        if (const auto exact = rows.find (parameterId); exact != rows.end())
            return exact->second;

        // Two different keys of one length cannot both end the same id, so the scan order does
        // not decide between equally long keys.
        const juce::String* best = nullptr;
        int bestLength = 0;

        // A full scan of the product's rows, since the map's order does not group keys by their
        // endings; for "fx_predelay" only "predelay" (8 code points) ends it, so that row's text
        // is returned.
        for (const auto& [key, text] : rows)
        {
            const auto length = key.length();

            // Strict greater-than keeps the longest match found so far; a one-character key is
            // skipped even when it is the id's last character.
            if (length >= shortestSuffixKey && length > bestLength && parameterId.endsWith (key))
            {
                best = &text;
                bestLength = length;
            }
        }

        // An empty id ends with no key of two or more characters, so it reaches here with best
        // still null and gets the empty text.
        return best != nullptr ? *best : juce::String();
    }
} // namespace ambient
