/*
 * Draws each layer of a knob in logical coordinates, with every radius, width and offset a
 * multiple of the knob unit u and angles measured from the centre. The painter calls these in
 * order straight onto a knob, or paints the layers that do not move with the value over a whole
 * circle into a cached image that a sector then shows. strokeRing is where the two paths part, on
 * RingSpan.whole. The layers keep nothing between calls; each sets its own colour or fill on the
 * graphics before drawing.
 */
#include "ui/KnobLayers.h"

#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"
#include "ui/Theme.h"

#include <cmath>

namespace vt::knob_layers
{
    namespace
    {
        // The value arc of medium and small knobs that have no arc colour of their own.
        const juce::Colour smallArcColour{ 0xffc6a57au };

        juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
        {
            return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
        }

        void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillEllipse (circle (centre, 0.5f * diameter));
        }

        void strokeLine (juce::Graphics& g, juce::Line<float> line, juce::PathStrokeType stroke)
        {
            juce::Path path;
            path.startNewSubPath (line.getStart());
            path.lineTo (line.getEnd());
            g.strokePath (path, stroke);
        }

        // Bypassed wins over an explicit arc colour, which wins over the size class, so the 0.85
        // alpha only reaches medium and small knobs. Dragging takes precedence over hovering, so a
        // knob both dragged and hovered is brightened by 0.15 only.
        juce::Colour getArcColour (const KnobState& state, int sizeClass)
        {
            auto colour = state.bypassed           ? theme::textDim
                          : state.arcColour        ? *state.arcColour
                          : sizeClass == largeKnob ? theme::accentWarm
                                                   : smallArcColour.withAlpha (0.85f);

            if (state.dragging)
                return colour.brighter (0.15f);

            return state.hovered ? colour.brighter (0.08f) : colour;
        }

        // Kept at 1.2 or more for small knobs: at u = 0.5, 1.6u is 0.8, so 1.2 is used.
        float getVaryWidth (const KnobGeometry& k)
        {
            return juce::jmax (1.6f * k.u, 1.2f);
        }
    } // namespace

    // The angle is in radians, clockwise from straight up because y grows downwards: 0 gives the
    // top, pi/2 the right-hand side.
    juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    void drawTicks (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        const auto defaultAngle = k.angleOf (state.defaultPos);
        // Never thinner than the geometry's hairline, which is at least one physical pixel.
        const juce::PathStrokeType stroke (juce::jmax (k.u, k.hairline), juce::PathStrokeType::curved,
                                           juce::PathStrokeType::butt);
        g.setColour (state.hovered ? theme::textMuted : theme::textDim.withAlpha (0.7f));

        // A default at either end of the travel replaces that end's tick with its dot.
        for (const auto angle : { k.startAngle, k.endAngle })
            if (std::abs (angle - defaultAngle) > 0.05f)
                strokeLine (g, { pointOnCircle (k.centre, 27.0f * k.u, angle), pointOnCircle (k.centre, 28.0f * k.u, angle) },
                            stroke);
    }

    void drawDefaultDot (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        // The dot's inner edge lies at 26.4u, on the track's outer edge, whatever its diameter. At
        // the default it is blended halfway to textStrong; elsewhere it is a faint accent.
        const auto diameter = juce::jmax (2.3f * k.u, 1.8f);
        const auto colour = state.atDefault ? theme::accentLight.interpolatedWith (theme::textStrong, 0.5f)
                                            : theme::accentLight.withAlpha (0.45f);
        fillDot (g, pointOnCircle (k.centre, 26.4f * k.u + 0.5f * diameter, k.angleOf (state.defaultPos)), diameter,
                 colour);
    }

    // Order matters: the underlay and the offset shadow go first, then a faint glint over the top
    // of the rim from -2.2 to 0.6 rad, then four arcs over the travel, each drawn over the last.
    void drawShadowsAndTrack (juce::Graphics& g, const KnobGeometry& k)
    {
        const auto u = k.u;
        const auto c = k.centre;

        // The underlay darkens towards the bottom, as if lit from above.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.2f), c.x, c.y - 23.4f * u,
                             juce::Colours::black.withAlpha (0.55f), c.x, c.y + 23.4f * u, false });
        g.fillEllipse (circle (c, 23.4f * u));

        // The shadow is shifted 0.9u right and 2.2u down. Its gradient falls from 0.85 at the
        // centre to 0.6 at 80 % of 25.2u, then to nothing at the edge, so it fades in the outer
        // fifth.
        const juce::Point<float> shadowCentre (c.x + 0.9f * u, c.y + 2.2f * u);
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.85f), shadowCentre,
                                     juce::Colours::black.withAlpha (0.0f), shadowCentre.translated (25.2f * u, 0.0f), true);
        shadow.addColour (0.8, juce::Colours::black.withAlpha (0.6f));
        g.setGradientFill (shadow);
        g.fillEllipse (circle (shadowCentre, 25.2f * u));

        juce::Path glint;
        glint.addCentredArc (c.x, c.y, 23.4f * u, 23.4f * u, 0.0f, -2.2f, 0.6f, true);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.strokePath (glint, { juce::jmax (0.7f * u, 0.6f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt });

        // The dark bed spans 23.46u to 26.94u, wider than the track it frames.
        strokeArc (g, c, 25.2f * u, 3.48f * u, k.startAngle, k.endAngle, juce::Colours::black.withAlpha (0.55f));
        strokeArc (g, c, 27.072f * u, juce::jmax (0.6f * u, 0.6f), k.startAngle, k.endAngle,
                   juce::Colours::white.withAlpha (0.06f));
        // The track spans 24.0u to 26.4u, and the dark line after it covers 24.0u to 24.96u,
        // shading the track's inner edge.
        strokeArc (g, c, 25.2f * u, 2.4f * u, k.startAngle, k.endAngle, theme::knobTrack);
        strokeArc (g, c, 24.48f * u, 0.96f * u, k.startAngle, k.endAngle, theme::black.withAlpha (0.16f));
    }

    std::optional<ValueArc> getValueArc (const KnobGeometry& k, const KnobState& state, int sizeClass)
    {
        // Proportions within 0.002 of the origin draw no arc at all.
        if (std::abs (state.sliderPos - state.origin) <= 0.002f)
            return std::nullopt;

        ValueArc arc;
        arc.colour = getArcColour (state, sizeClass);
        arc.originAngle = k.angleOf (state.origin);
        arc.valueAngle = k.angleOf (state.sliderPos);
        // The sign of the difference carries the direction. With origin angle -2.4 and value angle
        // 0.6, the tip starts at 0.6 - 0.35 × 3.0 = -0.45, and it works the same when the value
        // lies below the origin.
        arc.tipAngle = arc.valueAngle - 0.35f * (arc.valueAngle - arc.originAngle);
        arc.tipColour = arc.colour.interpolatedWith (theme::textStrong, 0.25f).withAlpha (0.6f);
        arc.dotColour = arc.colour.interpolatedWith (theme::textStrong, 0.6f);
        return arc;
    }

    // The glow and the arc between two angles, in the arc's colour.
    void strokeRing (juce::Graphics& g, const KnobGeometry& k, const RingSpan& span, float radius, float width,
                     juce::Colour colour, float widthFactor)
    {
        // For a partial span, widthFactor scales the width inside strokeArcBetween, which orders
        // the angles and draws nothing under 0.001 rad.
        if (!span.whole)
        {
            strokeArcBetween (g, k.centre, radius, width, span.angleA, span.angleB, colour, widthFactor);
            return;
        }

        // The band between two circles, filled: the same pixels as the stroke along a whole
        // circle, without stroking a polyline of a hundred and more joints. The circles are
        // polylines with the arcs' own steps: JUCE flattens an ellipse's curves for filling with
        // a tolerance that shows at these sizes.
        const auto half = 0.5f * width * widthFactor;
        juce::Path band;

        // The inner radius is clamped at zero, so a glow wider than the ring's diameter fills the
        // disc instead of wrapping around.
        for (const auto r : { radius + half, juce::jmax (0.0f, radius - half) })
        {
            band.addCentredArc (k.centre.x, k.centre.y, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
            band.closeSubPath();
        }

        // Both circles wind the same way, so with non-zero winding the inner disc would fill too;
        // even-odd makes it the hole.
        band.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (band);
    }

    void paintValueStack (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass,
                          juce::Colour colour, const RingSpan& span)
    {
        const auto radius = 25.2f * k.u;
        const auto width = 2.4f * k.u;

        if (!state.bypassed)
        {
            const auto glow = colour.withAlpha (sizeClass == largeKnob ? 0.06f : 0.03f);
            // Five glow passes at 1.2, 1.45, 1.7, 1.95 and 2.2 times the width, each with alpha
            // 0.06 (large) or 0.03, overlap so the glow is densest next to the arc. Bypassed knobs
            // get no glow.
            for (int i = 0; i < 5; ++i)
                strokeRing (g, k, span, radius, width, glow, 1.2f + 0.25f * (float) i);
        }

        strokeRing (g, k, span, radius, width, colour, 0.85f);
    }

    void paintValueTip (juce::Graphics& g, const KnobGeometry& k, juce::Colour colour, const RingSpan& span)
    {
        // Same radius and width factor as the arc itself, so the tip lies exactly over the arc's
        // last stretch.
        strokeRing (g, k, span, 25.2f * k.u, 2.4f * k.u, colour, 0.85f);
    }

    void drawValueDot (juce::Graphics& g, const KnobGeometry& k, const ValueArc& arc)
    {
        // Its diameter equals the track's width, so the dot sits flush inside the track at the
        // value.
        fillDot (g, pointOnCircle (k.centre, 25.2f * k.u, arc.valueAngle), 2.4f * k.u, arc.dotColour);
    }

    void drawValueArc (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass)
    {
        // The dot goes last so it covers the arc ends at the value.
        if (const auto arc = getValueArc (k, state, sizeClass))
        {
            paintValueStack (g, k, state, sizeClass, arc->colour, { false, arc->originAngle, arc->valueAngle });
            paintValueTip (g, k, arc->tipColour, { false, arc->tipAngle, arc->valueAngle });
            drawValueDot (g, k, *arc);
        }
    }

    bool hasVaryRing (const KnobState& state)
    {
        // A range of 0.0005 of the travel or less draws no ring.
        return state.varyRange > 0.0005f;
    }

    std::pair<float, float> getVaryAngles (const KnobGeometry& k, const KnobState& state)
    {
        // Clamped to the travel, so a range past an end stops there: sliderPos 0.9 with varyRange
        // 0.2 gives 0.7 to 1.0.
        return { k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos - state.varyRange)),
                 k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyRange)) };
    }

    void drawVaryTrack (juce::Graphics& g, const KnobGeometry& k)
    {
        // At radius 29.2u with width 1.6u its inner edge is at 28.4u, clear of the value glow,
        // which ends at 25.2u + 1.1 × 2.4u = 27.84u.
        strokeArc (g, k.centre, 29.2f * k.u, getVaryWidth (k), k.startAngle, k.endAngle, juce::Colours::white.withAlpha (0.07f));
    }

    // The glow and the range between two angles.
    void paintVaryRange (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, const RingSpan& span)
    {
        const auto width = getVaryWidth (k);
        const auto radius = 29.2f * k.u;
        // The glow reaches 29.2u + 1.1 × 1.6u = 30.96u at most. A disabled knob draws the range at
        // half alpha.
        strokeRing (g, k, span, radius, width, theme::sageGreen.withAlpha (0.18f), 2.2f);
        strokeRing (g, k, span, radius, width, theme::sageGreen.withAlpha (state.enabled ? 1.0f : 0.5f), 1.0f);
    }

    void drawLiveDot (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        // varyLive scales the range around the value: sliderPos 0.5, varyRange 0.2 and varyLive -1
        // put the dot at 0.3.
        const auto live = juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyLive * state.varyRange);
        fillDot (g, pointOnCircle (k.centre, 29.2f * k.u, k.angleOf (live)), 3.0f * k.u, theme::sageGreen.brighter (0.6f));
    }

    void drawVaryRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        if (!hasVaryRing (state))
            return;

        const auto [lo, hi] = getVaryAngles (k, state);
        drawVaryTrack (g, k);
        paintVaryRange (g, k, state, { false, lo, hi });
        drawLiveDot (g, k, state);
    }

    void drawModulationRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        if (!state.modulation.has_value())
            return;

        const auto& mod = *state.modulation;
        const auto valueAngle = k.angleOf (state.sliderPos);
        auto a = valueAngle;
        // Without a range, the arc runs from the value over modDepth times the travel, clamped: a
        // 4.8 rad travel with depth 0.25 reaches 1.2 rad beyond the value.
        auto b = k.clampAngle (valueAngle + mod.modDepth * k.span());

        if (mod.modRange.has_value())
        {
            a = k.angleOf (juce::jlimit (0.0f, 1.0f, mod.modRange->first));
            b = k.angleOf (juce::jlimit (0.0f, 1.0f, mod.modRange->second));
        }

        auto width = 1.6f * k.u;
        auto radius = 29.2f * k.u;

        if (mod.readable)
        {
            width = juce::jmax (2.6f * k.u, 2.0f);
            // Since the side is 60u, the outer edge stays inside the knob square: at u = 0.5 the
            // width is 2.0 and the radius min(14, 14.5) = 14.
            radius = juce::jmin (0.5f * k.side - 0.5f * width, 29.0f * k.u);
            std::tie (a, b) = knob_painter_detail::lengthenReadableArc (a, b, k.startAngle, k.endAngle);
        }

        strokeArcBetween (g, k.centre, radius, width, a, b, mod.modColour, 1.0f);

        // An explicit marker wins; otherwise the dot moves with modValue along the depth, clamped
        // to the travel like the arc's end.
        const auto dotAngle = mod.modMarker.has_value()
                                  ? k.angleOf (juce::jlimit (0.0f, 1.0f, *mod.modMarker))
                                  : k.clampAngle (valueAngle + mod.modValue * mod.modDepth * k.span());
        fillDot (g, pointOnCircle (k.centre, radius, dotAngle), 2.4f * k.u, theme::textStrong);
    }

    void drawPointer (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
    {
        const auto angle = k.angleOf (state.sliderPos);
        const juce::Line<float> pointer (pointOnCircle (k.centre, 8.0f * k.u, angle),
                                         pointOnCircle (k.centre, 17.6f * k.u, angle));
        // The shadow copy is shifted 0.7u down and made 3u wide against the pointer's 2u, then
        // drawn first, so it shows as a dark edge below and around the pointer.
        const auto down = juce::AffineTransform::translation (0.0f, 0.7f * k.u);

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        strokeLine (g, { pointer.getStart().transformedBy (down), pointer.getEnd().transformedBy (down) },
                    { juce::jmax (3.0f * k.u, 1.6f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

        g.setColour (state.enabled ? theme::accentPale : theme::textDim);
        strokeLine (g, pointer, { juce::jmax (2.0f * k.u, 1.2f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }

    void drawFocusRing (juce::Graphics& g, const KnobGeometry& k)
    {
        const auto lineWidth = juce::jmax (k.u, k.hairline);
        g.setColour (theme::accent.withAlpha (0.85f));
        // The outer edge always lands at 29.5u + 0.5u = 30u, half the side, whatever the line
        // width: at u = 1 and width 1 the radius is 29.5.
        g.drawEllipse (circle (k.centre, 29.5f * k.u - 0.5f * lineWidth + 0.5f * k.u), lineWidth);
    }
} // namespace vt::knob_layers
