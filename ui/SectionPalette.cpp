#include "ui/SectionPalette.h"

#include "ui/Theme.h"

#include <array>

namespace vt
{
    juce::Colour getSectionColour (int index) noexcept
    {
        static const std::array<juce::Colour, sectionPaletteSize> palette{
            theme::lavender, theme::steelBlue, theme::sageGreen, theme::amber, theme::rose, theme::sand
        };

        // C++ remainder keeps the dividend's sign; the second step folds negatives onto 0..5.
        const auto wrapped = ((index % sectionPaletteSize) + sectionPaletteSize) % sectionPaletteSize;
        return palette[static_cast<size_t> (wrapped)];
    }
} // namespace vt
