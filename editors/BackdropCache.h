#pragma once

#include "ui/ImageCacheEntry.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace ambient
{
    // Embedded pictures scaled to the exact physical size an editor paints them at, kept so a
    // repaint only composites. One entry per name and size met, oldest first: more than
    // maxEntries - 1 entries make room by dropping the oldest before a new one goes in, and the
    // entries together never hold more than maxBytes of pixels (dragging the resize corner on
    // a high-density display meets a new size at every step, each a full-window picture), except
    // that the newest entry, the size being painted, is always kept.
    //
    // The decoded full-size pictures are kept apart, one per name, including a failed decode
    // (an invalid image), so nothing is decoded twice. Message thread only.
    class BackdropCache
    {
    public:
        static constexpr int defaultMaxEntries = 25;
        // Two full-size pictures of the largest editor (2.5 times its design size) on a display
        // of pixel scale 2, with room to spare.
        static constexpr std::int64_t defaultMaxBytes = 96 * 1024 * 1024;

        using Loader = std::function<juce::Image (const juce::String& name)>;

        // The loader decodes a picture by name; the default reads the embedded resources.
        explicit BackdropCache (int maxEntries = defaultMaxEntries,
                                std::int64_t maxBytes = defaultMaxBytes,
                                Loader loader = {});

        // The one cache all editors of the module share.
        static BackdropCache& getShared();

        // The picture called name, cropped to the aspect of width × height around its centre and
        // scaled to exactly that size; an invalid image when the picture is missing or the size
        // is empty.
        juce::Image get (const juce::String& name, int width, int height);

        const std::deque<vt::ImageCacheEntry>& getEntries() const noexcept { return entries; }
        std::int64_t getBytesHeld() const noexcept { return bytesHeld; }
        int getNumDecodes() const noexcept { return numDecodes; }

        // The embedded picture called name, decoded; invalid when missing or not an image.
        static juce::Image loadEmbedded (const juce::String& name);

        // What scaling the full-size picture to width × height makes: the centred crop of the
        // target's aspect, halved with high quality while it is at least twice the target's
        // width, then rescaled to the exact size.
        static juce::Image scaleToCover (const juce::Image& full, int width, int height);

        static std::int64_t bytesOf (const juce::Image& image);

    private:
        const juce::Image& getFullSize (const juce::String& name);

        const int maxEntries;
        const std::int64_t maxBytes;
        Loader loader;
        std::deque<vt::ImageCacheEntry> entries;
        std::map<juce::String, juce::Image> fullSize;
        std::int64_t bytesHeld = 0;
        int numDecodes = 0;
    };
}
