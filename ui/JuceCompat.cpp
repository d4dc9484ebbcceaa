#include "ui/JuceCompat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>

namespace vt
{
    namespace
    {
        // TrueType, OpenType (CFF), Apple TrueType and font-collection files all open with one of
        // these four tags.
        bool startsLikeAFontFile (const void* data, size_t numBytes) noexcept
        {
            if (numBytes < 12)
                return false;

            static constexpr unsigned char signatures[4][4]{
                { 0x00, 0x01, 0x00, 0x00 }, { 'O', 'T', 'T', 'O' }, { 't', 'r', 'u', 'e' }, { 't', 't', 'c', 'f' }
            };

            for (const auto& signature : signatures)
                if (std::memcmp (data, signature, sizeof (signature)) == 0)
                    return true;

            return false;
        }

        // Big-endian reads and writes inside a font file, bounds-checked by the caller.
        std::uint32_t readU32 (const std::uint8_t* p) noexcept
        {
            return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]);
        }

        std::uint16_t readU16 (const std::uint8_t* p) noexcept
        {
            return static_cast<std::uint16_t> ((p[0] << 8) | p[1]);
        }

        void writeU32 (std::uint8_t* p, std::uint32_t value) noexcept
        {
            p[0] = static_cast<std::uint8_t> (value >> 24);
            p[1] = static_cast<std::uint8_t> (value >> 16);
            p[2] = static_cast<std::uint8_t> (value >> 8);
            p[3] = static_cast<std::uint8_t> (value);
        }

        void writeU16 (std::uint8_t* p, std::uint16_t value) noexcept
        {
            p[0] = static_cast<std::uint8_t> (value >> 8);
            p[1] = static_cast<std::uint8_t> (value);
        }

        // The sfnt checksum: the sum of the data as big-endian 32-bit words, the last one zero-padded.
        std::uint32_t sfntChecksum (const std::uint8_t* data, size_t length) noexcept
        {
            std::uint32_t sum = 0;

            for (size_t i = 0; i < length; i += 4)
            {
                std::uint8_t word[4]{};
                std::memcpy (word, data + i, std::min<size_t> (4, length - i));
                sum += readU32 (word);
            }

            return sum;
        }

        struct TableRecord
        {
            std::uint8_t* record = nullptr; // the table directory entry
            std::uint8_t* table = nullptr;
            size_t length = 0;
        };

        TableRecord findTable (std::uint8_t* font, size_t size, const char* tag) noexcept
        {
            const auto numTables = readU16 (font + 4);

            for (size_t i = 0; i < numTables && 12 + 16 * (i + 1) <= size; ++i)
            {
                auto* record = font + 12 + 16 * i;
                const auto offset = static_cast<size_t> (readU32 (record + 8));
                const auto length = static_cast<size_t> (readU32 (record + 12));

                if (std::memcmp (record, tag, 4) == 0 && offset <= size && length <= size - offset)
                    return { record, font + offset, length };
            }

            return {};
        }

#if JUCE_WINDOWS
        // Keeps the patched font copies for as long as the typefaces made from them may use them.
        const void* keepAlive (juce::MemoryBlock block)
        {
            static std::mutex lock;
            static std::list<juce::MemoryBlock> blocks;
            const std::lock_guard<std::mutex> guard (lock);
            blocks.push_back (std::move (block));
            return blocks.back().getData();
        }
#endif
    } // namespace

    juce::MemoryBlock withTypographicWindowsMetrics (const void* data, size_t numBytes)
    {
        juce::MemoryBlock copy (data, numBytes);

        if (!startsLikeAFontFile (data, numBytes))
            return copy;

        auto* font = static_cast<std::uint8_t*> (copy.getData());
        const auto hhea = findTable (font, numBytes, "hhea");
        const auto os2 = findTable (font, numBytes, "OS/2");
        const auto head = findTable (font, numBytes, "head");

        if (hhea.length < 8 || os2.length < 78 || head.length < 12)
            return copy;

        const auto ascender = static_cast<std::int16_t> (readU16 (hhea.table + 4));
        const auto descender = static_cast<std::int16_t> (readU16 (hhea.table + 6));
        writeU16 (os2.table + 74, static_cast<std::uint16_t> (std::max<int> (ascender, 0)));
        writeU16 (os2.table + 76, static_cast<std::uint16_t> (std::max<int> (-descender, 0)));
        writeU32 (os2.record + 4, sfntChecksum (os2.table, os2.length));

        // The whole file must sum to 0xB1B0AFBA, counted with the adjustment itself at zero.
        writeU32 (head.table + 8, 0);
        writeU32 (head.table + 8, 0xb1b0afbau - sfntChecksum (font, numBytes));
        return copy;
    }

    juce::Font makeFontFromTypeface (const juce::Typeface::Ptr& typeface, float height)
    {
        // The typeface constructor takes the face's family and style and keeps the pointer;
        // setHeight keeps it too, because a custom typeface suits any height.
        juce::Font font (typeface);
        font.setHeight (height);
        font.setExtraKerningFactor (0.0f);
        font.setHorizontalScale (1.0f);
        return font;
    }

    float getStringWidth (const juce::Font& font, const juce::String& text)
    {
        if (text.isEmpty())
            return 0.0f;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    int roundHalfToEven (double value) noexcept
    {
        // Converting NaN or a value outside int's range to int is undefined, so such input is
        // pinned: NaN to 0, everything else to the nearest end of the range.
        if (std::isnan (value))
            return 0;

        value = std::clamp (value, (double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max());
        const auto below = std::floor (value);
        const auto fraction = value - below;

        if (fraction < 0.5)
            return static_cast<int> (below);

        if (fraction > 0.5)
            return static_cast<int> (below) + 1;

        const auto lower = static_cast<int> (below);
        return (lower % 2 == 0) ? lower : lower + 1;
    }

    bool isUsableTypeface (const juce::Typeface::Ptr& typeface) noexcept
    {
        return typeface != nullptr && typeface->getName().isNotEmpty();
    }

    juce::Typeface::Ptr createTypefaceFromData (const void* data, size_t numBytes)
    {
        // JUCE 7.0.5's Linux typeface dereferences a null FreeType face when FreeType rejects
        // the bytes, so anything that is not a font file must not reach it.
        if (data == nullptr || !startsLikeAFontFile (data, numBytes))
            return {};

#if JUCE_WINDOWS
        data = keepAlive (withTypographicWindowsMetrics (data, numBytes));
#endif

        auto typeface = juce::Typeface::createSystemTypefaceFor (data, numBytes);
        return isUsableTypeface (typeface) ? typeface : juce::Typeface::Ptr();
    }

    juce::String fromUtf8 (const char* utf8Text)
    {
        return utf8Text == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (utf8Text));
    }
} // namespace vt
