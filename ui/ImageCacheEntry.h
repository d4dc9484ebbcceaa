#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vt
{
    // One backdrop image scaled to a pixel size, as the editor caches it.
    struct ImageCacheEntry
    {
        juce::String name; // the resource name
        int width = 0; // pixel size the image was scaled to
        int height = 0;
        juce::Image image;
    };
} // namespace vt
