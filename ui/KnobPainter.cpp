#include "ui/KnobPainter.h"

#include "ui/KnobLayers.h"
#include "ui/KnobMetrics.h"
#include "ui/KnobPictureCache.h"
#include "ui/Theme.h"

#include <cmath>
#include <optional>

namespace vt
{
    using namespace knob_layers;

    namespace
    {
        float getPixelScale (juce::Graphics& g)
        {
            return g.getInternalContext().getPhysicalPixelScaleFactor();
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

        // A ring over the whole travel, seen through the sector between two angles.
        template <typename Paint>
        void drawRingInSector (juce::Graphics& g, const KnobDeviceFrame& frame, const KnobGeometry& k,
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

            // The rings seen through sectors are whole circles, so that only the sector's edges end
            // them: an end of the ring on the sector's edge would be antialiased twice and come out
            // too faint.
            const RingSpan wholeRing{ true };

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
                drawRingInSector (
                    g, frame, k, stack, arc->originAngle, arc->valueAngle, [&] (juce::Graphics& layer)
                    { paintValueStack (layer, k, state, sizeClass, arc->colour, wholeRing); });

                auto tip = makeKey (Layer::valueTip, k, frame, sizeClass);
                tip.add (arc->tipColour);
                drawRingInSector (
                    g, frame, k, tip, arc->tipAngle, arc->valueAngle, [&] (juce::Graphics& layer)
                    { paintValueTip (layer, k, arc->tipColour, wholeRing); });

                drawValueDot (g, k, *arc);
            }

            if (vary)
            {
                const auto [lo, hi] = getVaryAngles (k, state);
                auto range = makeKey (Layer::varyRange, k, frame, sizeClass);
                range.add (state.enabled);
                drawRingInSector (
                    g, frame, k, range, lo, hi, [&] (juce::Graphics& layer)
                    { paintVaryRange (layer, k, state, wholeRing); });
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
        // Every paint goes through the picture, so that a state looks the same on every paint.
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
