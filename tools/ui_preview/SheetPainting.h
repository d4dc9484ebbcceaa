/*
 * Shared drawing for the preview sheets: the backdrop each sheet starts from, the darker header
 * strip, the caption text style and the PNG writer every sheet passes its image to. The two layout
 * constants are the outer margin and the width of the row-caption column.
 */
#pragma once

#include "resources/NamedResource.h"
#include "ui/Fonts.h"
#include "ui/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// What the preview sheets share: the backdrop and header strip they are drawn on, their
// captions and writing them out.
namespace aurelle_preview
{
    inline constexpr int sheetMargin = 24;
    inline constexpr int sheetCaptionWidth = 148;

    // The file is deleted first because a FileOutputStream opened on an existing file writes from
    // its end, which would leave the old bytes in front. Every attempt is reported on stdout, and
    // false comes back when the stream cannot open or the PNG encoder fails.
    inline bool save (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        const auto ok = stream.openedOk() && png.writeImageToStream (image, stream);
        std::cout << (ok ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
        return ok;
    }

    inline void paintBackdrop (juce::Graphics& g, juce::Rectangle<float> area)
    {
        g.setColour (vt::theme::background);
        g.fillRect (area);

        int size = 0;
        // The backdrop image is optional: without the named resource the plain fill above stays.
        // fillDestination scales the image to cover the whole area and crops whatever overflows.
        if (const auto* data = vt::resources::getNamedResource ("backdrop_jpg", size))
            g.drawImage (juce::ImageCache::getFromMemory (data, size), area, juce::RectanglePlacement::fillDestination);

        // A 35% veil of the background colour dims the image so panels and text stand out from it.
        g.setColour (vt::theme::background.withAlpha (0.35f));
        g.fillRect (area);
    }

    // The header strip's own darkening, without its texts, behind the dark widgets.
    inline void paintStrip (juce::Graphics& g, juce::Rectangle<float> area)
    {
        // Black goes from alpha 168 at the top to 117 at the bottom, out of 255. A one-pixel
        // accent line at alpha 76 then closes the strip's lower edge.
        g.setGradientFill (juce::ColourGradient::vertical (vt::theme::black.withAlpha ((juce::uint8) 168), area.getY(),
                                                           vt::theme::black.withAlpha ((juce::uint8) 117), area.getBottom()));
        g.fillRect (area);
        g.setColour (vt::theme::accentLight.withAlpha ((juce::uint8) 76));
        g.fillRect (area.removeFromBottom (1.0f));
    }

    inline void paintCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
                              juce::Justification justification = juce::Justification::centredLeft, float height = 12.5f)
    {
        g.setColour (colour);
        g.setFont (vt::makeFont (vt::getUiTypeface(), height, juce::Font::plain));
        // Text that is too wide is ended with an ellipsis rather than cut off.
        g.drawText (text, area, justification, true);
    }
} // namespace aurelle_preview
