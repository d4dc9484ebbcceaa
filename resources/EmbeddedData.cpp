/*
 * Turns a font choice, or one of two knob images, into a pointer and a byte count taken from the
 * generated binary-data namespace. Each getter returns the embedded bytes, with no copy made here
 * and nothing for the caller to free, and each is noexcept. The switch lists one case for each
 * font it serves; any other value gives a default EmbeddedData.
 */
#include "resources/EmbeddedData.h"

#include "AurelleBinaryData.h"

namespace vt::resources
{
    namespace
    {
        EmbeddedData wrap (const char* data, int size) noexcept
        {
            // The generated sizes are ints, and they become size_t here, so every getter hands out
            // one size type.
            return { data, static_cast<size_t> (size) };
        }
    } // namespace

    EmbeddedData getFontData (FontFile font) noexcept
    {
        namespace bin = aurelle_binary_data;

        // The switch has no default, so a compiler that checks switch coverage flags any
        // enumerator that has no case.
        switch (font)
        {
            case FontFile::soraLight:
                return wrap (bin::SoraLight_ttf, bin::SoraLight_ttfSize);
            case FontFile::soraRegular:
                return wrap (bin::SoraRegular_ttf, bin::SoraRegular_ttfSize);
            case FontFile::soraMedium:
                return wrap (bin::SoraMedium_ttf, bin::SoraMedium_ttfSize);
            case FontFile::soraSemiBold:
                return wrap (bin::SoraSemiBold_ttf, bin::SoraSemiBold_ttfSize);
            case FontFile::archivoRegular:
                return wrap (bin::ArchivoRegular_ttf, bin::ArchivoRegular_ttfSize);
            case FontFile::archivoMedium:
                return wrap (bin::ArchivoMedium_ttf, bin::ArchivoMedium_ttfSize);
            case FontFile::archivoItalic:
                return wrap (bin::ArchivoItalic_ttf, bin::ArchivoItalic_ttfSize);
            case FontFile::archivoExpandedSemiBold:
                return wrap (bin::ArchivoExpandedSemiBold_ttf, bin::ArchivoExpandedSemiBold_ttfSize);
            case FontFile::jetBrainsMonoRegular:
                return wrap (bin::JetBrainsMonoRegular_ttf, bin::JetBrainsMonoRegular_ttfSize);
            case FontFile::jetBrainsMonoMedium:
                return wrap (bin::JetBrainsMonoMedium_ttf, bin::JetBrainsMonoMedium_ttfSize);
        }

        // A value outside the listed enumerators, such as one cast from a stray int, ends here
        // with an empty result.
        return {};
    }

    // The two knob images come from the same binary-data namespace as the fonts, through the same
    // wrapper.
    EmbeddedData getKnobBodyImageData() noexcept
    {
        return wrap (aurelle_binary_data::knobbody_png, aurelle_binary_data::knobbody_pngSize);
    }

    EmbeddedData getKnobBodySmallImageData() noexcept
    {
        return wrap (aurelle_binary_data::knobbodysmall_png, aurelle_binary_data::knobbodysmall_pngSize);
    }
} // namespace vt::resources
