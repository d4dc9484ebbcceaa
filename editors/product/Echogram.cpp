/*
 * Draws a reverb's echogram as three layers: a panel with the level grid, rebuilt only when the
 * pixel size changes; a settings layer with decade marks, decay curve, static taps and the RT60
 * read-out, rebuilt only when plotDrawsDifferently says the change would show; and a live wet line
 * and lit taps drawn on every paint. update is to be called with the elapsed seconds: it acts only
 * when the processor's block counter has moved, takes and resets the wet and input peaks, decays
 * the shown levels and repaints. redrawReadout patches just the text when only the read-out
 * changed. backgroundRenders and readoutRenders count those rebuilds.
 */
#include "editors/product/Echogram.h"

#include "reverb/CanyonBloomProcessor.h"
#include "ui/Fonts.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace canyon_bloom
{
    namespace
    {
        // The section palette's lavender, written in as the echogram's own constant; the static taps'
        // heads are a paler lavender.
        const juce::Colour tapColour{ 0xffa596d6u };
        const juce::Colour tapHeadColour{ 0xffb4a7dcu };

        // A missing parameter reads as 0 instead of being dereferenced.
        float load (const std::atomic<float>* value) noexcept
        {
            return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
        }

        // Makes withAlpha take the byte overload, 0..255, so 115 means 115/255, about 0.45
        // opacity.
        juce::uint8 alphaByte (int value) noexcept
        {
            return static_cast<juce::uint8> (value);
        }

        // Text too wide for its box is cut without an ellipsis.
        void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification)
        {
            g.drawText (text, box, justification, false);
        }
    } // namespace

    // Each parameter pointer is looked up once here; any of them may be null, which load turns
    // into 0. The component is not opaque, so JUCE paints its parent beneath it.
    Echogram::Echogram (CanyonBloomProcessor& processorToShow) :
        processor (&processorToShow),
        predelay (processorToShow.getValuePointer ("predelay")),
        size (processorToShow.getValuePointer ("size")),
        type (processorToShow.getValuePointer ("type")),
        early (processorToShow.getValuePointer ("early")),
        freeze (processorToShow.getValuePointer ("freeze"))
    {
        setOpaque (false);
    }

    Echogram::~Echogram()
    {
        background = {};
        panel = {};
    }

    // Decay is the processor's effective decay, not a raw parameter; the other five are the
    // parameters' current values.
    EchogramSettings Echogram::readSettings() const
    {
        return makeEchogramSettings (processor->getEffectiveDecay(), load (predelay), load (size), load (type), load (early),
                                     load (freeze));
    }

    // While the block counter stands still, nothing changes: the peaks stay in the processor, the
    // levels hold, and no repaint is asked for.
    void Echogram::update (double deltaSeconds)
    {
        const auto count = processor->blockCounter.load();

        if (count == lastBlockCount)
            return;

        lastBlockCount = count;
        // Exchanging with 0 takes the peak and resets it in one step, so the next read starts from
        // zero.
        const auto wetPeak = processor->wetPeak.exchange (0.0f);
        const auto inputPeak = processor->inputPeak.exchange (0.0f);
        wetLevel = decayWetLevel (wetLevel, deltaSeconds, wetPeak);
        inputGlow = decayInputGlow (inputGlow, deltaSeconds, inputPeak);
        repaint();
    }

    void Echogram::paint (juce::Graphics& g)
    {
        const auto width = static_cast<float> (getWidth());
        const auto height = static_cast<float> (getHeight());
        const auto frame = computeEchogramFrame (width, height, getEchogramUnit (uiScale, height));
        const auto settings = readSettings();

        // Never below 1: a 200 by 100 component on a 2x display gets 400 by 200 pixel images, and
        // on a 1x display 200 by 100.
        const auto pixelScale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto imageWidth = juce::roundToInt (width * pixelScale);
        const auto imageHeight = juce::roundToInt (height * pixelScale);

        // Vary glides decay, size, pre-delay and early level in tiny steps; the picture is drawn again
        // only when a user could see the difference (see drawsDifferently).
        const auto toPhysical = juce::AffineTransform::scale (static_cast<float> (imageWidth) / std::max (1.0f, width),
                                                              static_cast<float> (imageHeight) / std::max (1.0f, height));
        // Also true on the first paint, when no picture exists yet.
        const auto sizeChanged = background.isNull() || background.getWidth() != imageWidth || background.getHeight() != imageHeight;

        // The panel, level grid and level labels depend on the size alone; they are kept apart so
        // that a change of the settings only draws the curve, marks, taps and read-out over them.
        if (sizeChanged)
        {
            // At least one pixel each way, so a zero-sized component still gets a usable image.
            panel = juce::Image (juce::Image::ARGB, std::max (1, imageWidth), std::max (1, imageHeight), true, juce::SoftwareImageType());
            juce::Graphics panelGraphics (panel);
            panelGraphics.addTransform (toPhysical);
            renderPanel (panelGraphics, { 0.0f, 0.0f, width, height }, frame);
        }

        // Vary glides decay, size, pre-delay and early level in tiny steps; the picture is drawn again
        // only when a user could see the difference (see drawsDifferently).
        if (sizeChanged || plotDrawsDifferently (frame, renderedSettings, settings, pixelScale))
        {
            juce::Image image (juce::Image::ARGB, std::max (1, imageWidth), std::max (1, imageHeight), true, juce::SoftwareImageType());
            {
                juce::Graphics imageGraphics (image);
                // The panel is already in physical pixels, so it is copied before the transform is
                // added; the settings layer is then drawn in logical units.
                imageGraphics.drawImageAt (panel, 0, 0);
                imageGraphics.addTransform (toPhysical);
                renderSettingsLayer (imageGraphics, frame, settings);
            }
            background = image;
            // Both are updated here: a full rebuild also draws the read-out, so it is current.
            renderedSettings = settings;
            readoutSettings = settings;
            ++backgroundRenders;
        }
        else if (getReadoutText (readoutSettings) != getReadoutText (settings))
        {
            // The decay's text changes in steps of 0.01 s, long before its curve moves by a
            // pixel: only the text is drawn again, and the curve keeps the settings it was drawn for.
            redrawReadout (frame, settings, toPhysical);
        }

        // drawImage takes its opacity from the context, set to full so the picture appears as
        // stored.
        g.setOpacity (1.0f);
        // Stretches the physical-pixel image back into the logical bounds.
        g.drawImage (background, { 0.0f, 0.0f, width, height }, juce::RectanglePlacement::stretchToFit);

        // Drawn on every paint, over the cached picture, since the wet level changes with each
        // block.
        paintWetLine (g, frame);

        // The lit taps sit on the static ones, so they follow the settings the picture was drawn with.
        if (drawsLitTaps (renderedSettings, inputGlow))
            paintLitTaps (g, frame, renderedSettings);
    }

    void Echogram::paintWetLine (juce::Graphics& g, const EchogramFrame& frame) const
    {
        const auto line = computeWetLine (frame, wetLevel);

        if (!line.visible)
            return;

        const auto u = frame.unit;
        const auto& plot = frame.plot;
        const auto x1 = plot.getRight();

        // Fades along the plot: transparent at the left, 0.35 of the line's alpha at 15 % of the
        // width, 0.8 of it at the right edge.
        juce::ColourGradient along (tapColour.withAlpha (0.0f), plot.getX(), line.y, tapColour.withAlpha (line.alpha * 0.8f), x1,
                                    line.y, false);
        along.addColour (0.15, tapColour.withAlpha (line.alpha * 0.35f));
        g.setGradientFill (along);
        g.fillRect (juce::Rectangle<float> (plot.getX(), line.y - 0.5f * u, plot.getWidth(), std::max (0.75f * u, 1.0f)));

        // A radial glow of radius 5 units centred on the line's right end, with a 3-unit dot at
        // its core.
        juce::ColourGradient halo (tapColour.withAlpha (line.alpha * 0.45f), x1, line.y, tapColour.withAlpha (0.0f), x1 + 5.0f * u,
                                   line.y, true);
        g.setGradientFill (halo);
        g.fillEllipse (x1 - 5.0f * u, line.y - 5.0f * u, 10.0f * u, 10.0f * u);

        g.setColour (tapColour.interpolatedWith (vt::theme::textStrong, 0.5f).withAlpha (line.alpha));
        g.fillEllipse (x1 - 1.5f * u, line.y - 1.5f * u, 3.0f * u, 3.0f * u);
    }

    // Each tap's brightness follows inputGlow: with a glow of 0.5, the column starts at 0.175
    // alpha and the halo at 0.425, both fading out.
    void Echogram::paintLitTaps (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const
    {
        const auto u = frame.unit;
        const auto bottom = frame.getBottom();
        const auto head = tapColour.interpolatedWith (vt::theme::textStrong, 0.6f).withAlpha (inputGlow);

        for (const auto& tap : getEarlyTaps (settings))
        {
            const auto position = getTapPosition (frame, settings, tap);
            const auto x = position.x;
            const auto y = position.y;

            // Unlike the static taps, the column is brightest at the head and fades toward the
            // floor.
            g.setGradientFill (juce::ColourGradient (tapColour.withAlpha (inputGlow * 0.35f), x, y, tapColour.withAlpha (0.0f), x,
                                                     bottom, false));
            g.fillRect (juce::Rectangle<float> (x - 1.5f * u, y, 3.0f * u, bottom - y));

            g.setGradientFill (juce::ColourGradient (tapColour.withAlpha (inputGlow * 0.85f), x, y, tapColour.withAlpha (0.0f),
                                                     x + 6.0f * u, y, true));
            g.fillEllipse (x - 6.0f * u, y - 6.0f * u, 12.0f * u, 12.0f * u);

            g.setColour (head);
            g.fillEllipse (x - 1.6f * u, y - 1.6f * u, 3.2f * u, 3.2f * u);
        }
    }

    // Depends only on the size and the frame, so its image can be kept while the settings change.
    void Echogram::renderPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const EchogramFrame& frame) const
    {
        const auto u = frame.unit;
        const auto& plot = frame.plot;
        const auto bottom = frame.getBottom();
        const auto line = std::max (1.0f, u / 2.0f);
        const auto grid = vt::theme::textStrong;
        const auto label = vt::theme::textMuted;

        vt::drawDisplayPanel (g, bounds, u);

        // Level grid: faint at -20 and -40 dB, firmer at 0 dB and firmest on the -60 dB floor.
        const auto gridLine = [&] (float y, float alpha)
        {
            g.setColour (grid.withAlpha (alpha));
            g.fillRect (juce::Rectangle<float> (plot.getX(), y, plot.getWidth(), line));
        };
        gridLine (frame.decibelsToY (-20.0f), 0.05f);
        gridLine (frame.decibelsToY (-40.0f), 0.05f);
        gridLine (plot.getY(), 0.09f);
        gridLine (bottom, 0.13f);

        g.setFont (vt::getMonoFont (9.0f * u, false));
        g.setColour (label.withAlpha (0.85f));
        // Each box is 10 units tall with its top 5 units above the line, so the label is centred
        // on it; boxes end 4 units left of the plot, right-justified.
        const auto levelBox = [&] (float top)
        { return juce::Rectangle<float> (plot.getX() - 22.0f * u, top, 18.0f * u, 10.0f * u); };
        drawLabel (g, "0", levelBox (plot.getY() - 5.0f * u), juce::Justification::centredRight);
        drawLabel (g, juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + "60", levelBox (bottom - 5.0f * u),
                   juce::Justification::centredRight);
        drawLabel (g, "dB", levelBox (bottom + 2.0f * u), juce::Justification::centredRight);
    }

    void Echogram::renderSettingsLayer (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const
    {
        const auto u = frame.unit;
        const auto& plot = frame.plot;
        const auto bottom = frame.getBottom();
        const auto line = std::max (1.0f, u / 2.0f);
        const auto grid = vt::theme::textStrong;
        const auto label = vt::theme::textMuted;

        g.setFont (vt::getMonoFont (10.0f * u, false));
        // Each visible decade gets a faint full-height line, a 3-unit tick below the floor, and a
        // label in a 60-unit box centred on it.
        for (const auto& mark : getVisibleDecadeMarks (settings.decaySeconds))
        {
            const auto x = frame.timeToX (mark.seconds, settings.decaySeconds);
            g.setColour (grid.withAlpha (0.08f));
            g.fillRect (juce::Rectangle<float> (x, plot.getY(), line, plot.getHeight()));
            g.setColour (grid.withAlpha (alphaByte (46)));
            g.fillRect (juce::Rectangle<float> (x, bottom, line, 3.0f * u));
            g.setColour (label.withAlpha (alphaByte (230)));
            drawLabel (g, mark.label, { x - 30.0f * u, bottom + 2.0f * u, 60.0f * u, 10.0f * u }, juce::Justification::centred);
        }

        // The decay curve with a soft fill under it.
        const auto curveColour = vt::theme::accentLight.interpolatedWith (vt::theme::textStrong, 0.45f);
        const auto points = computeDecayCurve (frame, settings);
        juce::Path curve;
        // front needs at least one point from computeDecayCurve.
        curve.startNewSubPath (points.front());
        for (size_t i = 1; i < points.size(); ++i)
            curve.lineTo (points[i]);

        // A copy of the curve closed along the floor, filled with a gradient from 20/255 alpha at
        // the top to nothing at the floor.
        auto area = curve;
        area.lineTo (plot.getRight(), bottom);
        area.lineTo (plot.getX(), bottom);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (curveColour.withAlpha (alphaByte (20)), 0.0f, plot.getY(), curveColour.withAlpha (0.0f),
                                                 0.0f, bottom, false));
        g.fillPath (area);

        g.setColour (curveColour.withAlpha (alphaByte (115)));
        // Never thinner than 0.8, so the curve stays visible at small scales.
        g.strokePath (curve, juce::PathStrokeType (std::max (u, 0.8f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        if (drawsTaps (settings))
        {
            for (const auto& tap : getEarlyTaps (settings))
            {
                const auto position = getTapPosition (frame, settings, tap);
                const auto x = position.x;
                const auto y = position.y;

                // The static tap is a faint column growing to 56/255 alpha at the floor, a firmer
                // core line at least a pixel wide, and a pale head.
                g.setGradientFill (juce::ColourGradient (tapColour.withAlpha (0.0f), x, y, tapColour.withAlpha (alphaByte (56)), x,
                                                         bottom, false));
                g.fillRect (juce::Rectangle<float> (x - 1.5f * u, y, 3.0f * u, bottom - y));

                g.setColour (tapColour.withAlpha (alphaByte (178)));
                g.fillRect (juce::Rectangle<float> (x - u / 2.0f, y, std::max (u, 1.0f), bottom - y));

                g.setColour (tapHeadColour);
                g.fillEllipse (x - 1.2f * u, y - 1.2f * u, 2.4f * u, 2.4f * u);
            }
        }

        // The read-out strip: a grooved separator, "RT60" above the decay time (or "Freeze").
        const auto& strip = frame.readout;
        const auto rx = strip.getX();
        const auto stripHeight = strip.getHeight();
        // A dark line with a faint light one 0.75 units to its right, both from 6 units down,
        // reads as a groove.
        g.setColour (vt::theme::black.withAlpha (alphaByte (115)));
        g.fillRect (juce::Rectangle<float> (rx, 6.0f * u, std::max (0.75f * u, 1.0f), stripHeight - 2.0f * u));
        g.setColour (grid.withAlpha (alphaByte (18)));
        g.fillRect (juce::Rectangle<float> (rx + 0.75f * u, 6.0f * u, line, stripHeight - 2.0f * u));

        renderReadoutText (g, frame, settings);
    }

    // Text starts 6 units into the strip and 9 units from the top; the height left over is split
    // in two rows, "RT60" above the value: a strip 40 units high gives two 16-unit rows at 9 and
    // 25 units.
    void Echogram::renderReadoutText (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const
    {
        const auto u = frame.unit;
        const auto& strip = frame.readout;
        const auto label = vt::theme::textMuted;
        const auto textX = strip.getX() + 6.0f * u;
        const auto textY = 9.0f * u;
        const auto textWidth = std::max (0.0f, strip.getWidth() - 6.0f * u);
        const auto textHeight = std::max (0.0f, strip.getHeight() - 8.0f * u);

        g.setFont (vt::makeFont (vt::getUiTypeface(), 11.0f * u, juce::Font::plain));
        g.setColour (label);
        drawLabel (g, "RT60", { textX, textY, textWidth, textHeight / 2.0f }, juce::Justification::centredLeft);

        g.setFont (vt::getMonoFont (12.0f * u, true));
        g.setColour (getReadoutColour (settings));
        drawLabel (g, getReadoutText (settings), { textX, textY + textHeight / 2.0f, textWidth, textHeight / 2.0f },
                   juce::Justification::centredLeft);
    }

    void Echogram::redrawReadout (const EchogramFrame& frame, const EchogramSettings& settings,
                                  const juce::AffineTransform& toPhysical)
    {
        // From a unit left of the text to the right edge: nothing else of the picture reaches
        // there (the last decade label ends at most 7 units right of the plot, the text starts
        // 12 units right of it), so the panel's pixels and the new text give the whole picture
        // drawn again.
        const auto u = frame.unit;
        // One unit left of where the text starts, 6 units into the strip.
        const auto left = frame.readout.getX() + 5.0f * u;
        // Converted to physical pixels, widened to whole pixels, and cut to the picture so nothing
        // is drawn outside it.
        const auto area = juce::Rectangle<float> (left, 0.0f, std::max (0.0f, (float) getWidth() - left), (float) getHeight())
                              .transformedBy (toPhysical)
                              .getSmallestIntegerContainer()
                              .getIntersection (background.getBounds());

        if (!area.isEmpty())
        {
            // Cleared first because drawing the panel blends over what is there: where the panel
            // is see-through, the old text would show through.
            background.clear (area);
            juce::Graphics g (background);
            // The clip keeps the panel copy and the new text inside the read-out area, leaving the
            // curve and taps as they were.
            g.reduceClipRegion (area);
            g.drawImageAt (panel, 0, 0);
            g.addTransform (toPhysical);
            renderReadoutText (g, frame, settings);
        }

        // Only the read-out's settings move on; renderedSettings still names what the curve and
        // taps were drawn for, so the lit taps keep matching them.
        readoutSettings = settings;
        ++readoutRenders;
    }
} // namespace canyon_bloom
