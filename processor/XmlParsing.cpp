#include "processor/XmlParsing.h"

namespace ambient
{
    namespace
    {
        // Advances p past the first occurrence of the ASCII text end; false when it never comes.
        bool skipPast (juce::CharPointer_UTF32& p, const char* end)
        {
            const auto length = static_cast<int> (std::strlen (end));

            for (; *p != 0; ++p)
            {
                if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (end), length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            return false;
        }

        bool startsWith (juce::CharPointer_UTF32 p, const char* text)
        {
            const auto length = static_cast<int> (std::strlen (text));
            return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (text), length) == 0;
        }
    }

    bool xmlNestingIsWithin (const juce::String& text, int maxDepth)
    {
        // UTF-32 so that stepping one character is one increment, whatever the bytes were.
        const auto wide = text.toUTF32();
        auto p = wide;
        int depth = 0;

        while (*p != 0)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (p, "-->"))
                    return true;
                continue;
            }

            if (startsWith (p, "<![CDATA["))
            {
                if (! skipPast (p, "]]>"))
                    return true;
                continue;
            }

            if (startsWith (p, "<?") || startsWith (p, "<!"))
            {
                if (! skipPast (p, ">"))
                    return true;
                continue;
            }

            if (startsWith (p, "</"))
            {
                depth = juce::jmax (0, depth - 1);
                if (! skipPast (p, ">"))
                    return true;
                continue;
            }

            // An opening tag: count it, then find its end outside quoted attribute values.
            if (++depth > maxDepth)
                return false;

            ++p;
            juce::juce_wchar quote = 0;
            juce::juce_wchar previous = 0;

            for (; *p != 0; ++p)
            {
                const auto c = *p;

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    if (previous == '/')
                        depth = juce::jmax (0, depth - 1);
                    ++p;
                    break;
                }

                previous = c;
            }
        }

        return true;
    }

    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
    {
        if (! xmlNestingIsWithin (text, maxXmlNesting))
            return {};

        return juce::XmlDocument::parse (text);
    }

    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};

        return parseXmlText (file.loadFileAsString());
    }
}
