#include "processor/XmlParsing.h"

#include <set>

namespace ambient
{
    namespace
    {
        using Pointer = juce::String::CharPointerType;

        bool startsWith (Pointer p, const char* text)
        {
            const auto length = static_cast<int> (std::strlen (text));
            return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (text), length) == 0;
        }

        // Advances p past the first occurrence of end; false when it never comes.
        bool skipPast (Pointer& p, const char* end)
        {
            const auto length = static_cast<int> (std::strlen (end));

            for (; *p != 0; ++p)
            {
                if (startsWith (p, end))
                {
                    p += length;
                    return true;
                }
            }

            return false;
        }

        bool skipWhiteSpace (Pointer& p)
        {
            const auto start = p;

            while (juce::CharacterFunctions::isWhitespace (*p))
                ++p;

            return p != start;
        }

        bool isNameCharacter (juce::juce_wchar c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        bool readName (Pointer& p, juce::String& name)
        {
            const auto start = p;

            while (isNameCharacter (*p))
                ++p;

            name = juce::String (start, p);
            return p != start;
        }

        // "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;" or "&#x41;"; p stands on the '&'.
        bool skipEntity (Pointer& p)
        {
            for (const auto* named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            {
                if (startsWith (p, named))
                {
                    p += static_cast<int> (std::strlen (named));
                    return true;
                }
            }

            if (! startsWith (p, "&#"))
                return false;

            p += 2;
            const bool hex = *p == 'x';

            if (hex)
                ++p;

            int digits = 0;

            for (; *p != ';'; ++p, ++digits)
                if (digits > 8 || ! (hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : juce::CharacterFunctions::isDigit (*p)))
                    return false;

            ++p;
            return digits > 0;
        }

        // A quoted attribute value; p stands on the quote.
        bool skipAttributeValue (Pointer& p)
        {
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return false;

            for (++p; *p != quote; )
            {
                if (*p == 0 || *p == '<')
                    return false;

                if (*p == '&')
                {
                    if (! skipEntity (p))
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
            return true;
        }

        // An opening tag after its '<'. Sets selfClosing for "/>".
        bool skipOpeningTag (Pointer& p, bool& selfClosing)
        {
            juce::String name;

            if (! readName (p, name))
                return false;

            std::set<juce::String> attributes;

            for (;;)
            {
                const bool spaced = skipWhiteSpace (p);

                if (startsWith (p, "/>"))
                {
                    p += 2;
                    selfClosing = true;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    selfClosing = false;
                    return true;
                }

                // XML forbids an attribute twice, and JUCE lets it through: the ValueTree then
                // reads the first value and writes the last.
                if (! spaced || ! readName (p, name) || ! attributes.insert (name).second)
                    return false;

                skipWhiteSpace (p);

                if (*p != '=')
                    return false;

                ++p;
                skipWhiteSpace (p);

                if (! skipAttributeValue (p))
                    return false;
            }
        }

        // White space and comments; false at a comment that never ends.
        bool skipMisc (Pointer& p)
        {
            for (;;)
            {
                skipWhiteSpace (p);

                if (! startsWith (p, "<!--"))
                    return true;

                if (! skipPast (p, "-->"))
                    return false;
            }
        }
    }

    bool isPlainElementXml (const juce::String& text, int maxDepth)
    {
        auto p = text.getCharPointer();

        skipWhiteSpace (p);

        if (startsWith (p, "<?xml") && ! skipPast (p, "?>"))
            return false;

        if (! skipMisc (p) || *p != '<')
            return false;

        int depth = 0;

        do
        {
            if (! skipMisc (p))
                return false;

            if (startsWith (p, "</"))
            {
                p += 2;
                juce::String name;

                if (! readName (p, name))
                    return false;

                skipWhiteSpace (p);

                if (*p != '>')
                    return false;

                ++p;
                --depth;
            }
            else if (*p == '<' && isNameCharacter (p[1]))
            {
                ++p;
                bool selfClosing = false;

                if (! skipOpeningTag (p, selfClosing))
                    return false;

                if (! selfClosing && ++depth > maxDepth)
                    return false;
            }
            else
            {
                return false; // character data, CDATA, a DTD, a processing instruction, or the end
            }
        }
        while (depth > 0);

        return skipMisc (p) && *p == 0;
    }

    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
    {
        // Bytes that are not UTF-8 are no text of ours; JUCE's conversions to other encodings
        // can run past their buffers on them, here and wherever the text would travel next.
        if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8())))
            return {};

        if (! isPlainElementXml (text, maxXmlNesting))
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
