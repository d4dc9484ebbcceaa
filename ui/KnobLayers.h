#pragma once

#include "ui/KnobState.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>

// The knob painter's layers, one function each, in logical coordinates: drawn straight onto a
// knob, or over the whole travel into a cached image that a sector of the travel shows
// (ui/KnobPainter.cpp). Internal to the painter.
namespace vt::knob_layers
{
    // Everything of one knob that follows from its square and its state.
    struct KnobGeometry
    {
        juce::Point<float> centre;
        float side = 0.0f;
        float u = 0.0f;
        float hairline = 0.0f;
        float startAngle = 0.0f;
        float endAngle = 0.0f;

        float span() const noexcept { return endAngle - startAngle; }
        float angleOf (float proportion) const noexcept { return startAngle + proportion * span(); }
        float clampAngle (float angle) const noexcept { return juce::jlimit (startAngle, endAngle, angle); }
    };

    struct ValueArc
    {
        juce::Colour colour;
        float originAngle = 0.0f;
        float valueAngle = 0.0f;
        float tipAngle = 0.0f; // where the highlight on the 35 % next to the value begins
        juce::Colour tipColour;
        juce::Colour dotColour;
    };

    // Where a ring is drawn: between two angles (a stroke with butt ends, from the smaller to the
    // larger, nothing when they are closer than 0.001 rad), or around the whole circle for an
    // image that a sector will show.
    struct RingSpan
    {
        bool whole = false;
        float angleA = 0.0f;
        float angleB = 0.0f;
    };

    juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);

    // Travel ticks, default dot, shadows under the body and the track: the layers that move
    // only with the default, the hover and the size.
    void drawTicks (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);
    void drawDefaultDot (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);
    void drawShadowsAndTrack (juce::Graphics& g, const KnobGeometry& k);

    // The value arc, when the value lies far enough from the origin; its glow and arc, and its
    // tip, on any span; the dot on the value.
    std::optional<ValueArc> getValueArc (const KnobGeometry& k, const KnobState& state, int sizeClass);
    void paintValueStack (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass,
                          juce::Colour colour, const RingSpan& span);
    void paintValueTip (juce::Graphics& g, const KnobGeometry& k, juce::Colour colour, const RingSpan& span);
    void drawValueDot (juce::Graphics& g, const KnobGeometry& k, const ValueArc& arc);
    void drawValueArc (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass);

    // The Vary ring: its track over the whole travel, its glow and range on any span, the live
    // dot.
    bool hasVaryRing (const KnobState& state);
    std::pair<float, float> getVaryAngles (const KnobGeometry& k, const KnobState& state);
    void drawVaryTrack (juce::Graphics& g, const KnobGeometry& k);
    void paintVaryRange (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, const RingSpan& span);
    void drawLiveDot (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);
    void drawVaryRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);

    void drawModulationRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);
    void drawPointer (juce::Graphics& g, const KnobGeometry& k, const KnobState& state);
    void drawFocusRing (juce::Graphics& g, const KnobGeometry& k);
} // namespace vt::knob_layers
