/*
 * Paints the knob body: a drop shadow, then a bitmap of the body scaled to the device pixel size,
 * then vector bevels, a graded lower shadow, an accent rim and a glazed face. The bitmap comes
 * from one of two embedded renderings chosen by size. It is halved step by step toward the target
 * width and cached by clamped pixel size. When neither rendering decodes, a vector fallback is
 * drawn into an image instead.
 */
#include "ui/KnobBody.h"

#include "resources/EmbeddedData.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <cmath>
#include <map>

namespace vt
{
    namespace
    {
        // The painter's own colours of the body: bevel, face glaze and the fallback's shadow
        // and face rim. Given without alpha; every use sets its own.
        const juce::Colour bevelLight{ 0xff6a625au };
        const juce::Colour glazeLight{ 0xff3d3a37u };
        const juce::Colour glazeMiddle{ 0xff2a2826u };
        const juce::Colour glazeDark{ 0xff0e0d0du };
        const juce::Colour warmShadow{ 0xff2a1c12u };
        const juce::Colour faceRim{ 0xff8e7e71u };

        // Sizes up to this many pixels start from the 256-pixel rendering.
        constexpr int smallSourceLimit = 96;

        // The cache is emptied when a new size arrives while it holds more than this many.
        constexpr int cacheLimit = 48;

        juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
        {
            return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
        }

        juce::Image decode (resources::EmbeddedData data)
        {
            // A null or empty resource yields an invalid image, which makeBodyImage treats as
            // missing.
            if (data.data == nullptr || data.size == 0)
                return {};

            // Not through juce::ImageCache: its timer would be destroyed when the module unloads,
            // off the message thread; the sources below are kept for the module's life anyway.
            return juce::ImageFileFormat::loadFrom (data.data, data.size);
        }

        // Each rendering is decoded at most once and kept until the module unloads.
        const juce::Image& getSmallSource()
        {
            static const auto image = decode (resources::getKnobBodyImageData());
            return image;
        }

        const juce::Image& getLargeSource()
        {
            static const auto image = decode (resources::getKnobBodySmallImageData());
            return image;
        }

        std::map<int, juce::Image>& getCache()
        {
            static std::map<int, juce::Image> cache;
            return cache;
        }

        juce::Image scaleToSize (juce::Image source, int pixelSize)
        {
            // Halving with high quality before the last rescale keeps the artwork sharp: one
            // large downscale in a single step would skip most of its pixels.
            const auto widths = knob_painter_detail::getKnobBodyScalingChain (source.getWidth(), pixelSize);

            // Index 0 is the source's own width, so rescaling starts at the first smaller width.
            for (int i = 1; i < widths.size(); ++i)
                source = source.rescaled (widths[i], widths[i], juce::Graphics::highResamplingQuality);

            return source;
        }

        juce::Image makeBodyImage (int pixelSize)
        {
            const auto& small = getSmallSource();
            // Sizes of at most 96 pixels use the first rendering when it decoded; every other
            // size, and a failed first rendering, use the second.
            const auto& source = pixelSize <= smallSourceLimit && small.isValid() ? small : getLargeSource();

            // Only when the chosen rendering is also invalid is the vector fallback drawn.
            if (source.isValid())
                return scaleToSize (source, pixelSize);

            return renderFallbackKnobBody (pixelSize);
        }

        void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float width)
        {
            g.drawEllipse (circle (centre, radius), width);
        }
    } // namespace

    juce::Image getKnobBodyImage (int pixelSize)
    {
        // Because of the clamp to 8..1024, requests for 2 and 8 pixels, for example, share one
        // entry.
        const auto size = knob_painter_detail::clampKnobBodySize (pixelSize);
        auto& cache = getCache();

        if (const auto found = cache.find (size); found != cache.end())
            return found->second;

        // The cache holds at most 49 sizes: the fiftieth distinct size empties it before it is
        // stored.
        if ((int) cache.size() > cacheLimit)
            cache.clear();

        return cache.emplace (size, makeBodyImage (size)).first->second;
    }

    juce::Image renderFallbackKnobBody (int pixelSize)
    {
        // Zero or negative sizes still give a one-pixel image.
        const auto n = juce::jmax (1, pixelSize);
        juce::Image image (juce::Image::ARGB, n, n, true, juce::SoftwareImageType());
        juce::Graphics g (image);

        // b is the body radius, 0.375 of the image side, and the face radius is 0.92 of it: for a
        // 100-pixel image these are 37.5 and 34.5 pixels.
        const auto b = 0.375f * (float) n;
        const auto g92 = 0.92f * b;
        const juce::Point<float> c (0.5f * (float) n, 0.5f * (float) n);

        g.setColour (warmShadow.withAlpha (0.07f));
        // Four faint shadow discs overlap so that the shadow darkens toward the body; each step
        // shifts a disc down by 0.07b and grows it by 0.035b.
        for (int k = 4; k >= 1; --k)
            g.fillEllipse (circle (c.translated (0.0f, 0.07f * b * (float) k), b + 0.035f * b * (float) k));

        g.setGradientFill ({ theme::knobHighlight, c.x, c.y - b, theme::recess, c.x, c.y + b, false });
        g.fillEllipse (circle (c, b));

        g.setGradientFill ({ juce::Colours::white.withAlpha (0.28f), c.x, c.y - b, juce::Colours::white.withAlpha (0.0f), c.x, c.y, false });
        strokeCircle (g, c, 0.97f * b, 0.05f * b);

        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillEllipse (circle (c.translated (0.0f, 0.03f * b), g92 + 0.025f * b));

        juce::ColourGradient face (theme::raisedShade, c.x - 0.35f * g92, c.y - 0.45f * g92, theme::wellShadow,
                                   c.x + 0.6f * g92, c.y + 0.9f * g92, true);
        face.addColour (0.55, theme::knobShade);
        g.setGradientFill (face);
        g.fillEllipse (circle (c, g92));

        g.setColour (faceRim.withAlpha (0.55f));
        strokeCircle (g, c, g92 - 0.008f * b, juce::jmax (0.016f * b, 1.0f));
        return image;
    }

    void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool highlighted)
    {
        // Radii are in units of u: the body is 22.5u and the face 20.7u. Bodies under 13 pixels of
        // radius (u below about 0.58) count as small.
        const auto bodyRadius = 22.5f * u;
        const auto faceRadius = 20.7f * u;
        const auto small = bodyRadius < 13.0f;
        const auto black = juce::Colours::black;
        const auto white = juce::Colours::white;
        const auto c = centre;
        const auto R = bodyRadius;

        g.setColour (black.withAlpha (0.65f));
        g.fillEllipse (circle (c.translated (0.0f, 1.3f * u), 23.4f * u));

        const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The bitmap spans a 30u radius, so its pixel size is 60u times the device scale: u = 1 on
        // a 2x display asks for 120 pixels, rounded half to even.
        const auto image = getKnobBodyImage (roundHalfToEven (60.0 * (double) u * (double) pixelScale));

        if (image.isValid())
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (1.0f);
            g.drawImage (image, circle (c, 30.0f * u));
        }

        // Two bevel strokes run near the edge. The first is light at the upper left and turns dark
        // at the lower right; the second is transparent at the upper left and deepens to nearly
        // black at the lower right.
        g.setGradientFill ({ bevelLight.withAlpha (0.9f), c.x - 0.7f * R, c.y - 0.7f * R, black.withAlpha (0.8f),
                             c.x + 0.7f * R, c.y + 0.7f * R, false });
        strokeCircle (g, c, R - 0.6f * u, juce::jmax (1.3f * u, 0.9f));

        g.setGradientFill ({ black.withAlpha (0.0f), c.x - 0.2f * R, c.y - 0.2f * R, black.withAlpha (0.92f),
                             c.x + 0.6f * R, c.y + 0.6f * R, false });
        strokeCircle (g, c, R - 0.9f * u, juce::jmax (1.8f * u, 1.0f));

        // The lower shadow is darkest at the bottom: twelve segments from 72 to 261 degrees.
        const juce::PathStrokeType lowerStroke (juce::jmax (2.4f * u, 1.2f), juce::PathStrokeType::mitered,
                                                juce::PathStrokeType::butt);
        const auto pi = juce::MathConstants<float>::pi;
        // Each segment covers 1.05π/12 radians, with angles measured clockwise from the top. The
        // alpha follows a half sine across the run: about 0.43 at the two end segments and about
        // 0.95 at the sixth and seventh, which sit nearest the bottom.
        for (int i = 0; i < 12; ++i)
        {
            juce::Path segment;
            segment.addCentredArc (c.x, c.y, 21.6f * u, 21.6f * u, 0.0f, (0.4f + 1.05f * (float) i / 12.0f) * pi,
                                   (0.4f + 1.05f * (float) (i + 1) / 12.0f) * pi, true);
            g.setColour (black.withAlpha (0.35f + 0.6f * std::sin (((float) i + 0.5f) * pi / 12.0f)));
            g.strokePath (segment, lowerStroke);
        }

        // The accent-tinted highlight rim is stronger on small bodies, at 0.85 alpha against 0.7.
        g.setGradientFill ({ theme::accentLight.interpolatedWith (white, 0.4f).withAlpha (small ? 0.85f : 0.7f),
                             c.x - 0.7f * R, c.y - 0.7f * R, white.withAlpha (0.0f), c.x + 0.15f * R,
                             c.y + 0.15f * R, false });
        strokeCircle (g, c, R - 0.3f * u, juce::jmax (0.7f * u, 0.7f));

        const auto r = faceRadius;
        juce::Path face;
        face.addEllipse (circle (c, r));

        {
            // The saved state limits the glaze, the shading and the specular arc to the face disc,
            // and it is restored when the block ends.
            const juce::Graphics::ScopedSaveState faceClip (g);
            g.reduceClipRegion (face);

            // The glaze is radial, centred up and to the left of the centre. It is light there and
            // fades to transparent 1.45r away, with a half-transparent middle tone at 0.45.
            juce::ColourGradient glaze (glazeLight.withAlpha (small ? 0.95f : 0.85f), c.x - 0.4f * r, c.y - 0.5f * r,
                                        glazeDark.withAlpha (0.0f), c.x - 0.4f * r + 1.45f * r, c.y - 0.5f * r, true);
            glaze.addColour (0.45, glazeMiddle.withAlpha (0.45f));
            g.setGradientFill (glaze);
            g.fillPath (face);

            g.setGradientFill ({ black.withAlpha (0.0f), c.x, c.y, black.withAlpha (0.55f), c.x + 0.35f * r, c.y + r, false });
            g.fillPath (face);

            // Small bodies get a specular arc: at their size the image's own gloss is lost.
            if (small)
            {
                juce::Path specular;
                specular.addCentredArc (c.x, c.y, 0.82f * r, 0.82f * r, 0.0f, -2.3f, -0.35f, true);
                g.setColour (white.withAlpha (0.25f));
                g.strokePath (specular, { juce::jmax (0.16f * r, 0.8f), juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded });
            }
        }

        // A highlighted knob gets a faint white wash over the face.
        if (highlighted)
        {
            g.setColour (white.withAlpha (0.05f));
            g.fillPath (face);
        }
    }

    namespace knob_painter_detail
    {
        int clampKnobBodySize (int pixelSize) noexcept
        {
            return juce::jlimit (8, 1024, pixelSize);
        }

        int getKnobBodySourceWidth (int pixelSize) noexcept
        {
            return clampKnobBodySize (pixelSize) <= smallSourceLimit ? 256 : 512;
        }

        juce::Array<int> getKnobBodyScalingChain (int sourceWidth, int pixelSize)
        {
            juce::Array<int> widths{ sourceWidth };

            // Halves while the width is still at least twice the target, then appends the target
            // unless it was hit exactly. A 512 source for 60 pixels gives 512, 256, 128, 64, 60,
            // and for 256 pixels gives 512, 256. A larger target gives the source and the target,
            // and an equal one the source alone. The width > 1 test stops the halving at 1 for
            // targets of zero or less.
            for (auto width = sourceWidth; width >= 2 * pixelSize && width > 1;)
                widths.add (width /= 2);

            if (widths.getLast() != pixelSize)
                widths.add (pixelSize);

            return widths;
        }

        int getKnobBodyCacheSize()
        {
            return (int) getCache().size();
        }

        void clearKnobBodyCache()
        {
            // Later calls scale again from the decoded sources, which stay kept.
            getCache().clear();
        }
    } // namespace knob_painter_detail
} // namespace vt
