/*
 * Stateless painters for the brand: the logo is nine copies of one four-segment cubic wave, each
 * shifted by a different offset and stroked with a horizontal gradient. The word-mark places that
 * logo at the left of its box and draws the spaced brand text after a gap. The header fills a dark
 * gradient strip, a copper hairline and the product word, then picks the subtitle and the
 * right-hand brand mark from the strip's width in design units. Fonts come from Fonts.h and
 * colours from the theme.
 */
#include "ui/BrandDrawing.h"

#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <cmath>

namespace vt
{
    namespace
    {
        const char* const wordMarkText = "BRIGHTMERE AUDIO";
        const char* const productWord = "Aurelle";
        const char* const subtitle = "Space reverb";

        constexpr float logoAspect = 2.3f; // logo width per unit of height
        constexpr float wordMarkGap = 0.7f; // gap between logo and text, per unit of height

        // Takes the font by value and returns the changed copy, so the caller's font is left as it
        // was.
        juce::Font withKerning (juce::Font font, float kerning)
        {
            font.setExtraKerningFactor (kerning);
            return font;
        }

        // The offset u moves the control points by different signs and amounts (0.2u at the ends,
        // up to ±u at the crests), so the nine strokes stay close at the ends and fan apart at the
        // peaks and troughs.
        juce::Path makeLogoStroke (juce::Rectangle<float> area, float width, float u)
        {
            const auto x = area.getX();
            const auto y = area.getY();
            const auto W = width;
            const auto H = area.getHeight();

            juce::Path stroke;
            stroke.startNewSubPath (x, y + 0.7f * H + 0.2f * u);
            stroke.cubicTo (x + 0.10f * W, y + 0.42f * H + 0.8f * u,
                            x + 0.18f * W, y + 0.10f * H + u,
                            x + 0.30f * W, y + 0.14f * H + 0.6f * u);
            stroke.cubicTo (x + 0.42f * W, y + 0.18f * H - 0.4f * u,
                            x + 0.44f * W, y + 0.86f * H - u,
                            x + 0.56f * W, y + 0.80f * H - 0.6f * u);
            stroke.cubicTo (x + 0.66f * W, y + 0.76f * H + 0.4f * u,
                            x + 0.72f * W, y + 0.12f * H + u,
                            x + 0.84f * W, y + 0.20f * H + 0.6f * u);
            stroke.cubicTo (x + 0.92f * W, y + 0.26f * H,
                            x + 0.96f * W, y + 0.52f * H - 0.4f * u,
                            x + W, y + 0.62f * H - 0.2f * u);
            return stroke;
        }
    } // namespace

    void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto H = area.getHeight();
        // The logo is never wider than 2.3 × its height, even in a wider area.
        const auto W = juce::jmin (area.getWidth(), logoAspect * H);
        // For H = 20 the base thickness is 0.9; below about 15.6 units of height it stays at the
        // 0.7 floor.
        const auto baseThickness = juce::jmax (0.045f * H, 0.7f);
        const auto brightened = colour.brighter (0.6f);

        if (W <= 0.0f || H <= 0.0f || g.isClipEmpty())
            return;

        // Top stroke first; each later one lies over the previous. The middle stroke (t = 0)
        // is the boldest and most opaque, the outermost ones fade to 30 %.
        for (int i = 0; i < 9; ++i)
        {
            // i = 0 gives t = -0.5, u = -0.17H and r = 0.3; i = 4 gives t = 0 and r = 1. The
            // strokes are therefore 0.78 × base thick at the edges and 1.2 × base in the middle.
            const auto t = static_cast<float> (i) * 0.125f - 0.5f;
            const auto u = 0.34f * H * t;
            const auto r = 1.0f - 1.4f * std::abs (t);

            // Both gradient points share y = 0, so the gradient runs horizontally. The plain
            // colour sits at the ends, and the brightened colour holds between 25 % and 80 % of
            // the width.
            juce::ColourGradient fill (colour.withAlpha (0.15f + 0.5f * r), area.getX(), 0.0f,
                                       colour.withAlpha (0.15f + 0.5f * r), area.getX() + W, 0.0f, false);
            fill.addColour (0.25, brightened.withAlpha (0.35f + 0.65f * r));
            fill.addColour (0.8, brightened.withAlpha (0.35f + 0.65f * r));

            g.setGradientFill (fill);
            g.strokePath (makeLogoStroke (area, W, u),
                          juce::PathStrokeType ((0.6f + 0.6f * r) * baseThickness,
                                                juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    float getWordMarkWidth (float height)
    {
        // Gives the same total as drawWordMark before its clamp to the area, so a caller can size
        // the area to fit exactly.
        return getStringWidth (getSpacedBrandFont (height), wordMarkText) + (logoAspect + wordMarkGap) * height;
    }

    float drawWordMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour textColour, int justificationFlags)
    {
        const auto h = area.getHeight();
        const auto font = getSpacedBrandFont (h);
        const auto logoWidth = logoAspect * h;
        const auto gap = wordMarkGap * h;
        const auto total = juce::jmin (logoWidth + gap + getStringWidth (font, wordMarkText), area.getWidth());

        auto left = area.getX();

        // The right flag wins over centred; with neither flag the mark starts at the area's left
        // edge.
        if ((justificationFlags & juce::Justification::right) != 0)
            left = area.getRight() - total;
        else if ((justificationFlags & juce::Justification::horizontallyCentred) != 0)
            left = area.getCentreX() - total / 2.0f;

        // The logo box reaches 0.1h above the area and is 1.1h tall, so the logo stands slightly
        // above the text's box.
        drawLogo (g, { left, area.getY() - 0.1f * h, logoWidth, 1.1f * h }, theme::logo);

        g.setColour (textColour);
        g.setFont (font);
        g.drawText (wordMarkText, juce::Rectangle<float> (left + logoWidth + gap, area.getY(), total - logoWidth - gap, h),
                    juce::Justification::centredLeft, false);
        return total;
    }

    void drawHeader (juce::Graphics& g, juce::Rectangle<float> area, float scale, float compact)
    {
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();
        const auto s = scale;

        // The black fades from alpha 168 at the top to 117 at the bottom, about 66 % to 46 %
        // opacity.
        g.setGradientFill (juce::ColourGradient::vertical (theme::black.withAlpha (static_cast<juce::uint8> (168)), y,
                                                           theme::black.withAlpha (static_cast<juce::uint8> (117)), y + h));
        g.fillRect (area);

        // A copper hairline along the bottom, brightest towards the left.
        const auto line = juce::jmax (0.75f * s, 1.0f);

        if (w > 0.0f)
        {
            // The hairline is transparent at both ends. It peaks at alpha 76 at 18 % of the width
            // and falls to 31 at 82 %.
            juce::ColourGradient bottom (theme::accentLight.withAlpha (0.0f), x, 0.0f,
                                         theme::accentLight.withAlpha (0.0f), x + w, 0.0f, false);
            bottom.addColour (0.18, theme::accentLight.withAlpha (static_cast<juce::uint8> (76)));
            bottom.addColour (0.82, theme::accentLight.withAlpha (static_cast<juce::uint8> (31)));
            g.setGradientFill (bottom);
            g.fillRect (juce::Rectangle<float> (x, y + h - line, w, line));
        }

        // The size is the smaller of half the strip and 17 scaled units: h = 40 at scale 1 gives
        // 17.
        const auto wordFont = withKerning (getBrandFont (juce::jmin (0.5f * h, 17.0f * s), brandLight), 0.3f);
        const auto word = juce::String (productWord).toUpperCase();
        const auto wordWidth = getStringWidth (wordFont, word);
        g.setColour (theme::textStrong);
        g.setFont (wordFont);
        g.drawText (word, juce::Rectangle<float> (x + 14.0f * s, y, wordWidth + 4.0f, h), juce::Justification::centredLeft, false);
        const auto wordEnd = x + 14.0f * s + wordWidth;

        if (compact > 0.0f)
            return;

        // The width in unscaled design units; the clamp keeps a zero scale from dividing by zero.
        // For example, w = 1400 at scale 1.5 gives about 933, which draws the subtitle and the
        // word-mark, while w = 900 at scale 1.5 gives 600, which draws the logo alone.
        const auto designWidth = w / juce::jmax (s, 0.01f);

        if (designWidth >= 900.0f)
        {
            const auto subtitleFont = withKerning (getBrandFont (10.0f * s, brandRegular), 0.26f);
            const auto text = juce::String (subtitle).toUpperCase();
            const auto subtitleX = wordEnd + 14.0f * s;

            g.setColour (theme::accentLight.withAlpha (static_cast<juce::uint8> (64)));
            // A thin copper bar, one hairline wide and 12 scaled units tall, stands centred 7
            // units before the subtitle as a separator.
            g.fillRect (juce::Rectangle<float> (subtitleX - 7.0f * s, y + h / 2.0f - 6.0f * s, line, 12.0f * s));

            g.setColour (theme::textSubtle);
            g.setFont (subtitleFont);
            g.drawText (text, juce::Rectangle<float> (subtitleX, y, getStringWidth (subtitleFont, text) + 4.0f, h),
                        juce::Justification::centredLeft, false);
        }

        if (designWidth < 680.0f)
        {
            const auto logoHeight = 14.0f * s;
            drawLogo (g, { x + w - 12.0f * s - logoAspect * logoHeight, y + h / 2.0f - logoHeight / 2.0f, logoAspect * logoHeight, logoHeight },
                      theme::logo);
        }
        else
        {
            // The word-mark is at most 42 % of the strip's height, and it is placed so that it
            // ends 12 scaled units from the right edge.
            const auto markHeight = juce::jmin (0.42f * h, 12.5f * s);
            const auto markWidth = getWordMarkWidth (markHeight);
            drawWordMark (g, { x + w - 12.0f * s - markWidth, y + h / 2.0f - markHeight / 2.0f, markWidth, markHeight },
                          theme::textStrong.withAlpha (static_cast<juce::uint8> (209)), juce::Justification::centredRight);
        }
    }
} // namespace vt
