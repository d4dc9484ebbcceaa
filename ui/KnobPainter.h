#pragma once

#include "ui/KnobBody.h"
#include "ui/KnobReadout.h"
#include "ui/KnobState.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>

// The kit's rotary knob, drawn layer by layer from a KnobState: travel ticks, default dot,
// shadows, track, value arc, Vary ring, modulation ring, body, pointer and focus ring. The
// body and the read-outs under the knob have their own headers, included here so that one
// include brings the whole knob painter. Message thread only; coordinates are logical.
namespace vt
{
    // The whole knob in the largest square centred in the bounds. A square too small to hold
    // a knob (a side of 3 or less) draws nothing; a disabled knob is drawn at 45 % opacity.
    // On JUCE's software renderer the knob is kept as an image at device resolution and a
    // repaint in the same state, size and place is one copy; the parts that stay while the
    // value moves are kept as images too (ui/KnobPictureCache.h).
    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass);

    // An arc around the centre from start to end, radians clockwise from twelve o'clock,
    // curved joints and butt ends.
    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float startAngle,
                    float endAngle, juce::Colour colour);

    // The arc from the smaller to the larger angle with width × widthFactor; nothing when the
    // two are closer than 0.001 rad.
    void strokeArcBetween (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float angleA,
                           float angleB, juce::Colour colour, float widthFactor);

    namespace knob_painter_detail
    {
        // drawKnob without its caches: every layer stroked and filled as vectors. The cached
        // painting is measured and compared against it.
        void drawKnobWithVectors (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass);

        // drawKnob without reusing a whole knob's last picture: the fixed layers come from
        // images, the moving parts are drawn (what a knob whose value moves costs).
        void drawKnobFromLayers (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass);

        // Empties the layer and whole-knob caches (not the body image cache).
        void clearKnobPictureCaches();

        // The ends of a readable modulation ring: a ring shorter than 8 degrees (or the whole
        // travel, if that is shorter) grows to that length about its middle and is pushed
        // inside the travel. An empty ring stays empty.
        std::pair<float, float> lengthenReadableArc (float angleA, float angleB, float startAngle, float endAngle);
    } // namespace knob_painter_detail
} // namespace vt
