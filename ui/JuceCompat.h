#pragma once

#include <juce_graphics/juce_graphics.h>

// The few font and number helpers that newer JUCE releases provide and 7.0.5 lacks
// (juce::FontOptions, GlyphArrangement::getStringWidth), plus the traps of 7.0.5 that
// the kit must step around. Everything that measures or builds fonts goes through here,
// so the layout solver, the painters and the tests all measure text the same way.
namespace vt
{
    // A font that uses exactly this typeface at this height (the height of the font's line,
    // ascent plus descent), with no extra kerning and a horizontal scale of 1. The style
    // comes from the typeface itself; the caller must pass a valid typeface.
    juce::Font makeFontFromTypeface (const juce::Typeface::Ptr& typeface, float height);

    // The width of the bounding box of the glyphs of the text set on one line in the font,
    // white space included, without any width limit.
    float getStringWidth (const juce::Font& font, const juce::String& text);

    // The nearest integer, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0),
    // independent of the floating-point environment's rounding mode. NaN gives 0; values beyond
    // int's range give its nearest end.
    int roundHalfToEven (double value) noexcept;

    // On Linux a typeface that FreeType could not load still comes back as an object, with an
    // empty family name; anything without a name counts as missing.
    bool isUsableTypeface (const juce::Typeface::Ptr& typeface) noexcept;

    // A typeface made from font-file bytes in memory, or null when the platform cannot use them.
    // On Windows the face is made from a copy with typographic Windows line metrics (below), so
    // a font of height h shows glyphs of the same size as FreeType does on Linux.
    juce::Typeface::Ptr createTypefaceFromData (const void* data, size_t numBytes);

    // A copy of a TrueType/OpenType file whose OS/2 usWinAscent and usWinDescent equal the hhea
    // ascender and descender, with the table and file checksums brought up to date. JUCE 7.0.5's
    // Windows typeface scales GDI glyphs so that winAscent + winDescent fills the font's height,
    // where FreeType (and newer JUCE everywhere) uses the hhea line; fonts whose Windows metrics
    // are taller (Archivo's by 39 %) would otherwise come out smaller on Windows. Bytes that
    // lack those tables come back unchanged.
    juce::MemoryBlock withTypographicWindowsMetrics (const void* data, size_t numBytes);

    // Text with characters outside ASCII (±, −, –) must be built from UTF-8 explicitly: a plain
    // const char* is read as 8-bit text by juce::String.
    juce::String fromUtf8 (const char* utf8Text);
} // namespace vt
