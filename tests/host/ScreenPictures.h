#pragma once

#include <juce_graphics/juce_graphics.h>

// What the end-to-end editor tests read out of screenshots, on every platform.
namespace aurelle_host
{
    // Pixels that are not black: the host window is filled black under the plug-in's window, and the
    // editor's darkest surfaces are a little above it.
    int countPainted (const juce::Image& image, int threshold = 4);

    // Pixels that differ between two pictures of the same size (all of them when the sizes differ).
    int differingPixels (const juce::Image& first, const juce::Image& second);

    // Pixels at least this bright in an area of a picture (in the picture's own pixels).
    int countBrighterThan (const juce::Image& image, juce::Rectangle<int> area, int threshold);

    // Writes a PNG and says where; false when it could not.
    bool savePng (const juce::Image& image, const juce::File& file);
} // namespace aurelle_host
