#include "ui/KnobPainter.h"

#include "ui/KnobMetrics.h"
#include "ui/KnobPictureCache.h"
#include "ui/Theme.h"

#include <cmath>
#include <optional>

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

        struct ValueArc
        {
            juce::Colour colour;
            float originAngle = 0.0f;
            float valueAngle = 0.0f;
            float tipAngle = 0.0f; // where the highlight on the 35 % next to the value begins
            juce::Colour tipColour;
            juce::Colour dotColour;
        };

        std::optional<ValueArc> getValueArc (const KnobGeometry& k, const KnobState& state, int sizeClass)
        {
            if (std::abs (state.sliderPos - state.origin) <= 0.002f)
                return std::nullopt;

            ValueArc arc;
            arc.colour = getArcColour (state, sizeClass);
            arc.originAngle = k.angleOf (state.origin);
            arc.valueAngle = k.angleOf (state.sliderPos);
            arc.tipAngle = arc.valueAngle - 0.35f * (arc.valueAngle - arc.originAngle);
            arc.tipColour = arc.colour.interpolatedWith (theme::textStrong, 0.25f).withAlpha (0.6f);
            arc.dotColour = arc.colour.interpolatedWith (theme::textStrong, 0.6f);
            return arc;
        }

        // The glow and the arc between two angles, in the arc's colour.
        void paintValueStack (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass,
                              juce::Colour colour, float angleA, float angleB)
        {
            const auto radius = 25.2f * k.u;
            const auto width = 2.4f * k.u;

            if (!state.bypassed)
            {
                const auto glow = colour.withAlpha (sizeClass == largeKnob ? 0.06f : 0.03f);
                for (int i = 0; i < 5; ++i)
                    strokeArcBetween (g, k.centre, radius, width, angleA, angleB, glow, 1.2f + 0.25f * (float) i);
            }

            strokeArcBetween (g, k.centre, radius, width, angleA, angleB, colour, 0.85f);
        }

        void paintValueTip (juce::Graphics& g, const KnobGeometry& k, juce::Colour colour, float angleA, float angleB)
        {
            strokeArcBetween (g, k.centre, 25.2f * k.u, 2.4f * k.u, angleA, angleB, colour, 0.85f);
        }

        void drawValueDot (juce::Graphics& g, const KnobGeometry& k, const ValueArc& arc)
        {
            fillDot (g, pointOnCircle (k.centre, 25.2f * k.u, arc.valueAngle), 2.4f * k.u, arc.dotColour);
        }

        void drawValueArc (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass)
        {
            if (const auto arc = getValueArc (k, state, sizeClass))
            {
                paintValueStack (g, k, state, sizeClass, arc->colour, arc->originAngle, arc->valueAngle);
                paintValueTip (g, k, arc->tipColour, arc->tipAngle, arc->valueAngle);
                drawValueDot (g, k, *arc);
            }
        }

        bool hasVaryRing (const KnobState& state)
        {
            return state.varyRange > 0.0005f;
        }

        float getVaryWidth (const KnobGeometry& k)
        {
            return juce::jmax (1.6f * k.u, 1.2f);
        }

        std::pair<float, float> getVaryAngles (const KnobGeometry& k, const KnobState& state)
        {
            return { k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos - state.varyRange)),
                     k.angleOf (juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyRange)) };
        }

        void drawVaryTrack (juce::Graphics& g, const KnobGeometry& k)
        {
            strokeArc (g, k.centre, 29.2f * k.u, getVaryWidth (k), k.startAngle, k.endAngle, juce::Colours::white.withAlpha (0.07f));
        }

        // The glow and the range between two angles.
        void paintVaryRange (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, float lo, float hi)
        {
            const auto width = getVaryWidth (k);
            const auto radius = 29.2f * k.u;
            strokeArcBetween (g, k.centre, radius, width, lo, hi, theme::sageGreen.withAlpha (0.18f), 2.2f);
            strokeArcBetween (g, k.centre, radius, width, lo, hi, theme::sageGreen.withAlpha (state.enabled ? 1.0f : 0.5f), 1.0f);
        }

        void drawLiveDot (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
        {
            const auto live = juce::jlimit (0.0f, 1.0f, state.sliderPos + state.varyLive * state.varyRange);
            fillDot (g, pointOnCircle (k.centre, 29.2f * k.u, k.angleOf (live)), 3.0f * k.u, theme::sageGreen.brighter (0.6f));
        }

        void drawVaryRing (juce::Graphics& g, const KnobGeometry& k, const KnobState& state)
        {
            if (!hasVaryRing (state))
                return;

            const auto [lo, hi] = getVaryAngles (k, state);
            drawVaryTrack (g, k);
            paintVaryRange (g, k, state, lo, hi);
            drawLiveDot (g, k, state);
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

    namespace
    {
        std::optional<KnobGeometry> makeGeometry (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state,
                                                  int sizeClass)
        {
            const auto diameter = getKnobMetrics (sizeClass).diameter;

            KnobGeometry k;
            k.side = juce::jmin (bounds.getWidth(), bounds.getHeight());
            k.centre = bounds.getCentre();
            k.u = (diameter / 60.0f) * (k.side / diameter);

            if (!(k.u > 0.05f))
                return std::nullopt;

            k.hairline = juce::jmax (std::floor (k.side / diameter), 1.0f / juce::jmax (getPixelScale (g), 1.0f));
            k.startAngle = state.startAngle;
            k.endAngle = state.endAngle;
            return k;
        }

        // Reaches past everything a knob draws: the Vary glow ends at 30.96u, and the smallest
        // knobs' minimum line widths and the antialiased edges add a little.
        float getExtent (const KnobGeometry& k)
        {
            return 31.5f * k.u + 2.0f;
        }

        // The whole knob inside its saved state and, when disabled, its 45 % layer.
        template <typename Paint>
        void paintInKnobState (juce::Graphics& g, const KnobState& state, Paint&& paint)
        {
            const juce::Graphics::ScopedSaveState saved (g);

            if (!state.enabled)
                g.beginTransparencyLayer (0.45f);

            paint();

            if (!state.enabled)
                g.endTransparencyLayer();
        }

        void paintWithVectors (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass)
        {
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
        }

        enum class Layer
        {
            base = 1,
            valueStack,
            valueTip,
            varyRange,
            body,
            focusRing,
            wholeKnob
        };

        // Everything a layer's pixels follow from besides its own inputs: the knob's size and
        // travel and where its centre falls inside a device pixel.
        KnobPictureKey makeKey (Layer layer, const KnobGeometry& k, const KnobDeviceFrame& frame, int sizeClass)
        {
            KnobPictureKey key;
            key.add ((int) layer).add (frame.pixelScale).add (frame.fraction.x).add (frame.fraction.y);
            key.add (k.side).add (sizeClass).add (k.startAngle).add (k.endAngle);
            return key;
        }

        template <typename Paint>
        juce::Image findOrPaint (KnobPictureCache& cache, const KnobPictureKey& key, const KnobDeviceFrame& frame, Paint&& paint)
        {
            auto image = cache.find (key);

            if (!image.isValid())
            {
                image = createKnobLayerImage (frame);
                {
                    juce::Graphics layer (image);
                    prepareKnobLayerGraphics (layer, frame);
                    paint (layer);
                }
                cache.store (key, image);
            }

            return image;
        }

        template <typename Paint>
        void drawLayer (juce::Graphics& g, const KnobDeviceFrame& frame, const KnobPictureKey& key, Paint&& paint)
        {
            drawKnobLayerImage (g, frame, findOrPaint (getKnobLayerCache(), key, frame, paint));
        }

        // A sector from the centre between two angles, reaching beyond the knob: a ring drawn
        // over the whole travel and seen through it is the ring between those angles, with
        // butt ends along the radii.
        juce::Path makeSector (const KnobGeometry& k, float angleA, float angleB)
        {
            const auto from = juce::jmin (angleA, angleB);
            const auto to = juce::jmax (angleA, angleB);
            const auto steps = juce::jmax (1, (int) std::ceil ((to - from) / (0.25f * juce::MathConstants<float>::pi)));
            const auto step = (to - from) / (float) steps;
            const auto radius = (getExtent (k) + 2.0f) / std::cos (0.5f * step);

            juce::Path sector;
            sector.startNewSubPath (k.centre);

            for (int i = 0; i <= steps; ++i)
                sector.lineTo (pointOnCircle (k.centre, radius, i == steps ? to : from + step * (float) i));

            sector.closeSubPath();
            return sector;
        }

        template <typename Paint>
        void drawLayerInSector (juce::Graphics& g, const KnobDeviceFrame& frame, const KnobGeometry& k,
                                const KnobPictureKey& key, float angleA, float angleB, Paint&& paint)
        {
            // The same test as the stroke between two angles.
            if (!(std::abs (angleA - angleB) >= 0.001f))
                return;

            const auto image = findOrPaint (getKnobLayerCache(), key, frame, paint);
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (makeSector (k, angleA, angleB));
            drawKnobLayerImage (g, frame, image);
        }

        // The same layers in the same order as the vector painting, with every stroke that does
        // not move with the value or the Vary offset taken from a cached image.
        void paintFromLayers (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass,
                              const KnobDeviceFrame& frame)
        {
            const auto vary = hasVaryRing (state);

            // The rings seen through sectors run on past both ends of the travel, so that only the
            // sector's edge ends them: an end of the ring on the sector's edge would be
            // antialiased twice and come out too faint.
            const auto beforeStart = k.startAngle - 0.2f;
            const auto afterEnd = k.endAngle + 0.2f;

            // The Vary ring's track lies outside everything that the value arc draws, so it can
            // go below the arc with the other fixed strokes.
            auto base = makeKey (Layer::base, k, frame, sizeClass);
            base.add (state.defaultPos).add (state.atDefault).add (state.hovered).add (vary);
            drawLayer (g, frame, base, [&] (juce::Graphics& layer)
                       {
                           drawTicks (layer, k, state);
                           drawDefaultDot (layer, k, state);
                           drawShadowsAndTrack (layer, k);

                           if (vary)
                               drawVaryTrack (layer, k); });

            if (const auto arc = getValueArc (k, state, sizeClass))
            {
                auto stack = makeKey (Layer::valueStack, k, frame, sizeClass);
                stack.add (arc->colour).add (state.bypassed);
                drawLayerInSector (g, frame, k, stack, arc->originAngle, arc->valueAngle, [&] (juce::Graphics& layer)
                                   { paintValueStack (layer, k, state, sizeClass, arc->colour, beforeStart, afterEnd); });

                auto tip = makeKey (Layer::valueTip, k, frame, sizeClass);
                tip.add (arc->tipColour);
                drawLayerInSector (g, frame, k, tip, arc->tipAngle, arc->valueAngle, [&] (juce::Graphics& layer)
                                   { paintValueTip (layer, k, arc->tipColour, beforeStart, afterEnd); });

                drawValueDot (g, k, *arc);
            }

            if (vary)
            {
                const auto [lo, hi] = getVaryAngles (k, state);
                auto range = makeKey (Layer::varyRange, k, frame, sizeClass);
                range.add (state.enabled);
                drawLayerInSector (g, frame, k, range, lo, hi, [&] (juce::Graphics& layer)
                                   { paintVaryRange (layer, k, state, beforeStart, afterEnd); });
                drawLiveDot (g, k, state);
            }

            drawModulationRing (g, k, state);

            const auto highlighted = state.hovered && state.enabled;
            auto body = makeKey (Layer::body, k, frame, sizeClass);
            body.add (highlighted);
            drawLayer (g, frame, body, [&] (juce::Graphics& layer)
                       { drawKnobBody (layer, k.centre, k.u, highlighted); });

            drawPointer (g, k, state);

            if (state.focused)
                drawLayer (g, frame, makeKey (Layer::focusRing, k, frame, sizeClass), [&] (juce::Graphics& layer)
                           { drawFocusRing (layer, k); });
        }

        void paintFromLayersOrVectors (juce::Graphics& g, const KnobGeometry& k, const KnobState& state, int sizeClass)
        {
            // Looked up inside the transparency layer, whose device is the layer's image.
            if (const auto frame = findKnobDeviceFrame (g, k.centre, getExtent (k)))
                paintFromLayers (g, k, state, sizeClass, *frame);
            else
                paintWithVectors (g, k, state, sizeClass);
        }

        KnobPictureKey makeWholeKnobKey (const KnobGeometry& k, const KnobState& state, int sizeClass,
                                         const KnobDeviceFrame& frame)
        {
            auto key = makeKey (Layer::wholeKnob, k, frame, sizeClass);
            key.add (state.sliderPos).add (state.origin).add (state.defaultPos).add (state.varyRange).add (state.varyLive);

            const auto flags = (state.enabled ? 1 : 0) | (state.hovered ? 2 : 0) | (state.dragging ? 4 : 0) | (state.focused ? 8 : 0) | (state.atDefault ? 16 : 0) | (state.bypassed ? 32 : 0) | (state.arcColour.has_value() ? 64 : 0) | (state.modulation.has_value() ? 128 : 0);
            key.add (flags).add (state.arcColour.value_or (juce::Colour()));

            if (const auto& mod = state.modulation)
            {
                key.add (mod->modDepth).add (mod->modValue).add (mod->modColour).add (mod->readable);
                key.add (mod->modRange.has_value()).add (mod->modRange.value_or (std::pair{ 0.0f, 0.0f }).first);
                key.add (mod->modRange.value_or (std::pair{ 0.0f, 0.0f }).second);
                key.add (mod->modMarker.has_value()).add (mod->modMarker.value_or (0.0f));
            }

            return key;
        }
    } // namespace

    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass)
    {
        const auto k = makeGeometry (g, bounds, state, sizeClass);

        if (!k.has_value())
            return;

        const auto frame = findKnobDeviceFrame (g, k->centre, getExtent (*k));

        if (!frame.has_value())
        {
            paintInKnobState (g, state, [&]
                              { paintWithVectors (g, *k, state, sizeClass); });
            return;
        }

        // An editor repaints its knobs on every tick whether they changed or not; a knob whose
        // drawing state, size and place on the pixel grid are the same as before is one copy.
        const auto key = makeWholeKnobKey (*k, state, sizeClass, *frame);
        const auto image = findOrPaint (getKnobPictureCache(), key, *frame, [&] (juce::Graphics& picture)
                                        { paintInKnobState (picture, state, [&]
                                                            { paintFromLayersOrVectors (picture, *k, state, sizeClass); }); });
        drawKnobLayerImage (g, *frame, image);
    }

    namespace knob_painter_detail
    {
        void drawKnobWithVectors (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass)
        {
            if (const auto k = makeGeometry (g, bounds, state, sizeClass))
                paintInKnobState (g, state, [&]
                                  { paintWithVectors (g, *k, state, sizeClass); });
        }

        void drawKnobFromLayers (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int sizeClass)
        {
            if (const auto k = makeGeometry (g, bounds, state, sizeClass))
                paintInKnobState (g, state, [&]
                                  { paintFromLayersOrVectors (g, *k, state, sizeClass); });
        }

        void clearKnobPictureCaches()
        {
            getKnobLayerCache().clear();
            getKnobPictureCache().clear();
        }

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
