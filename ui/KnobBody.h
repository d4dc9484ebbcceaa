#pragma once

#include <juce_graphics/juce_graphics.h>

// The knob's body: an embedded rendering, scaled once per physical pixel size and cached,
// with vector light and shade drawn over it. Part of the knob painter (ui/KnobPainter.h).
namespace vt
{
    // The body around the centre; u is the knob unit, a 60th of the knob's side. The image
    // is drawn with high resampling quality, which stays set on the graphics afterwards.
    void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool highlighted);

    // The body image at a pixel size clamped to 8..1024. It comes by value (juce::Image shares
    // its pixels) because the cache behind it is cleared whenever a 50th size arrives.
    juce::Image getKnobBodyImage (int pixelSize);

    // A new pixelSize × pixelSize body drawn with vectors, for when the embedded renderings
    // cannot be decoded.
    juce::Image renderFallbackKnobBody (int pixelSize);

    namespace knob_painter_detail
    {
        // The size a request is looked up and made at.
        int clampKnobBodySize (int pixelSize) noexcept;

        // The width of the embedded rendering a (clamped) size starts from: the 256-pixel one
        // up to 96 pixels, the 512-pixel one above (both decoded).
        int getKnobBodySourceWidth (int pixelSize) noexcept;

        // The widths an image of sourceWidth passes through on its way to pixelSize: the
        // halvings while it is at least twice as wide, then pixelSize itself unless the last
        // halving already gave it. Starts with sourceWidth.
        juce::Array<int> getKnobBodyScalingChain (int sourceWidth, int pixelSize);

        // Sizes held by the body image cache; a test or benchmark may empty it.
        int getKnobBodyCacheSize();
        void clearKnobBodyCache();
    } // namespace knob_painter_detail
} // namespace vt
