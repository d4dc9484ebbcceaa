/*
 * Checks that each embedded typeface loads with the family and style its file declares, and that
 * the getters return one shared typeface. It also checks how makeFont, getBrandFont and the spaced
 * fonts set height, kerning, face and the fallback's flags. faceCases pairs each font builder with
 * the names expected on each platform. Comparing typeface pointers shows whether two calls got the
 * same face.
 */
#include "ui/Fonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    // The font is built by a function, so each face loads when a test calls it.
    struct FaceCase
    {
        const char* what;
        std::function<juce::Font()> font;
        const char* family;
        const char* style;
        const char* fullName;
    };

    // The family, style and full name each embedded file declares in its name table. FreeType
    // reports the typographic family and style; JUCE 7.0.5 on Windows names a typeface made from
    // memory by its full name and leaves its style empty.
    const std::vector<FaceCase>& faceCases()
    {
        // Built once on first use; being static, the list stays alive for every test that reads
        // it.
        static const std::vector<FaceCase> cases{
            { "brand light", []
              { return vt::getBrandFont (12.0f, 0); },
              "Sora", "Light", "Sora Light" },
            { "brand regular", []
              { return vt::getBrandFont (12.0f, 1); },
              "Sora", "Regular", "Sora Regular" },
            { "brand medium", []
              { return vt::getBrandFont (12.0f, 2); },
              "Sora", "Medium", "Sora Medium" },
            { "brand semibold", []
              { return vt::getBrandFont (12.0f, 3); },
              "Sora", "SemiBold", "Sora SemiBold" },
            { "ui regular", []
              { return vt::makeFont (vt::getUiTypeface(), 12.0f, 0); },
              "Archivo", "Regular", "Archivo Regular" },
            { "ui medium", []
              { return vt::makeFont (vt::getUiMediumTypeface(), 12.0f, 0); },
              "Archivo", "Medium", "Archivo Medium" },
            { "ui italic", []
              { return vt::makeFont (vt::getUiItalicTypeface(), 12.0f, 0); },
              "Archivo", "Italic", "Archivo Italic" },
            { "display", []
              { return vt::getDisplayFont (12.0f); },
              "Archivo Expanded", "SemiBold", "Archivo Expanded SemiBold" },
            { "mono regular", []
              { return vt::getMonoFont (12.0f, false); },
              "JetBrains Mono", "Regular", "JetBrains Mono Regular" },
            { "mono medium", []
              { return vt::getMonoFont (12.0f, true); },
              "JetBrains Mono", "Medium", "JetBrains Mono Medium" },
        };
        return cases;
    }

    TEST (EmbeddedFaces, EveryFaceLoadsWithItsFamilyAndStyle)
    {
        for (const auto& c : faceCases())
        {
            const auto font = c.font();
            const auto typeface = font.getTypefacePtr();
            // The assertion stops at the first face that fails to load, since the name checks
            // below dereference it.
            ASSERT_NE (typeface, nullptr) << c.what;
#if JUCE_WINDOWS
            EXPECT_EQ (typeface->getName(), juce::String (c.fullName)) << c.what;
#else
            EXPECT_EQ (typeface->getName(), juce::String (c.family)) << c.what;
            EXPECT_EQ (typeface->getStyle(), juce::String (c.style)) << c.what;
#endif
            // The font must report the same name as its typeface.
            EXPECT_EQ (font.getTypefaceName(), typeface->getName()) << c.what;
        }
    }

    TEST (EmbeddedFaces, GettersReturnTheSameTypefaceEveryTime)
    {
        // The first check compares reference addresses; the others compare the returned typeface
        // pointers.
        EXPECT_EQ (&vt::getUiTypeface(), &vt::getUiTypeface());
        EXPECT_EQ (vt::getUiTypeface(), vt::getUiTypeface());
        EXPECT_EQ (vt::getUiMediumTypeface(), vt::getUiMediumTypeface());
        EXPECT_EQ (vt::getUiItalicTypeface(), vt::getUiItalicTypeface());
        EXPECT_EQ (vt::getMonoTypeface(), vt::getMonoTypeface());
        // Two heights of one weight share a typeface, so the height lives in the font, not the
        // face.
        EXPECT_EQ (vt::getBrandFont (10.0f, 2).getTypefacePtr(), vt::getBrandFont (30.0f, 2).getTypefacePtr());
    }

    TEST (MakeFont, UsesTheTypefaceAtExactlyTheHeightWithoutKerning)
    {
        const auto font = vt::makeFont (vt::getUiMediumTypeface(), 13.5f, juce::Font::italic);

        EXPECT_EQ (font.getTypefacePtr(), vt::getUiMediumTypeface());
        EXPECT_FLOAT_EQ (font.getHeight(), 13.5f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
        EXPECT_FALSE (font.isItalic()); // the face carries its own slant; the flags are for the fallback
    }

    TEST (MakeFont, WithoutATypefaceFallsBackToTheDefaultSansSerifWithTheFlags)
    {
        const auto font = vt::makeFont (nullptr, 11.0f, juce::Font::bold | juce::Font::italic);

        // With a null typeface, the default sans-serif is used and the bold and italic flags are
        // kept, unlike the case above.
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
        EXPECT_TRUE (font.isBold());
        EXPECT_TRUE (font.isItalic());
    }

    TEST (BrandFont, WeightIndexIsClampedToTheFourFaces)
    {
        struct Case
        {
            int index;
            int expectedFace;
        };
        // Indices are clamped into 0 to 3, so −100 gives face 0 and 7 gives face 3.
        for (const auto& c : { Case{ -1, 0 }, Case{ -100, 0 }, Case{ 0, 0 }, Case{ 3, 3 }, Case{ 4, 3 }, Case{ 7, 3 } })
            EXPECT_EQ (vt::getBrandFont (12.0f, c.index).getTypefacePtr(),
                       vt::getBrandFont (12.0f, c.expectedFace).getTypefacePtr())
                << c.index;

        // Without this check, the clamp checks would also pass if every index gave the same face.
        EXPECT_NE (vt::getBrandFont (12.0f, 0).getTypefacePtr(), vt::getBrandFont (12.0f, 3).getTypefacePtr());
    }

    TEST (SpacedFonts, SetTheirGlyphsInAShareOfTheLineWithExtraKerning)
    {
        struct Case
        {
            const char* what;
            juce::Font font;
            float height;
            float kerning;
            int face;
        };
        // Glyph heights are a fixed share of the requested height: 74% for the word-mark and 86%
        // for the title, so 25 × 0.74 = 18.5.
        const Case cases[]{
            { "word-mark", vt::getSpacedBrandFont (10.0f), 7.4f, 0.34f, vt::brandLight },
            { "title", vt::getSpacedTitleFont (10.0f), 8.6f, 0.24f, vt::brandSemiBold },
            { "word-mark at 25", vt::getSpacedBrandFont (25.0f), 18.5f, 0.34f, vt::brandLight },
        };

        for (const auto& c : cases)
        {
            EXPECT_NEAR (c.font.getHeight(), c.height, 1.0e-5f) << c.what;
            EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning) << c.what;
            // Faces are shared across heights, so comparing against the brand font at height 1 is
            // enough.
            EXPECT_EQ (c.font.getTypefacePtr(), vt::getBrandFont (1.0f, c.face).getTypefacePtr()) << c.what;
        }
    }
} // namespace
