/*
 * Tests the JUCE compatibility helpers: half-to-even rounding with out-of-range input pinned to
 * int's limits, string width with extra kerning, typefaces loaded from bytes, and UTF-8
 * conversion. A second group reads the bundled font files through FontTables, a small big-endian
 * reader of the font table directory. It uses that reader to check the copy returned by
 * withTypographicWindowsMetrics, and to check that rendered capitals stand at the height the hhea
 * line predicts.
 */
#include "resources/EmbeddedData.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
    TEST (RoundHalfToEven, HalvesGoToTheEvenNeighbourAndEverythingElseToTheNearest)
    {
        constexpr auto intMax = std::numeric_limits<int>::max();
        constexpr auto intMin = std::numeric_limits<int>::min();
        constexpr auto infinity = std::numeric_limits<double>::infinity();

        struct Case
        {
            double value;
            int expected;
        };
        // 2147483646.5 lies between even 2147483646 and odd intMax and rounds to the even one;
        // −2147483647.5 rounds to even −2147483648, which is exactly intMin.
        const Case cases[]{
            { 0.5, 0 },
            { 1.5, 2 },
            { 2.5, 2 },
            { 3.5, 4 },
            { -0.5, 0 },
            { -1.5, -2 },
            { -2.5, -2 },
            { 2.4999, 2 },
            { 2.5001, 3 },
            { -2.5001, -3 },
            { 7.0, 7 },
            { 0.0, 0 },
            // Input that int cannot hold is pinned rather than converted (which would be undefined).
            { std::numeric_limits<double>::quiet_NaN(), 0 },
            { infinity, intMax },
            { -infinity, intMin },
            { 1.0e12, intMax },
            { -1.0e12, intMin },
            { 2147483646.5, 2147483646 },
            { -2147483647.5, intMin },
        };

        for (const auto& c : cases)
            EXPECT_EQ (vt::roundHalfToEven (c.value), c.expected) << c.value;
    }

    TEST (StringWidth, CountsWhiteSpaceAndScalesWithTheFont)
    {
        const auto font = vt::makeFont (vt::getUiTypeface(), 20.0f, juce::Font::plain);

        EXPECT_EQ (vt::getStringWidth (font, {}), 0.0f);
        // A trailing space must widen the measure, and doubling the height must double the width
        // to within 0.05.
        EXPECT_GT (vt::getStringWidth (font, "A "), vt::getStringWidth (font, "A"));
        EXPECT_NEAR (vt::getStringWidth (font.withHeight (40.0f), "Hall"), 2.0f * vt::getStringWidth (font, "Hall"), 0.05f);
    }

    TEST (StringWidth, ExtraKerningAddsItsShareOfTheHeightAfterEveryCharacter)
    {
        const auto plain = vt::makeFont (vt::getUiTypeface(), 20.0f, juce::Font::plain);
        const auto spaced = plain.withExtraKerningFactor (0.25f);
        const juce::String text ("DECAY");

        // With a factor of 0.25 at height 20, each of the five letters gains 5 units, 25 in all,
        // so the extra space follows the last letter too.
        EXPECT_NEAR (vt::getStringWidth (spaced, text) - vt::getStringWidth (plain, text),
                     0.25f * 20.0f * (float) text.length(), 0.01f);
    }

    TEST (TypefaceValidity, NullAndUnreadableFontDataCountAsMissing)
    {
        const char notAFont[] = "certainly not a font file";

        EXPECT_FALSE (vt::isUsableTypeface (nullptr));
        EXPECT_EQ (vt::createTypefaceFromData (nullptr, 0), nullptr);
        // Bytes that do not parse as a font give nullptr instead of a typeface, while the bundled
        // UI typeface must be usable.
        EXPECT_EQ (vt::createTypefaceFromData (notAFont, sizeof (notAFont)), nullptr);
        EXPECT_TRUE (vt::isUsableTypeface (vt::getUiTypeface()));
    }

    TEST (Utf8Text, NonAsciiCharactersSurviveAsSingleCodePoints)
    {
        const auto text = vt::fromUtf8 ("\xc2\xb1"
                                        "3 \xe2\x88\x92"
                                        "6 \xe2\x80\x93 9"); // ±3 −6 – 9

        // Each multi-byte sequence must decode to a single character, which puts the three symbols
        // at indexes 0, 3 and 6 of the nine.
        EXPECT_EQ (text.length(), 9);
        EXPECT_EQ (text[0], (juce::juce_wchar) 0x00b1);
        EXPECT_EQ (text[3], (juce::juce_wchar) 0x2212);
        EXPECT_EQ (text[6], (juce::juce_wchar) 0x2013);
        EXPECT_TRUE (vt::fromUtf8 (nullptr).isEmpty());
    }
} // namespace

namespace
{
    // Independent readings of the few font-file fields the metrics rule is about.
    struct FontTables
    {
        explicit FontTables (const juce::MemoryBlock& file) :
            bytes (static_cast<const juce::uint8*> (file.getData())), size (file.getSize()) {}

        // Font files store integers big-endian, so the first byte is the high one.
        int u16 (size_t at) const { return (bytes[at] << 8) | bytes[at + 1]; }
        // Reinterprets the 16 bits as signed, as the hhea descender needs.
        int s16 (size_t at) const { return (int) (juce::int16) u16 (at); }
        juce::uint32 u32 (size_t at) const { return (juce::uint32) u16 (at) << 16 | (juce::uint32) u16 (at + 2); }

        // Scans the table directory: the table count is the u16 at offset 4, and 16-byte records
        // start at 12, each beginning with its 4-byte tag; returns 0 when no record matches.
        size_t record (const char* tag) const
        {
            for (int i = 0; i < u16 (4); ++i)
                if (std::memcmp (bytes + 12 + 16 * i, tag, 4) == 0)
                    return (size_t) (12 + 16 * i);
            return 0;
        }

        // A record holds the table's checksum at +4, its offset at +8 and its length at +12.
        size_t table (const char* tag) const { return u32 (record (tag) + 8); }

        // Adds bytes as big-endian 32-bit words with wrap-around; a length that is not a multiple
        // of 4 counts as zero-padded, since the last bytes simply take the high positions.
        juce::uint32 sum (size_t from, size_t length) const
        {
            juce::uint32 total = 0;
            for (size_t i = 0; i < length; ++i)
                total += (juce::uint32) bytes[from + i] << (8 * (3 - (i % 4)));
            return total;
        }

        const juce::uint8* bytes;
        size_t size;
    };

    const vt::resources::FontFile allFontFiles[]{
        vt::resources::FontFile::soraLight,
        vt::resources::FontFile::soraRegular,
        vt::resources::FontFile::soraMedium,
        vt::resources::FontFile::soraSemiBold,
        vt::resources::FontFile::archivoRegular,
        vt::resources::FontFile::archivoMedium,
        vt::resources::FontFile::archivoItalic,
        vt::resources::FontFile::archivoExpandedSemiBold,
        vt::resources::FontFile::jetBrainsMonoRegular,
        vt::resources::FontFile::jetBrainsMonoMedium,
    };

    TEST (WindowsLineMetrics, CopyTakesTheTypographicLineWithValidChecksums)
    {
        for (const auto file : allFontFiles)
        {
            const auto source = vt::resources::getFontData (file);
            // The checks run on the copy, which leaves the source bytes available for the count
            // below.
            const auto patched = vt::withTypographicWindowsMetrics (source.data, source.size);
            const FontTables font (patched);
            const auto hhea = font.table ("hhea");
            const auto os2 = font.table ("OS/2");
            SCOPED_TRACE ((int) file);

            // The patch must keep the size, because the byte comparison below walks both buffers
            // by the source's size.
            ASSERT_EQ (patched.getSize(), source.size);
            EXPECT_EQ (font.u16 (os2 + 74), font.s16 (hhea + 4)); // usWinAscent = ascender
            EXPECT_EQ (font.u16 (os2 + 76), -font.s16 (hhea + 6)); // usWinDescent = -descender
            // The OS/2 record's checksum must equal a fresh sum over the table's stored length, so
            // the edit must have recomputed it.
            EXPECT_EQ (font.u32 (font.record ("OS/2") + 4), font.sum (os2, font.u32 (font.record ("OS/2") + 12)));
            // The whole-file sum must equal the constant that the head table's adjustment makes a
            // font sum to, so that adjustment was redone after the OS/2 change.
            EXPECT_EQ (font.sum (0, font.size), 0xb1b0afbau);

            // Everything outside the OS/2 metrics, the OS/2 checksum and the head adjustment is untouched.
            const auto* original = static_cast<const juce::uint8*> (source.data);
            int changedBytes = 0;
            for (size_t i = 0; i < source.size; ++i)
                changedBytes += original[i] != font.bytes[i] ? 1 : 0;
            EXPECT_LE (changedBytes, 4 + 4 + 4);

            // JUCE must still load the patched bytes as a usable typeface.
            const auto typeface = juce::Typeface::createSystemTypefaceFor (patched.getData(), patched.getSize());
            EXPECT_TRUE (vt::isUsableTypeface (typeface));
        }
    }

    TEST (WindowsLineMetrics, NonFontBytesComeBackUnchanged)
    {
        const char text[] = "no font tables in here at all";
        // Text without a table directory must come back as an equal copy of the same size.
        const auto copy = vt::withTypographicWindowsMetrics (text, sizeof (text));

        ASSERT_EQ (copy.getSize(), sizeof (text));
        EXPECT_EQ (std::memcmp (copy.getData(), text, sizeof (text)), 0);
    }

    // A font of height h sets its ascender-to-descender line in h, so a capital H stands
    // capHeight × h / (ascender − descender) tall, on every platform.
    TEST (FontHeight, CapitalsStandAtTheirShareOfTheTypographicLine)
    {
        struct Case
        {
            const char* what;
            vt::resources::FontFile file;
            juce::Font font;
        };
        const Case cases[]{
            { "Archivo", vt::resources::FontFile::archivoRegular, vt::makeFont (vt::getUiTypeface(), 100.0f, 0) },
            { "Sora", vt::resources::FontFile::soraLight, vt::getBrandFont (100.0f, vt::brandLight) },
            { "JetBrains Mono", vt::resources::FontFile::jetBrainsMonoRegular, vt::getMonoFont (100.0f, false) },
        };

        for (const auto& c : cases)
        {
            const auto source = vt::resources::getFontData (c.file);
            const juce::MemoryBlock bytes (source.data, source.size);
            const FontTables font (bytes);
            // Ascender minus a negative descender gives the full typographic line in font units.
            const auto line = font.s16 (font.table ("hhea") + 4) - font.s16 (font.table ("hhea") + 6);
            // Offset 88 of OS/2 holds the cap height; a cap height of 700 over a line of 1000, for
            // instance, expects an H 70 tall at height 100.
            const auto capHeight = font.s16 (font.table ("OS/2") + 88);

            // The H is laid out and turned into an outline, whose bounds give the drawn ink height
            // rather than any line metric.
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (c.font, "H", 0.0f, 0.0f);
            juce::Path outline;
            glyphs.createPath (outline);

            EXPECT_NEAR (outline.getBounds().getHeight(), 100.0f * (float) capHeight / (float) line, 0.5f) << c.what;
        }
    }
} // namespace
