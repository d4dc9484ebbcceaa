#pragma once

#include "ui/KnobPictureCache.h"

#include <functional>

// One picture at device resolution kept by its owner with the key of what it shows, so that a
// paint that would draw the same again only composites pixels: the editors repaint every control
// on every tick whether it changed or not. Message thread only, like all painting.
namespace vt
{
    class KeptPicture
    {
    public:
        // Paints the painter's drawing of the area through the kept picture: when the key, the
        // context's pixel scale and the area's size and sub-pixel place are those of the kept
        // picture, only composites it; otherwise draws it again first. Anything the painter draws
        // outside the area is clipped away, so the area must hold all of it. On a context whose
        // transform a picture cannot follow (not JUCE's software renderer, a rotation, a large
        // area) the painter draws directly.
        void paint (juce::Graphics& g, juce::Rectangle<float> area, const KnobPictureKey& key,
                    const std::function<void (juce::Graphics&)>& painter);

        // Forgets the picture.
        void reset();

        // How often the picture was drawn, for tests and benchmarks.
        int getRenderCount() const noexcept { return renders; }
        const juce::Image& getImage() const noexcept { return image; }

    private:
        juce::Image image;
        KnobPictureKey keptKey;
        int renders = 0;
    };

    // Adds a text to a key: its length and two 32-bit halves of its 64-bit hash (a key holds too
    // few words for one per character).
    void addTextToKey (KnobPictureKey& key, const juce::String& text);
} // namespace vt
