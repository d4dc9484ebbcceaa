#include "ui/KnobPainter.h"

#include "ui/KnobMetrics.h"
#include "ui/Theme.h"

#include <cmath>

namespace vt
{
    namespace
    {
        // The value arc of medium and small knobs that have no arc colour of their own.
        const juce::Colour smallArcColour{ 0xffc6a57au };

        juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
        {
            return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
        }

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

        float getPixelScale (juce::Graphics& g)
        {
            return g.getInternalContext().getPhysicalPixelScaleFactor();
        }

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

        void drawTicks (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
        {
            const auto defaultAngle = k.angleOf (state.defaultPos);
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
            const auto diameter = juce::jmax (2.3f * k.u, 1.8f);
            const auto colour = state.atDefault ? theme::accentLight.interpolatedWith (theme::textStrong, 0.5f)
                                                : theme::accentLight.withAlpha (0.45f);
            fillDot (g, pointOnCircle (k.centre, 26.4f * k.u + 0.5f * diameter, k.angleOf (state.defaultPos)), diameter,
                     colour);
        }

        void drawShadowsAndTrack (juce::Graphics& g, const KnobGeometry& k)
        {
            const auto u = k.u;
            const auto c = k.centre;

            // The underlay darkens towards the bottom, as if lit from above.
            g.setGradientFill ({ juce::Colours::black.withAlpha (0.2f), c.x, c.y - 23.4f * u,
                                 juce::Colours::black.withAlpha (0.55f), c.x, c.y + 23.4f * u, false });
            g.fillEllipse (circle (c, 23.4f * u));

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

            strokeArc (g, c, 25.2f * u, 3.48f * u, k.startAngle, k.endAngle, juce::Colours::black.withAlpha (0.55f));
            strokeArc (g, c, 27.072f * u, juce::jmax (0.6f * u, 0.6f), k.startAngle, k.endAngle,
                       juce::Colours::white.withAlpha (0.06f));
            strokeArc (g, c, 25.2f * u, 2.4f * u, k.startAngle, k.endAngle, theme::knobTrack);
            strokeArc (g, c, 24.48f * u, 0.96f * u, k.startAngle, k.endAngle, theme::black.withAlpha (0.16f));
        }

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

        void drawValueArc (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass)
        {
            if (std::abs (state.sliderPos - state.origin) <= 0.002f)
                return;

            const auto colour = getArcColour (state, sizeClass);
            const auto originAngle = k.angleOf (state.origin);
            const auto valueAngle = k.angleOf (state.sliderPos);
            const auto radius = 25.2f * k.u;
            const auto width = 2.4f * k.u;

            if (!state.bypassed)
            {
                const auto glow = colour.withAlpha (sizeClass == largeKnob ? 0.06f : 0.03f);
                for (int i = 0; i < 5; ++i)
                    strokeArcBetween (g, k.centre, radius, width, originAngle, valueAngle, glow, 1.2f + 0.25f * (float) i);
            }

            strokeArcBetween (g, k.centre, radius, width, originAngle, valueAngle, colour, 0.85f);
            strokeArcBetween (g, k.centre, radius, width, valueAngle - 0.35f * (valueAngle - originAngle), valueAngle,
                              colour.interpolatedWith (theme::textStrong, 0.25f).withAlpha (0.6f), 0.85f);
            fillDot (g, pointOnCircle (k.centre, radius, valueAngle), 2.4f * k.u,
                     colour.interpolatedWith (theme::textStrong, 0.6f));
        }

        void drawVaryRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
        {
            if (!(state.varyRange > 0.0005f))
                return;

            const auto width = juce::jmax (1.6f * k.u, 1.2f);
            const auto radius = 29.2f * k.u;
            const auto lo = k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos - state.varyRange));
            const auto hi = k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyRange));

            strokeArc (g, k.centre, radius, width, k.startAngle, k.endAngle, juce::Colours::white.withAlpha (0.07f));
            strokeArcBetween (g, k.centre, radius, width, lo, hi, theme::sageGreen.withAlpha (0.18f), 2.2f);
            strokeArcBetween (g, k.centre, radius, width, lo, hi, theme::sageGreen.withAlpha (state.enabled ? 1.0f : 0.5f), 1.0f);

            const auto live = juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyLive * state.varyRange);
            fillDot (g, pointOnCircle (k.centre, radius, k.angleOf (live)), 3.0f * k.u, theme::sageGreen.brighter (0.6f));
        }

        void drawModulationRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
        {
            if (!state.modulation.has_value())
                return;

            const auto& mod = *state.modulation;
            const auto valueAngle = k.angleOf (state.sliderPos);
            auto a = valueAngle;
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
                radius = juce::jmin (0.5f * k.side - 0.5f * width, 29.0f * k.u);
                std::tie (a, b) = knob_painter_detail::lengthenReadableArc (a, b, k.startAngle, k.endAngle);
            }

            strokeArcBetween (g, k.centre, radius, width, a, b, mod.modColour, 1.0f);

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
            g.drawEllipse (circle (k.centre, 29.5f * k.u - 0.5f * lineWidth + 0.5f * k.u), lineWidth);
        }
    } // namespace

    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float startAngle,
                    float endAngle, juce::Colour colour)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
        g.setColour (colour);
        g.strokePath (arc, { width, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    }

    void strokeArcBetween (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float angleA,
                           float angleB, juce::Colour colour, float widthFactor)
    {
        if (!(std::abs (angleA - angleB) >= 0.001f))
            return;

        strokeArc (g, centre, radius, width * widthFactor, juce::jmin (angleA, angleB), juce::jmax (angleA, angleB), colour);
    }

    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass)
    {
        const auto diameter = getKnobMetrics (sizeClass).diameter;

        KnobGeometry k;
        k.side = juce::jmin (bounds.getWidth(), bounds.getHeight());
        k.centre = bounds.getCentre();
        k.u = (diameter / 60.0f) * (k.side / diameter);

        if (!(k.u > 0.05f))
            return;

        k.hairline = juce::jmax (std::floor (k.side / diameter), 1.0f / juce::jmax (getPixelScale (g), 1.0f));
        k.startAngle = state.startAngle;
        k.endAngle = state.endAngle;

        const juce::Graphics::ScopedSaveState saved (g);

        if (!state.enabled)
            g.beginTransparencyLayer (0.45f);

        drawTicks (g, k, state);
        drawDefaultDot (g, k, state);
        drawShadowsAndTrack (g, k);
        drawValueArc (g, k, state, sizeClass);
        drawVaryRing (g, k, state);
        drawModulationRing (g, k, state);
        drawKnobBody (g, k.centre, k.u, state.hovered && state.enabled);
        drawPointer (g, k, state);

        if (state.focused)
            drawFocusRing (g, k);

        if (!state.enabled)
            g.endTransparencyLayer();
    }

    namespace knob_painter_detail
    {
        std::pair<float, float> lengthenReadableArc (float angleA, float angleB, float startAngle, float endAngle)
        {
            // Eight degrees: about the shortest ring a person still reads as a length, not a dot.
            const auto minimum = juce::jmin (0.13962634f, endAngle - startAngle);
            const auto length = std::abs (angleB - angleA);

            if (!(length > 0.00001f && length < minimum))
                return { angleA, angleB };

            const auto start = 0.5f * (angleA + angleB) - 0.5f * minimum;

            if (start < startAngle)
                return { startAngle, startAngle + minimum };

            const auto a = juce::jmin (endAngle - minimum, start);
            return { a, a + minimum };
        }
    } // namespace knob_painter_detail
} // namespace vt
