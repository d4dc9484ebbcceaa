/*
 * Rewrites the number attributes of a tree read from outside as doubles, through the project's own
 * reader, removing any that hold no finite number.
 */
#include "processor/StateFormat.h"

#include "processor/NumberReading.h"

namespace ambient::state_format
{
    namespace
    {
        void rewriteNumber (juce::ValueTree& tree, const juce::Identifier& name)
        {
            if (!tree.hasProperty (name))
                return;

            // Text "0.25" becomes the double 0.25, text "abc" is removed, and an absent property
            // is left absent.
            if (const auto number = readNumber (tree.getProperty (name)))
                tree.setProperty (name, limitToFloatRange (*number), nullptr);
            else
                tree.removeProperty (name, nullptr);
        }
    }

    void readNumbersFromText (juce::ValueTree& tree)
    {
        rewriteNumber (tree, randomAmountAttribute);
        rewriteNumber (tree, presetAttribute);

        // Only direct children are visited; deeper elements are not rewritten.
        for (auto child : tree)
        {
            if (child.hasType (varyType))
            {
                // Downwards, so a removal does not move the properties still to come. An "id"
                // is a name, whatever element carries it.
                for (int i = child.getNumProperties(); --i >= 0;)
                    if (const auto name = child.getPropertyName (i); name != juce::Identifier (idAttribute))
                        rewriteNumber (child, name);
            }
            else
            {
                rewriteNumber (child, valueAttribute);
            }
        }
    }
}
