#include "ui/JuceCompat.h"

#include <cmath>
#include <cstring>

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

    static constexpr unsigned char signatures[4][4] {
        { 0x00, 0x01, 0x00, 0x00 }, { 'O', 'T', 'T', 'O' }, { 't', 'r', 'u', 'e' }, { 't', 't', 'c', 'f' }
    };

    for (const auto& signature : signatures)
        if (std::memcmp (data, signature, sizeof (signature)) == 0)
            return true;

    return false;
}
} // namespace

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
    if (data == nullptr || ! startsLikeAFontFile (data, numBytes))
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, numBytes);
    return isUsableTypeface (typeface) ? typeface : juce::Typeface::Ptr();
}

juce::String fromUtf8 (const char* utf8Text)
{
    return utf8Text == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (utf8Text));
}
} // namespace vt
