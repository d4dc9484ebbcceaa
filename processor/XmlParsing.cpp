#include "processor/XmlParsing.h"

#include <cstring>
#include <set>

namespace ambient
{
    namespace
    {
        using Pointer = juce::String::CharPointerType;

        // Well-formed UTF-8 by the standard's table: no overlong forms, no surrogates, nothing
        // above U+10FFFF, no sequence cut short. JUCE's own check lets some of these through,
        // and its character pointers then step past the end of the text.
        bool isWellFormedUtf8 (const juce::uint8* bytes, size_t size)
        {
            for (size_t i = 0; i < size;)
            {
                const auto lead = bytes[i];

                if (lead < 0x80)
                {
                    ++i;
                    continue;
                }

                size_t extra = 0;
                juce::uint8 low = 0x80, high = 0xbf; // allowed range of the second byte

                if (lead >= 0xc2 && lead <= 0xdf)
                    extra = 1;
                else if (lead == 0xe0)
                {
                    extra = 2;
                    low = 0xa0;
                }
                else if (lead == 0xed)
                {
                    extra = 2;
                    high = 0x9f;
                }
                else if (lead >= 0xe1 && lead <= 0xef)
                    extra = 2;
                else if (lead == 0xf0)
                {
                    extra = 3;
                    low = 0x90;
                }
                else if (lead >= 0xf1 && lead <= 0xf3)
                    extra = 3;
                else if (lead == 0xf4)
                {
                    extra = 3;
                    high = 0x8f;
                }
                else
                    return false;

                if (size - i <= extra || bytes[i + 1] < low || bytes[i + 1] > high)
                    return false;

                for (size_t k = 2; k <= extra; ++k)
                    if ((bytes[i + k] & 0xc0) != 0x80)
                        return false;

                i += extra + 1;
            }

            return true;
        }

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
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
        }

        bool readName (Pointer& p, juce::String& name)
        {
            const auto start = p;

            while (isNameCharacter (*p))
                ++p;

            name = juce::String (start, p);
            return p != start;
        }

        // A code a character reference may give: any Unicode scalar value but NUL (which would
        // end the text early). Control characters stay: JUCE writes a preset name's control
        // characters as references and must read its own state back.
        bool isReferableCharacter (juce::uint32 code) noexcept
        {
            return (code >= 1 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0x10ffff);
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

            if (!startsWith (p, "&#"))
                return false;

            p += 2;
            const bool hex = *p == 'x';

            if (hex)
                ++p;

            // A reference must name a character XML allows. JUCE 7.0.5 accumulates a decimal one
            // of up to 12 digits in an int (which overflows) and writes whatever code it gets
            // into the string, so out-of-range codes would become malformed UTF-8 inside the
            // tree. Six hex or seven decimal digits hold every allowed code without overflow.
            const int maxDigits = hex ? 6 : 7;
            juce::uint32 code = 0;
            int digits = 0;

            for (; *p != ';'; ++p, ++digits)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                       : (juce::CharacterFunctions::isDigit (*p) ? static_cast<int> (*p - '0') : -1);

                if (digits >= maxDigits || digit < 0)
                    return false;

                code = code * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit);
            }

            ++p;
            return digits > 0 && isReferableCharacter (code);
        }

        // A quoted attribute value; p stands on the quote.
        bool skipAttributeValue (Pointer& p)
        {
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return false;

            for (++p; *p != quote;)
            {
                if (*p == 0 || *p == '<')
                    return false;

                if (*p == '&')
                {
                    if (!skipEntity (p))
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

            if (!readName (p, name))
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
                if (!spaced || !readName (p, name) || !attributes.insert (name).second)
                    return false;

                skipWhiteSpace (p);

                if (*p != '=')
                    return false;

                ++p;
                skipWhiteSpace (p);

                if (!skipAttributeValue (p))
                    return false;
            }
        }

        // White space and comments; false at a comment that never ends.
        bool skipMisc (Pointer& p)
        {
            for (;;)
            {
                skipWhiteSpace (p);

                if (!startsWith (p, "<!--"))
                    return true;

                if (!skipPast (p, "-->"))
                    return false;
            }
        }
    }

    bool isPlainElementXml (const juce::String& text, int maxDepth)
    {
        auto p = text.getCharPointer();

        skipWhiteSpace (p);

        if (startsWith (p, "<?xml") && !skipPast (p, "?>"))
            return false;

        if (!skipMisc (p) || *p != '<')
            return false;

        int depth = 0;

        do
        {
            if (!skipMisc (p))
                return false;

            if (startsWith (p, "</"))
            {
                p += 2;
                juce::String name;

                if (!readName (p, name))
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

                if (!skipOpeningTag (p, selfClosing))
                    return false;

                if (!selfClosing && ++depth > maxDepth)
                    return false;
            }
            else
            {
                return false; // character data, CDATA, a DTD, a processing instruction, or the end
            }
        } while (depth > 0);

        return skipMisc (p) && *p == 0;
    }

    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
    {
        // Bytes that are not UTF-8 are no text of ours; JUCE's character pointers and conversions
        // can run past their buffers on them, here and wherever the text would travel next.
        const auto* bytes = text.toRawUTF8();

        if (!isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (bytes), std::strlen (bytes)))
            return {};

        if (!isPlainElementXml (text, maxXmlNesting))
            return {};

        return juce::XmlDocument::parse (text);
    }

    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
    {
        if (!file.existsAsFile())
            return {};

        return parseXmlText (file.loadFileAsString());
    }
}
