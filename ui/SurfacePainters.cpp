/*
 * Stateless painters for raised panels, lane chips and the sunken display panel, each drawn in
 * layers from back to front. Shadows and bodies are drawn first. Highlights are then drawn under a
 * clip set to the rounded outline inside a ScopedSaveState, so the clip is gone again when the
 * block ends. Outlines and edge lines come last, with widths from edgeWidth so that a line never
 * drops below one physical pixel. The anonymous helpers build these pieces; no state is kept
 * between calls, but each painter leaves its last colour or fill and its font set on the Graphics.
 */
#include "ui/SurfacePainters.h"

#include "ui/Theme.h"

#include <cmath>

namespace vt
{
    namespace
    {
        // Alpha is given as a byte from 0 to 255 rather than a fraction: 224 is about 88 %
        // opacity.
        juce::Colour atByte (juce::Colour colour, int alpha)
        {
            return colour.withAlpha (static_cast<juce::uint8> (alpha));
        }

        // One physical pixel, or the wanted line width when that is wider.
        float edgeWidth (juce::Graphics& g, float scale)
        {
            const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
            // At scale 1 on a 2× display this gives max(0.75, 0.5) = 0.75; at scale 0.5 on a 1×
            // display it gives max(0.375, 1) = 1. Pixel scales below 1 are treated as 1.
            return juce::jmax (0.75f * scale, 1.0f / juce::jmax (pixelScale, 1.0f));
        }

        juce::Path roundedArea (juce::Rectangle<float> area, float corner)
        {
            juce::Path path;
            path.addRoundedRectangle (area, corner);
            return path;
        }

        // Fills the rectangle with a gradient between two points; nothing when they coincide,
        // because a gradient of no length has no direction.
        void fillGradient (juce::Graphics& g, juce::ColourGradient gradient, juce::Rectangle<float> rectangle)
        {
            // Rectangle::isEmpty is also true for a zero or negative width or height, so shrunken
            // areas draw nothing.
            if (rectangle.isEmpty() || gradient.point1 == gradient.point2)
                return;

            g.setGradientFill (gradient);
            g.fillRect (rectangle);
        }

        juce::ColourGradient horizontalFade (juce::Colour colour, float x1, float x2, double firstStop, int firstAlpha,
                                             double secondStop, int secondAlpha)
        {
            // Only x matters for a horizontal gradient, so y is 0. Both ends are transparent, and
            // the two stops are proportions between x1 and x2: with 0.3 at 51 and 0.7 at 20 the
            // line is brightest left of centre and fades out to both ends.
            juce::ColourGradient gradient (colour.withAlpha (0.0f), x1, 0.0f, colour.withAlpha (0.0f), x2, 0.0f, false);
            gradient.addColour (firstStop, atByte (colour, firstAlpha));
            gradient.addColour (secondStop, atByte (colour, secondAlpha));
            return gradient;
        }
    } // namespace

    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float scale, bool shadow)
    {
        const auto s = scale;
        const auto corner = 9.0f * s;
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();

        if (shadow)
        {
            // Each layer grows by (i + 1) × s on every side and is pushed down by (1.5 + 1.2 i) ×
            // s, with alpha 0.3, 0.235, 0.17 and 0.105. For the outermost, i = 3, the top lands at
            // y + 1.1 s. The layers are drawn before the body, so the body covers their centre.
            for (int i = 0; i < 4; ++i)
            {
                const auto e = static_cast<float> (i + 1) * s;
                g.setColour (theme::black.withAlpha (0.3f - 0.065f * static_cast<float> (i)));
                g.fillRoundedRectangle (x - e, y - e + (1.5f + 1.2f * static_cast<float> (i)) * s,
                                        juce::jmax (w + 2.0f * e, 0.0f), juce::jmax (h + 2.0f * e, 0.0f), e + corner);
            }
        }

        // The body is nearly opaque, going from alpha 224 at the top to 240 at the bottom over the
        // area's height.
        g.setGradientFill (juce::ColourGradient::vertical (atByte (theme::panelTop, 224), y, atByte (theme::panelBottom, 240), y + h));
        g.fillRoundedRectangle (area, corner);

        {
            juce::Graphics::ScopedSaveState state (g);
            // The sheen is clipped to the rounded shape so that it does not spill over the
            // corners; the clip is undone when the block ends.
            g.reduceClipRegion (roundedArea (area, corner));
            const auto sheen = juce::jmax (26.0f * s, 0.0f);
            fillGradient (g, juce::ColourGradient::vertical (atByte (theme::white, 11), y, theme::white.withAlpha (0.0f), y + 26.0f * s),
                          { x, y, w, sheen });
        }

        const auto t = edgeWidth (g, s);
        g.setColour (atByte (theme::white, 17));
        // The stroke is inset by half its width so that it stays inside the area: with t = 1 the
        // rectangle starts at x + 0.5 and is w − 1 wide.
        g.drawRoundedRectangle (x + t / 2.0f, y + t / 2.0f, juce::jmax (w - t, 0.0f), juce::jmax (h - t, 0.0f), corner, t);

        // The accent line covers only the straight part of the top edge, between the corners, and
        // is one edge width thick.
        fillGradient (g, horizontalFade (theme::accentLight, x + corner, x + w - corner, 0.3, 51, 0.7, 20),
                      { x + corner, y, w - 2.0f * corner, t });
    }

    void drawChip (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                   bool active, const juce::String& text, const juce::Font& font, float scale)
    {
        const auto s = scale;
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();

        // The shadow is the chip's own shape moved down one scaled pixel and drawn first, so it
        // shows only below the body.
        g.setColour (atByte (theme::black, 89));
        g.fillRoundedRectangle (x, y + s, w, h, cornerRadius);

        // An active body goes from 0.3 at the top to 0.12 at the bottom; an inactive one goes from
        // 0.06 to 0.024.
        const auto bodyAlpha = active ? 0.3f : 0.06f;
        g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (bodyAlpha), y, colour.withAlpha (0.4f * bodyAlpha), y + h));
        g.fillRoundedRectangle (area, cornerRadius);

        g.setColour (colour.withAlpha (active ? 0.8f : 0.24f));
        // The outline is inset half a pixel and is never thinner than one logical pixel.
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), cornerRadius,
                                juce::jmax (0.9f * s, 1.0f));

        auto textColour = theme::textDim;

        if (active)
        {
            g.setColour (atByte (colour.brighter (0.4f), 217));
            // The bright top line runs between the corners and is at least one pixel tall.
            g.fillRect (juce::Rectangle<float> (x + cornerRadius, y + 0.5f, juce::jmax (w - 2.0f * cornerRadius, 0.0f), juce::jmax (s, 1.0f)));

            {
                juce::Graphics::ScopedSaveState state (g);
                // The gloss covers the top half, clipped to the chip's rounded shape.
                g.reduceClipRegion (roundedArea (area, cornerRadius));
                fillGradient (g, juce::ColourGradient::vertical (atByte (theme::white, 26), y, theme::white.withAlpha (0.0f), y + h / 2.0f),
                              { x, y, w, juce::jmax (h / 2.0f, 0.0f) });
            }

            // Only an active chip lights its text in its own colour; otherwise the text stays
            // textDim.
            textColour = colour.brighter (0.35f);
        }

        g.setColour (textColour);
        g.setFont (font);
        g.drawText (text, area, juce::Justification::centred, false);
    }

    void drawDisplayPanel (juce::Graphics& g, juce::Rectangle<float> area, float scale)
    {
        // The bottom of the body is a touch lighter than the top, so the panel reads as a recess.
        const juce::Colour displayBottom{ 0xff101215u };

        const auto s = scale;
        const auto corner = 8.0f * s;
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();
        // The rounded outline is built once and used by both clip blocks.
        const auto outline = roundedArea (area, corner);

        g.setGradientFill (juce::ColourGradient::vertical (theme::displayTop, y, displayBottom, y + h));
        g.fillRoundedRectangle (area, corner);

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (outline);
            // The dark band along the top, 10 s deep, gives the panel an inner shadow; the faint
            // accent line sits 3 s below the top edge.
            fillGradient (g, juce::ColourGradient::vertical (atByte (theme::black, 166), y, theme::black.withAlpha (0.0f), y + 10.0f * s),
                          { x, y, w, juce::jmax (10.0f * s, 0.0f) });

            g.setColour (atByte (theme::accentLight, 33));
            g.fillRect (juce::Rectangle<float> (x + corner, y + 3.0f * s, w - 2.0f * corner, juce::jmax (0.75f * s, 1.0f)));
        }

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (outline);
            // The side shades are the smaller of a fifth of the width and 18 s wide: with w = 50
            // and s = 1 they are 10 pixels.
            const auto k = juce::jmin (0.2f * w, 18.0f * s);
            fillGradient (g, juce::ColourGradient::horizontal (atByte (theme::black, 115), x, theme::black.withAlpha (0.0f), x + k),
                          { x, y, juce::jmax (k, 0.0f), h });
            fillGradient (g, juce::ColourGradient::horizontal (theme::black.withAlpha (0.0f), x + w - k, atByte (theme::black, 115), x + w),
                          { x + w - k, y, juce::jmax (k, 0.0f), h });
            fillGradient (g, juce::ColourGradient::vertical (atByte (theme::white, 9), y, theme::white.withAlpha (0.0f), y + 0.34f * h),
                          { x, y, w, juce::jmax (0.34f * h, 0.0f) });
        }

        const auto t = edgeWidth (g, s);

        g.setColour (atByte (theme::black, 204));
        // The dark rim straddles the edge: it is grown by t / 2 on each side, has its corner
        // widened by the same amount and is 1.5 t thick, so it follows the curve just outside the
        // body.
        g.drawRoundedRectangle (x - t / 2.0f, y - t / 2.0f, juce::jmax (w + t, 0.0f), juce::jmax (h + t, 0.0f), corner + t / 2.0f, 1.5f * t);

        g.setColour (atByte (theme::accentLight, 31));
        // The inner accent rim is inset by half a stroke, as on drawPanel.
        g.drawRoundedRectangle (x + t / 2.0f, y + t / 2.0f, juce::jmax (w - t, 0.0f), juce::jmax (h - t, 0.0f), corner, t);

        g.setColour (atByte (theme::white, 18));
        // This line lies 1.5 t below the area, outside it, so it shows only where the caller's
        // clip leaves room.
        g.drawLine (x + corner, y + h + 1.5f * t, x + w - corner, y + h + 1.5f * t, t);
    }

    float hairlineWidth (juce::Graphics& g, float wantedWidth)
    {
        const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The wanted width is rounded down to whole logical pixels, then held at no less than one
        // physical pixel. On a 2× display 1.6 gives 1 and 0.6 gives 0.5; on a 1× display 0.6 gives
        // 1.
        return juce::jmax (std::floor (wantedWidth), 1.0f / juce::jmax (pixelScale, 1.0f));
    }
} // namespace vt
