/*
 * Loads each embedded typeface once, on its first request, from the bytes the resources return.
 * Each typeface is kept in a function-local static for the life of the module. Every public font
 * function goes through makeFont. makeFont uses the typeface when one was made, and otherwise
 * falls back to the default font with the given style flags. The spaced brand and title fonts are
 * brand fonts with a smaller glyph height and extra kerning.
 */
#include "ui/Fonts.h"

#include "resources/EmbeddedData.h"
#include "ui/JuceCompat.h"

#include <array>

namespace vt
{
    namespace
    {
        juce::Typeface::Ptr createTypeface (resources::FontFile file)
        {
            const auto font = resources::getFontData (file);
            // Each caller keeps the result in a static, so the data for any one face is turned
            // into a typeface at most once.
            return createTypefaceFromData (font.data, font.size);
        }

        // The four brand faces are made together, in weight order, on the first brand request.
        const std::array<juce::Typeface::Ptr, 4>& getBrandTypefaces()
        {
            // The array is indexed by BrandWeight, so the initialisers must stay in the order
            // light, regular, medium, semibold.
            static const std::array<juce::Typeface::Ptr, 4> faces{
                createTypeface (resources::FontFile::soraLight),
                createTypeface (resources::FontFile::soraRegular),
                createTypeface (resources::FontFile::soraMedium),
                createTypeface (resources::FontFile::soraSemiBold)
            };
            return faces;
        }

        const juce::Typeface::Ptr& getDisplayTypeface()
        {
            static const auto face = createTypeface (resources::FontFile::archivoExpandedSemiBold);
            return face;
        }

        const juce::Typeface::Ptr& getMonoMediumTypeface()
        {
            static const auto face = createTypeface (resources::FontFile::jetBrainsMonoMedium);
            return face;
        }

        juce::Font withExtraKerning (juce::Font font, float kerning)
        {
            font.setExtraKerningFactor (kerning);
            return font;
        }
    } // namespace

    const juce::Typeface::Ptr& getUiTypeface()
    {
        static const auto face = createTypeface (resources::FontFile::archivoRegular);
        return face;
    }

    const juce::Typeface::Ptr& getUiMediumTypeface()
    {
        static const auto face = createTypeface (resources::FontFile::archivoMedium);
        return face;
    }

    const juce::Typeface::Ptr& getUiItalicTypeface()
    {
        static const auto face = createTypeface (resources::FontFile::archivoItalic);
        return face;
    }

    const juce::Typeface::Ptr& getMonoTypeface()
    {
        static const auto face = createTypeface (resources::FontFile::jetBrainsMonoRegular);
        return face;
    }

    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, int styleFlags)
    {
        // The embedded faces carry their own weight and slant, so the flags only matter for
        // the fallback.
        if (typeface != nullptr)
            return makeFontFromTypeface (typeface, height);

        return juce::Font (height, styleFlags);
    }

    juce::Font getBrandFont (float height, int weightIndex)
    {
        // Clamping keeps the array index within 0..3. A weight index of 7 reads the semibold face,
        // and -1 reads the light one.
        const auto index = juce::jlimit (static_cast<int> (brandLight), static_cast<int> (brandSemiBold), weightIndex);
        return makeFont (getBrandTypefaces()[static_cast<size_t> (index)], height, juce::Font::plain);
    }

    juce::Font getSpacedBrandFont (float height)
    {
        // For a 20-unit line the glyphs are 14.8 units high, with extra kerning of 0.34 of the
        // font height between them.
        return withExtraKerning (getBrandFont (0.74f * height, brandLight), 0.34f);
    }

    juce::Font getSpacedTitleFont (float height)
    {
        // For a 20-unit line the glyphs are 17.2 units high, and the kerning is narrower than the
        // word-mark's.
        return withExtraKerning (getBrandFont (0.86f * height, brandSemiBold), 0.24f);
    }

    juce::Font getDisplayFont (float height)
    {
        return makeFont (getDisplayTypeface(), height, juce::Font::bold);
    }

    juce::Font getMonoFont (float height, bool medium)
    {
        // The bold and plain flags reach only the fallback font, because an embedded face draws
        // its own weight.
        return medium ? makeFont (getMonoMediumTypeface(), height, juce::Font::bold)
                      : makeFont (getMonoTypeface(), height, juce::Font::plain);
    }
} // namespace vt
