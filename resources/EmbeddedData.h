#pragma once

#include <cstddef>

// The font files and knob-body images compiled into the module, reached by what they are
// rather than by name. The bytes are constant for the module's whole life.
namespace vt::resources
{
    struct EmbeddedData
    {
        const void* data = nullptr;
        size_t size = 0;
    };

    enum class FontFile
    {
        soraLight,
        soraRegular,
        soraMedium,
        soraSemiBold,
        archivoRegular,
        archivoMedium,
        archivoItalic,
        archivoExpandedSemiBold,
        jetBrainsMonoRegular,
        jetBrainsMonoMedium
    };

    EmbeddedData getFontData (FontFile font) noexcept;

    // Knob body renderings (PNG, 8-bit RGBA): 256 × 256 for small pixel sizes, 512 × 512 for
    // large ones.
    EmbeddedData getKnobBodyImageData() noexcept;
    EmbeddedData getKnobBodySmallImageData() noexcept;
} // namespace vt::resources
