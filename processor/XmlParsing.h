#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ambient
{
    // Elements nested deeper than this are refused before parsing. Our own trees are three
    // levels deep; JUCE's parser and the ValueTree conversions recurse once per level, so a
    // hostile chunk or preset file nested a hundred thousand levels deep would overflow the stack.
    inline constexpr int maxXmlNesting = 64;

    // The document element of an XML text, or null when the text is not valid UTF-8, is not
    // plain element XML (below) or does not parse.
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    // The same for a file's whole content; null for a missing or unreadable file.
    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    // Whether the text is the kind of XML that a ValueTree writes, which is all the state and
    // preset formats need: an optional declaration and comments, then one root element of
    // elements with quoted attributes, white space between them, nested at most maxDepth deep;
    // no character data, no CDATA, no DTD, no processing instruction inside the root, no
    // attribute given twice, only the five named entities and character references.
    // JUCE 7.0.5's XmlDocument is only trusted with such text: fed the rest it loops forever on a
    // processing instruction followed by character data, reads past its buffer when a character
    // entity in character data expands to markup, and recovers from a malformed tag by reading on
    // as character data.
    bool isPlainElementXml (const juce::String& text, int maxDepth);
}
