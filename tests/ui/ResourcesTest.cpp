/*
 * Tests the embedded resources: which names getNamedResource answers, how it hashes name bytes,
 * and whether the backdrop, knob bodies and fonts start with their formats' markers and decode to
 * the expected sizes. A name lookup reports the size through an out parameter, and every miss must
 * write 0 into it.
 */
#include "resources/EmbeddedData.h"
#include "resources/NamedResource.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using vt::resources::getNamedResource;

    TEST (NamedResource, OnlyTheBackdropIsFoundByName)
    {
        struct Case
        {
            const char* name;
            bool found;
        };
        const Case cases[]{
            { "backdrop_jpg", true },
            { "backdrop.jpg", false }, // source file names are not looked up
            { "knobbody_png", false }, // knob images are reached by their data, not by name
            { "knobbodysmall_png", false },
            { "Backdrop_jpg", false },
            { "", false },
            { nullptr, false },
        };

        for (const auto& c : cases)
        {
            // Starting at -1 proves that a miss actively writes 0 instead of leaving the value
            // untouched.
            int size = -1;
            const auto* data = getNamedResource (c.name, size);
            // A null name is printed as "(null)", because a null char pointer cannot be streamed.
            EXPECT_EQ (data != nullptr, c.found) << (c.name != nullptr ? c.name : "(null)");
            EXPECT_EQ (size > 0, c.found) << (c.name != nullptr ? c.name : "(null)");

            if (!c.found)
            {
                EXPECT_EQ (size, 0);
            }
        }
    }

    // With bytes taken as signed, "backdrop_n" + 0xF6 + ")" hashes like "backdrop_jpg":
    // 'n' × 961 + (0xF6 − 256) × 31 + ')' = 'j' × 961 + 'p' × 31 + 'g'. Read unsigned, its hash
    // would be 256 × 31 higher and nothing would match.
    TEST (NamedResource, HashesNameBytesAsSignedValues)
    {
        int size = 0;
        const auto* backdrop = getNamedResource ("backdrop_jpg", size);
        const auto backdropSize = size;

        // The colliding name must return the very same pointer and size as the real name.
        EXPECT_EQ (getNamedResource ("backdrop_n\xf6)", size), backdrop);
        EXPECT_EQ (size, backdropSize);

        // An extra trailing byte changes the hash, so this name misses and the size reads 0.
        EXPECT_EQ (getNamedResource ("backdrop_jpg\xe9", size), nullptr);
        EXPECT_EQ (size, 0);
    }

    TEST (EmbeddedImages, BackdropIsAProgressiveJpegOfItsPixelSize)
    {
        int size = 0;
        const auto* data = getNamedResource ("backdrop_jpg", size);
        ASSERT_NE (data, nullptr);

        const auto* bytes = reinterpret_cast<const unsigned char*> (data);
        ASSERT_GT (size, 4);
        // FF D8 is the JPEG start-of-image marker.
        EXPECT_EQ (bytes[0], 0xff);
        EXPECT_EQ (bytes[1], 0xd8);

        // A progressive JPEG has a start-of-frame marker of type 2 (FF C2).
        bool progressive = false;
        // The scan stops at the first FF C2 pair. The condition i + 1 < size keeps both bytes of
        // the pair inside the data.
        for (int i = 0; i + 1 < size && !progressive; ++i)
            progressive = bytes[i] == 0xff && bytes[i + 1] == 0xc2;
        EXPECT_TRUE (progressive);

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 1536);
        EXPECT_EQ (image.getHeight(), 1024);
    }

    TEST (EmbeddedImages, KnobBodiesDecodeToTheirSizesWithTransparentCornersAndAnOpaqueBody)
    {
        struct Case
        {
            const char* what;
            vt::resources::EmbeddedData data;
            int side;
        };
        const Case cases[]{
            { "knob-body", vt::resources::getKnobBodyImageData(), 256 },
            { "knob-body-small", vt::resources::getKnobBodySmallImageData(), 512 },
        };

        for (const auto& c : cases)
        {
            ASSERT_NE (c.data.data, nullptr) << c.what;
            // The data must begin with the PNG signature.
            EXPECT_EQ (std::memcmp (c.data.data, "\x89PNG", 4), 0) << c.what;

            const auto image = juce::ImageFileFormat::loadFrom (c.data.data, c.data.size);
            ASSERT_TRUE (image.isValid()) << c.what;
            EXPECT_EQ (image.getWidth(), c.side) << c.what;
            EXPECT_EQ (image.getHeight(), c.side) << c.what;
            EXPECT_TRUE (image.hasAlphaChannel()) << c.what;
            // Both top corners must be fully transparent and the centre fully opaque.
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.what;
            EXPECT_EQ (image.getPixelAt (c.side - 1, 0).getAlpha(), 0) << c.what;
            EXPECT_EQ (image.getPixelAt (c.side / 2, c.side / 2).getAlpha(), 255) << c.what;
        }
    }

    TEST (EmbeddedFonts, EveryFontFileIsATrueTypeFile)
    {
        using vt::resources::FontFile;

        for (const auto file : { FontFile::soraLight, FontFile::soraRegular, FontFile::soraMedium, FontFile::soraSemiBold,
                                 FontFile::archivoRegular, FontFile::archivoMedium, FontFile::archivoItalic,
                                 FontFile::archivoExpandedSemiBold, FontFile::jetBrainsMonoRegular,
                                 FontFile::jetBrainsMonoMedium })
        {
            const auto font = vt::resources::getFontData (file);
            ASSERT_NE (font.data, nullptr) << (int) file;
            // The font data must be longer than 12 bytes, so the 4-byte comparison below stays
            // inside it.
            ASSERT_GT (font.size, 12u) << (int) file;
            // 00 01 00 00 is the TrueType sfnt version tag.
            EXPECT_EQ (std::memcmp (font.data, "\x00\x01\x00\x00", 4), 0) << (int) file;
        }
    }
} // namespace
