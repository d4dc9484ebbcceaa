#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

// Pictures of knob parts kept as images at device resolution, so that a repaint composites
// pixels instead of stroking paths again. Part of the knob painter (ui/KnobPainter.h).
// Message thread only, like all painting.
namespace vt
{
    // Where a block of pixels around a knob (or a read-out) lies on the device of a graphics
    // context, and the context's transform, for rendering that block into an image that lands on
    // whole device pixels.
    struct KnobDeviceFrame
    {
        juce::AffineTransform transform; // logical to device
        float pixelScale = 1.0f;
        juce::Point<int> origin; // device pixel of the image's top-left corner
        int width = 0; // size of the image in device pixels
        int height = 0;
        juce::Point<float> fraction; // the anchor's device position less the origin
    };

    // The frame of the square that reaches extent logical units from the centre, or nothing when
    // the context is not JUCE's software renderer, its transform rotates, shears or scales the
    // two axes differently, or the square would exceed 2048 device pixels: there a picture
    // could not be laid on whole pixels, so the caller draws with vectors.
    std::optional<KnobDeviceFrame> findKnobDeviceFrame (juce::Graphics& g, juce::Point<float> centre, float extent);

    // The same for a rectangle, anchored at its top-left corner, with a pixel of margin.
    std::optional<KnobDeviceFrame> findKnobDeviceFrame (juce::Graphics& g, juce::Rectangle<float> area);

    // A transparent image of the frame's square, with a context whose logical coordinates are
    // those of the frame's graphics.
    juce::Image createKnobLayerImage (const KnobDeviceFrame& frame);
    void prepareKnobLayerGraphics (juce::Graphics& layer, const KnobDeviceFrame& frame);

    // Composites an image made for the frame at full opacity onto whole device pixels, inside
    // the current clip.
    void drawKnobLayerImage (juce::Graphics& g, const KnobDeviceFrame& frame, const juce::Image& image);

    // What a cached picture depends on, as a short list of 32-bit words compared exactly.
    class KnobPictureKey
    {
    public:
        KnobPictureKey& add (std::uint32_t word) noexcept;
        KnobPictureKey& add (float value) noexcept;
        KnobPictureKey& add (int value) noexcept { return add (static_cast<std::uint32_t> (value)); }
        KnobPictureKey& add (bool value) noexcept { return add (static_cast<std::uint32_t> (value ? 1 : 0)); }
        KnobPictureKey& add (juce::Colour colour) noexcept { return add (static_cast<std::uint32_t> (colour.getARGB())); }

        bool operator== (const KnobPictureKey& other) const noexcept;
        std::size_t hash() const noexcept;

    private:
        static constexpr int capacity = 40;
        std::array<std::uint32_t, capacity> words{};
        int count = 0;
    };

    // Images by key, at most maxEntries of them and at most maxBytes of pixels; the least recently
    // used go first. An image handed out stays valid after its entry goes (juce::Image shares
    // its pixels).
    class KnobPictureCache
    {
    public:
        KnobPictureCache (int maxEntries, std::size_t maxBytes);

        // The image stored under the key, or an invalid image.
        juce::Image find (const KnobPictureKey& key);
        void store (const KnobPictureKey& key, const juce::Image& image);

        int getNumEntries() const noexcept { return (int) entries.size(); }
        std::size_t getNumBytes() const noexcept { return bytes; }
        void clear();

    private:
        struct Hash
        {
            std::size_t operator() (const KnobPictureKey& key) const noexcept { return key.hash(); }
        };

        struct Entry
        {
            juce::Image image;
            std::uint64_t lastUse = 0;
        };

        void evictOldest();

        int maxEntries;
        std::size_t maxBytes;
        std::unordered_map<KnobPictureKey, Entry, Hash> entries;
        std::size_t bytes = 0;
        std::uint64_t clock = 0;
    };

    // The two caches of the knob painter: the layers that stay while a knob's value moves, and
    // whole knobs that are painted again unchanged.
    KnobPictureCache& getKnobLayerCache();
    KnobPictureCache& getKnobPictureCache();
} // namespace vt
