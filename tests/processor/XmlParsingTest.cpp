/*
 * Tests the two XML gates. isPlainElementXml accepts only a single root element tree with
 * attributes, optionally with a declaration, whitespace and comments around it, nested no deeper
 * than maxXmlNesting, and with only valid entity and character references. parseXmlText must
 * return null for text that is not well-formed UTF-8.
 */
#include "processor/XmlParsing.h"

#include <gtest/gtest.h>

using ambient::isPlainElementXml;

namespace
{
    // Builds depth nested empty elements; nested (2), for example, is "<A><A></A></A>".
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<A>", depth) + juce::String::repeatedString ("</A>", depth);
    }
}

// A character reference must name a character from U+0001 through U+10FFFF that is not a
// surrogate. Decimal values too large for an int, eight-digit hex values and eight digits padded
// with leading zeros are all refused, while U+FFFE and control characters such as &#1; pass.
TEST (XmlParsing, acceptsWhatValueTreesWriteAndRefusesEverythingElse)
{
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const struct
    {
        const char* name;
        juce::String text;
        bool accepted;
    } cases[] = {
        { "a state chunk's text", declaration + " <PARAMS randomAmount=\"0.3\"><PARAM id=\"size\" value=\"40.0\"/><EXTRA/><VARY/></PARAMS>", true },
        { "a preset file's text", declaration + "\r\n\r\n<PARAMS>\r\n  <PARAM id=\"size\"\r\n         value=\"40.0\"/>\r\n</PARAMS>\r\n", true },
        { "no declaration, comments around", "<!-- a --><P a='1' b=\"&lt;&amp;&#65;&#x41;\"></P><!-- b -->", true },
        { "64 levels", nested (64), true },
        { "65 levels", nested (65), false },
        { "character data", "<P>text</P>", false },
        { "an entity as character data", "<P>&#60;P/&#62;</P>", false },
        { "CDATA", "<P><![CDATA[x]]></P>", false },
        { "a DTD", "<!DOCTYPE P [<!ENTITY e \"x\">]><P a=\"&e;\"/>", false },
        { "a processing instruction inside the root", "<P><?x y?></P>", false },
        { "an unknown entity", "<P a=\"&e;\"/>", false },
        { "'<' in an attribute value", "<P a=\"<\"/>", false },
        { "an attribute twice", "<P a=\"1\" a=\"2\"/>", false },
        { "an unquoted attribute", "<P a=1/>", false },
        { "attributes without space between", "<P a=\"1\"b=\"2\"/>", false },
        { "a tag without a name", "<P><></P>", false },
        { "an unclosed root", "<P><Q/>", false },
        { "text after the root", "<P/>x", false },
        { "a second root", "<P/><Q/>", false },
        { "nothing", "", false },
        { "an endless comment", "<P/><!--", false },
        { "the largest character references", "<P a=\"&#1114111;&#x10FFFF;&#xFFFD;&#9;\"/>", true },
        { "a decimal reference past U+10FFFF", "<P a=\"&#1114112;\"/>", false },
        { "a decimal reference beyond an int", "<P a=\"&#999999999999;\"/>", false },
        { "a hex reference past U+10FFFF", "<P a=\"&#x110000;\"/>", false },
        { "a hex reference of eight digits", "<P a=\"&#xFFFFFFF0;\"/>", false },
        { "leading zeros beyond the digit limit", "<P a=\"&#00000065;\"/>", false },
        { "a reference to a surrogate", "<P a=\"&#xD800;\"/>", false },
        { "a reference to U+FFFE, a character all the same", "<P a=\"&#65534;\"/>", true },
        { "a reference to NUL", "<P a=\"&#0;\"/>", false },
        { "a control character as JUCE writes it", "<P a=\"&#1;\"/>", true },
        { "a reference without digits", "<P a=\"&#;\"/>", false },
    };

    // With 64 levels accepted and 65 refused, these cases expect ambient::maxXmlNesting to be 64.
    for (const auto& c : cases)
        EXPECT_EQ (isPlainElementXml (c.text, ambient::maxXmlNesting), c.accepted) << c.name;
}

// Each case feeds raw bytes through juce::String::fromUTF8 and expects parseXmlText to return null
// for each malformed sequence: bytes that never occur in UTF-8, an overlong form, a surrogate, a
// code point past U+10FFFF, and a lead byte cut off at the end.
TEST (XmlParsing, parsesOnlyWellFormedUtf8)
{
    const struct
    {
        const char* name;
        const char* bytes;
        bool accepted;
    } cases[] = {
        { "two-byte e acute", "<P a=\"\xc3\xa9\"/>", true },
        { "four-byte emoji", "<P a=\"\xf0\x9f\x8e\xb9\"/>", true },
        { "bytes that are never UTF-8", "<P a=\"\xff\xfe\"/>", false },
        { "an overlong form", "<P a=\"\xc1\xb9\"/>", false },
        { "a surrogate", "<P a=\"\xed\xa0\x80\"/>", false },
        { "above U+10FFFF", "<P a=\"\xf4\x90\x80\x80\"/>", false },
        { "a sequence cut short at the end", "<P/>\xe3", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::parseXmlText (juce::String::fromUTF8 (c.bytes)) != nullptr, c.accepted) << c.name;
}
