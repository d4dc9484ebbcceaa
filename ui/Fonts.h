#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typefaces and the few font functions through which all text of the interface
// is set. Three families, three roles: Sora for the brand (header, word-mark, section titles),
// Archivo for the interface text, JetBrains Mono for read-outs; Archivo Expanded for large names.
//
// The typeface getters return a pointer that lives until the module unloads; it is null when
// the platform cannot make a typeface from the embedded bytes, and every font function then
// falls back to the default sans-serif font of the requested height.
namespace vt
{
    const juce::Typeface::Ptr& getUiTypeface(); // Archivo Regular
    const juce::Typeface::Ptr& getUiMediumTypeface(); // Archivo Medium, for bold requests
    const juce::Typeface::Ptr& getUiItalicTypeface(); // Archivo Italic, for italic requests
    const juce::Typeface::Ptr& getMonoTypeface(); // JetBrains Mono Regular

    // Weight indexes of the brand family.
    enum BrandWeight
    {
        brandLight = 0,
        brandRegular = 1,
        brandMedium = 2,
        brandSemiBold = 3
    };

    // The font everything else builds on: the typeface at the height (its own weight and slant,
    // no extra kerning); without a typeface, the default sans-serif font with the style flags.
    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, int styleFlags);

    // The brand family; the weight index is clamped to 0..3.
    juce::Font getBrandFont (float height, int weightIndex);

    // Widely spaced light brand font of the word-mark: glyphs at 74 % of the line height h.
    juce::Font getSpacedBrandFont (float height);

    // Spaced semibold brand font of section titles: glyphs at 86 % of the line height h.
    juce::Font getSpacedTitleFont (float height);

    // The expanded display face for large names.
    juce::Font getDisplayFont (float height);

    // The monospaced read-out face, medium weight when asked.
    juce::Font getMonoFont (float height, bool medium);
} // namespace vt
