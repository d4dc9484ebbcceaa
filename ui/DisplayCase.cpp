#include "ui/DisplayCase.h"

namespace vt
{
    namespace
    {
        bool isAbbreviation (const juce::String& lowerCaseWord)
        {
            static const juce::StringArray abbreviations{ "lfo", "lp", "hp", "bp", "fx", "daw", "bpm", "adsr" };
            return abbreviations.contains (lowerCaseWord);
        }
    } // namespace

    juce::String toDisplayCase (const juce::String& text)
    {
        if (text.isEmpty() || text != text.toUpperCase())
            return text;

        // Splitting at every single space keeps runs of spaces as empty tokens, so joining
        // with single spaces gives the original spacing back.
        juce::StringArray words;
        words.addTokens (text.toLowerCase(), " ", "");

        for (auto& word : words)
        {
            if (word.isEmpty() || !juce::CharacterFunctions::isLetter (word[0]))
                continue;

            word = isAbbreviation (word) ? word.toUpperCase()
                                         : word.substring (0, 1).toUpperCase() + word.substring (1);
        }

        return words.joinIntoString (" ");
    }
} // namespace vt
