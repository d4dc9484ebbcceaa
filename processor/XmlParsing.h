#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ambient
{
    // Elements nested deeper than this are refused before parsing. Our own trees are three
    // levels deep; JUCE's parser and the ValueTree conversions recurse once per level, so a
    // hostile chunk or preset file nested a hundred thousand levels deep would overflow the stack.
    inline constexpr int maxXmlNesting = 64;

    // The document element of an XML text, or null when the text is not well-formed XML or nests
    // its elements deeper than maxXmlNesting.
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    // The same for a file's whole content; null for a missing or unreadable file.
    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    // Whether no element of the text lies more than maxDepth levels deep. A cheap scan that
    // understands tags, quoted attribute values, comments, CDATA and declarations; it may
    // over-count on malformed text (which the parser refuses anyway), never under-count.
    bool xmlNestingIsWithin (const juce::String& text, int maxDepth);
}
