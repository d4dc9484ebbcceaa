/*
 * Draws the read-outs under a knob: the caption and the value shown in a rounded box. A text is
 * split at a space into a number and a unit, each measured in its own font, and drawRun centres
 * the pair so their baselines line up. The value box goes through the whole-knob picture cache,
 * keyed on its look, its place on the device, its sizes and every character of its text. It is
 * painted with vectors whenever no aligned frame exists, a drag runs, the text is long, or the
 * text would not fit the picture.
 */
#include "ui/KnobReadout.h"

#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/KnobPictureCache.h"
#include "ui/KnobState.h"
#include "ui/Theme.h"

namespace vt
{
    namespace
    {
        // A text split into number and unit, with the fonts that draw each part and their measured
        // widths; width() is the span that drawRun centres.
        struct Run
        {
            knob_painter_detail::NumberAndUnit parts;
            juce::Font numberFont;
            juce::Font unitFont;
            float gap = 0.0f;
            float numberWidth = 0.0f;
            float unitWidth = 0.0f;

            float width() const noexcept { return numberWidth + gap + unitWidth; }
        };

        // The number is rounded before it is measured, so the width matches what drawRun draws.
        // Example: "12.6 dB" becomes "12.6" in the mono font and "dB" in the UI face, with the gap
        // between them; without a unit the gap is 0.
        Run makeRun (const juce::String& text, bool atLastSpace, bool wholeNumbers, float numberHeight, float unitHeight,
                     float gapWhenUnit)
        {
            Run run{ knob_painter_detail::splitNumberAndUnit (text, atLastSpace), getMonoFont (numberHeight, true),
                     makeFont (getUiTypeface(), unitHeight, juce::Font::plain) };

            if (wholeNumbers)
                run.parts.number = knob_painter_detail::toWholeNumber (run.parts.number);

            run.gap = run.parts.unit.isNotEmpty() ? gapWhenUnit : 0.0f;
            run.numberWidth = getStringWidth (run.numberFont, run.parts.number);
            run.unitWidth = run.parts.unit.isNotEmpty() ? getStringWidth (run.unitFont, run.parts.unit) : 0.0f;
            return run;
        }

        // The font's ascent in units of its height, height × ascent ÷ (ascent + descent); zero
        // when the line has no height, which keeps the division away from zero. Example: ascent 9,
        // descent 3, height 14 gives 10.5.
        float ascentOf (const juce::Font& font)
        {
            const auto line = font.getAscent() + font.getDescent();
            return line > 0.0f ? font.getHeight() * font.getAscent() / line : 0.0f;
        }

        // Number and unit centred together in the area, their baselines lined up.
        void drawRun (juce::Graphics& g, const Run& run, juce::Rectangle<float> area, juce::Colour numberColour,
                      juce::Colour unitColour)
        {
            // Example: an area centred at x = 50 and a run 30 wide start the number at x = 35.
            const auto left = area.getCentreX() - 0.5f * run.width();
            const auto justification = juce::Justification::centredLeft;

            g.setFont (run.numberFont);
            g.setColour (numberColour);
            g.drawText (run.parts.number, juce::Rectangle<float> (left, area.getY(), run.numberWidth + 1.0f, area.getHeight()),
                        justification, false);

            if (run.parts.unit.isEmpty())
                return;

            // Each part is centred vertically in its box, so moving the unit down by half the
            // difference in ascent puts both baselines on one line. Example: ascents 10 and 8 drop
            // the unit by 1.
            const auto drop = 0.5f * (ascentOf (run.numberFont) - ascentOf (run.unitFont));
            g.setFont (run.unitFont);
            g.setColour (unitColour);
            g.drawText (run.parts.unit,
                        juce::Rectangle<float> (left + run.numberWidth + run.gap, area.getY() + drop, run.unitWidth + 1.0f,
                                                area.getHeight()),
                        justification, false);
        }

        // Within 0.2 % of the travel from its start, the value counts as at its minimum and is
        // drawn muted.
        bool isAtMinimum (juce::Slider& slider)
        {
            return slider.valueToProportionOfLength (slider.getValue()) < 0.002;
        }

        juce::Path makePill (juce::Rectangle<float> box, float cornerRadius)
        {
            juce::Path pill;
            pill.addRoundedRectangle (box, cornerRadius);
            return pill;
        }
    } // namespace

    // The area is taken by reference: when it is lower than 1.2 font heights it grows about its
    // centre, and the caller sees the new area.
    void drawKnobCaption (juce::Graphics& g, juce::Rectangle<float>& area, float scale, juce::Slider& slider,
                          const juce::String& text, bool wholeNumbers)
    {
        const auto fontHeight = juce::jmax (11.0f * scale, 10.3f);

        if (area.getHeight() < 1.2f * fontHeight)
            area = area.withSizeKeepingCentre (area.getWidth(), 1.2f * fontHeight);

        const auto preview = getKnobPreviewState (slider);
        const auto previewTouched = preview == previewHovered || preview == previewDragged;

        // At rest the caption is the given text, centred in one font and dimmed when enabled.
        if (!slider.isMouseOverOrDragging() && !previewTouched)
        {
            g.setFont (makeFont (getUiTypeface(), fontHeight, juce::Font::plain));
            g.setColour (slider.isEnabled() ? theme::text.withMultipliedAlpha (0.8f) : theme::textDim);
            g.drawText (text, area, juce::Justification::centred, true);
            return;
        }

        // A preview hover or drag shows the slider's own value text; a hover on the slider shows
        // the given text, split at its last space.
        const auto shown = previewTouched ? slider.getTextFromValue (slider.getValue()) : text;
        const auto run = makeRun (shown, true, wholeNumbers, fontHeight, juce::jmax (11.0f * scale, 10.0f),
                                  juce::jmax (2.0f * scale, 1.5f));

        // The order sets priority: a value at its minimum stays muted even while dragged.
        const auto numberColour = isAtMinimum (slider)                                      ? theme::textMuted
                                  : slider.isMouseButtonDown() || preview == previewDragged ? theme::accentDeep
                                                                                            : theme::textBright;
        drawRun (g, run, area, numberColour, theme::textMuted);
    }

    namespace
    {
        // What the value box's colours follow from.
        struct ValueBoxLook
        {
            bool enabled = true;
            bool dragging = false;
            bool hovered = false;
            bool atMinimum = false;
        };

        // A disabled slider never looks dragged or hovered, and a dragged one always counts as
        // hovered.
        ValueBoxLook getValueBoxLook (juce::Slider& slider)
        {
            const auto preview = getKnobPreviewState (slider);
            ValueBoxLook look;
            look.enabled = slider.isEnabled();
            look.dragging = look.enabled && (slider.isMouseButtonDown() || preview == previewDragged);
            look.hovered = look.enabled && (look.dragging || slider.isMouseOverOrDragging() || preview == previewHovered);
            look.atMinimum = isAtMinimum (slider);
            return look;
        }

        float getValueNumberHeight (float scale)
        {
            return juce::jmax (11.0f * scale, 10.0f);
        }

        // Where the designed sizes would not fit the value row (the smallest editor scales), the
        // run shrinks to fit the row less a margin on either side, down to 7 px, the smallest
        // size at which the read-out face still reads. At scale 1 and above every value fits.
        constexpr float leastValueHeight = 7.0f;

        // Example of the shrink at scale 0.75 with a 40-wide row: room is 40 − 1.5 − 3 = 35.5 and
        // the number height is 10. A run 50 wide gives factor max(0.7, 0.71) = 0.71, so every size
        // is rebuilt at 71 %. The 7 px floor can leave the run wider than the room. When the room
        // is not positive, the run is returned at full size.
        Run makeValueRun (const juce::String& text, float scale, bool wholeNumbers, float rowWidth)
        {
            const auto numberHeight = getValueNumberHeight (scale);
            const auto unitHeight = juce::jmax (10.5f * scale, 10.0f);
            const auto gap = juce::jmax (2.5f * scale, 1.5f);
            auto run = makeRun (text, false, wholeNumbers, numberHeight, unitHeight, gap);
            const auto room = rowWidth - 2.0f * scale - 2.0f * juce::jmax (2.0f * scale, 1.0f);

            if (!(room > 0.0f) || run.width() <= room)
                return run;

            const auto factor = juce::jmax (leastValueHeight / numberHeight, room / run.width());
            return makeRun (text, false, wholeNumbers, numberHeight * factor, unitHeight * factor, gap * factor);
        }

        // The corner radius is half the box's height, so both ends are full half-circles.
        void paintValueBox (juce::Graphics& g, juce::Rectangle<float> area, float scale, const ValueBoxLook& look,
                            const Run& run)
        {
            const auto dragging = look.dragging;
            const auto box = knob_painter_detail::getValueBoxBounds (area, scale, run.width(), getValueNumberHeight (scale));
            const auto h = box.getHeight();
            const auto radius = 0.5f * h;
            const auto lineWidth = juce::jmax (0.75f * scale, 1.0f);
            const auto pill = makePill (box, radius);

            g.setGradientFill ({ dragging ? theme::readoutWarm : theme::background, box.getX(), box.getY(),
                                 dragging ? theme::readoutShade : theme::tooltipBackground, box.getX(), box.getBottom(), false });
            g.fillPath (pill);

            {
                // A shade along the top edge makes the box read as sunk into the panel.
                const juce::Graphics::ScopedSaveState clip (g);
                g.reduceClipRegion (pill);
                const auto shadeHeight = 3.0f * scale;
                g.setGradientFill ({ theme::black.withAlpha ((juce::uint8) 0x72), box.getX(), box.getY(),
                                     theme::black.withAlpha ((juce::uint8) 0), box.getX(), box.getY() + shadeHeight, false });
                g.fillRect (box.withHeight (shadeHeight));
            }

            // The light lip runs only along the straight part between the rounded ends, so it is
            // drawn only when the box is wider than it is tall.
            const auto lipY = box.getBottom() + 0.5f * lineWidth;
            if (box.getWidth() > h)
            {
                g.setColour (theme::white.withAlpha (0.08f));
                g.drawLine (box.getX() + radius, lipY, box.getRight() - radius, lipY, lineWidth);
            }

            // Inset by half the line width, the stroke stays inside the pill; the clamps keep a
            // box thinner than the line from turning negative.
            const auto border = juce::Rectangle<float> (box.getX() + 0.5f * lineWidth, box.getY() + 0.5f * lineWidth,
                                                        juce::jmax (0.0f, box.getWidth() - lineWidth),
                                                        juce::jmax (0.0f, box.getHeight() - lineWidth));
            g.setColour (dragging ? theme::accent : look.hovered ? theme::outlineHover.withAlpha (0.75f)
                                                                 : theme::outline);
            g.drawRoundedRectangle (border, radius, lineWidth);

            // Disabled wins over dragging, and dragging wins over minimum; this differs from the
            // caption's order.
            const auto numberColour = !look.enabled    ? theme::textDim
                                      : dragging       ? theme::accentDeep
                                      : look.atMinimum ? theme::textMuted
                                                       : theme::textStrong;
            drawRun (g, run, box, numberColour, look.enabled ? theme::textMuted : theme::textDim);
        }

        // Texts longer than this are drawn every time: a key holds one word per character.
        constexpr int longestCachedText = 24;

        // The value box as a picture at device resolution, reused while it stays the same (an
        // editor repaints its controls on every tick whether they changed or not); false when it
        // is to be drawn instead: while dragged, or with a long text.
        bool drawCachedValueBox (juce::Graphics& g, juce::Rectangle<float> area, float scale, const ValueBoxLook& look,
                                 const juce::String& text, bool wholeNumbers)
        {
            // While a drag runs the text changes with nearly every paint: a picture would cost
            // more than it saves.
            if (look.dragging || text.length() > longestCachedText)
                return false;

            // Room for the box's least height and its lip below it, and for a text a little wider
            // than the row.
            const auto lineWidth = juce::jmax (0.75f * scale, 1.0f);
            // Example at scale 1 with an area 14 high: 1.45 × 11 = 15.95 beats 14, and adding 2 ×
            // 1 + 4 gives 21.95.
            const auto height = juce::jmax (1.45f * getValueNumberHeight (scale), area.getHeight()) + 2.0f * lineWidth + 4.0f;
            const auto pictureArea = area.withSizeKeepingCentre (area.getWidth() + 8.0f, height);
            const auto frame = findKnobDeviceFrame (g, pictureArea);

            if (!frame.has_value())
                return false;

            KnobPictureKey key;
            // The first word keeps value-box entries apart from whole-knob pictures in the shared
            // cache. The sub-pixel fraction is part of the key because the same box at another
            // fraction rasterises to other pixels. Twelve fixed words plus at most 24 characters
            // make 36, within the key's 40.
            key.add (0x76626f78u).add (frame->pixelScale).add (frame->fraction.x).add (frame->fraction.y);
            key.add (area.getWidth()).add (area.getHeight()).add (scale).add (wholeNumbers);
            key.add (look.enabled).add (look.dragging).add (look.hovered).add (look.atMinimum);

            // One word per code point, so texts that differ in any character never share a
            // picture.
            for (auto p = text.getCharPointer(); !p.isEmpty();)
                key.add ((std::uint32_t) p.getAndAdvance());

            auto& cache = getKnobPictureCache();
            auto image = cache.find (key);

            if (!image.isValid())
            {
                const auto run = makeValueRun (text, scale, wholeNumbers, area.getWidth());

                // A run wider than the picture, less a pixel on each side, would be cut at the
                // image's edge, so it is left to the vector path.
                if (!(run.width() + 2.0f <= pictureArea.getWidth()))
                    return false;

                image = createKnobLayerImage (*frame);
                {
                    // The scope ends the image's context before the image is stored and
                    // composited.
                    juce::Graphics picture (image);
                    prepareKnobLayerGraphics (picture, *frame);
                    paintValueBox (picture, area, scale, look, run);
                }
                cache.store (key, image);
            }

            drawKnobLayerImage (g, *frame, image);
            return true;
        }
    } // namespace

    void drawKnobValue (juce::Graphics& g, juce::Rectangle<float>& area, float scale, juce::Slider& slider,
                        const juce::String& text, bool wholeNumbers)
    {
        const auto look = getValueBoxLook (slider);

        // Every case the cache declines is painted directly with the same run sizing, so both
        // paths lay out alike.
        if (!drawCachedValueBox (g, area, scale, look, text, wholeNumbers))
            paintValueBox (g, area, scale, look, makeValueRun (text, scale, wholeNumbers, area.getWidth()));
    }

    namespace knob_painter_detail
    {
        // Always the vector path, bypassing the cache, as a reference for the cached painting.
        void drawKnobValueWithVectors (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                                       const juce::String& text, bool wholeNumbers)
        {
            paintValueBox (g, area, scale, getValueBoxLook (slider), makeValueRun (text, scale, wholeNumbers, area.getWidth()));
        }

        float getValueTextWidth (const juce::String& text, float scale, bool wholeNumbers, float rowWidth)
        {
            return makeValueRun (text, scale, wholeNumbers, rowWidth).width();
        }

        // A space at index 0 or no space at all (−1) leaves the whole text as the number. Example:
        // "1 / 4 bars" splits into "1" and "/ 4 bars" at the first space, and into "1 / 4" and
        // "bars" at the last.
        NumberAndUnit splitNumberAndUnit (const juce::String& text, bool atLastSpace)
        {
            const auto space = atLastSpace ? text.lastIndexOfChar (' ') : text.indexOfChar (' ');

            if (space < 1)
                return { text, {} };

            return { text.substring (0, space), text.substring (space + 1) };
        }

        // Text holding any character other than a digit, point or minus sign comes back unchanged.
        juce::String toWholeNumber (const juce::String& number)
        {
            if (number.isEmpty() || !number.containsOnly ("-0123456789."))
                return number;

            return juce::String (roundHalfToEven (number.getDoubleValue()));
        }

        // Example at scale 1 with an area 60 wide: content 20 pads to 38, below the 44 minimum, so
        // the width is 44. Content 40 pads to 58, and content 50 pads to 68 but is held to 60 − 2
        // = 58.
        juce::Rectangle<float> getValueBoxBounds (juce::Rectangle<float> area, float scale, float contentWidth,
                                                  float numberFontHeight)
        {
            const auto height = juce::jmax (1.45f * numberFontHeight, area.getHeight());
            const auto padded = contentWidth + 18.0f * scale;
            const auto minimum = juce::jmin (area.getWidth(), 44.0f * scale);
            const auto width = minimum > padded ? minimum : juce::jmin (area.getWidth() - 2.0f * scale, padded);

            // A very narrow area would make the width negative.
            return area.withSizeKeepingCentre (juce::jmax (0.0f, width), height);
        }
    } // namespace knob_painter_detail
} // namespace vt
