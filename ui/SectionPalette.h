#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vt
{
    // Number of colours in the section palette.
    inline constexpr int sectionPaletteSize = 6;

    // The section palette colour for any index: indexes wrap around in both directions,
    // so -1 gives the last colour (sand) and 6 the first (lavender).
    juce::Colour getSectionColour (int index) noexcept;
} // namespace vt
