/*
 * Pure rules of the echogram: parameter values become settings, the component size becomes a
 * frame, and the frame maps time onto a log axis and level linearly in dB onto the plot. The decay
 * curve, the eight early taps, the decade marks and the read-out are all derived from one settings
 * value and one frame. The meters fall between frames, with each fall held up by the newest peak.
 * plotDrawsDifferently runs the same curve and tap functions on two settings, so the redraw test
 * and the drawing always agree on positions; nothing here keeps state beyond constant tables.
 */
#include "editors/product/EchogramRules.h"

#include "reverb/SpaceType.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace canyon_bloom
{
    namespace
    {
        // The engine's early-reflection pattern: base times in ms at size factor 1 (stretched by
        // 0.8 × the size factor), a first gain of 0.9 losing a factor 0.78 per tap, and the 0.35
        // with which the early bus enters the output.
        constexpr std::array<float, numEchogramTaps> tapBaseMs{ 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };
        constexpr float tapFirstGain = 0.9f;
        constexpr float tapGainStep = 0.78f;
        constexpr float earlyBusGain = 0.35f;

        constexpr float shortestTime = 0.001f; // the left edge of the log axis: 1 ms
        constexpr float floorDecibels = -60.0f;
        constexpr float shortestDecay = 0.1f;

        const std::array<DecadeMark, 4> decadeMarks{ { { 0.01f, "10 ms" }, { 0.1f, "100 ms" }, { 1.0f, "1 s" }, { 10.0f, "10 s" } } };
    } // namespace

    bool operator== (const EchogramSettings& a, const EchogramSettings& b) noexcept
    {
        return a.decaySeconds == b.decaySeconds && a.predelayMs == b.predelayMs && a.sizeFactor == b.sizeFactor && a.earlyLevel == b.earlyLevel && a.freeze == b.freeze;
    }

    bool operator!= (const EchogramSettings& a, const EchogramSettings& b) noexcept
    {
        return !(a == b);
    }

    EchogramSettings makeEchogramSettings (float effectiveDecaySeconds, float predelayMs, float sizePercent,
                                           float typeValue, float earlyPercent, float freezeValue) noexcept
    {
        const auto typeIndex = spaceTypeIndex (typeValue);

        EchogramSettings settings;
        // The 0.1 s floor keeps the log axis at least two decades wide and replaces the -1 that
        // marks settings never read.
        settings.decaySeconds = std::max (shortestDecay, effectiveDecaySeconds);
        settings.predelayMs = predelayMs;
        settings.sizeFactor = computeSpaceSize (sizePercent, typeIndex).first;
        // Percent becomes a linear gain scaled by the space type; 50 % with an early scale of 1
        // gives 0.5.
        settings.earlyLevel = earlyPercent * 0.01f * spaceTypes[static_cast<size_t> (typeIndex)].earlyScale;
        settings.freeze = freezeValue > 0.5f;
        return settings;
    }

    float gainToDecibels (float gain) noexcept
    {
        // Gains at or below 1e-6 (-120 dB) map to -120, so zero or negative gains never reach
        // log10.
        return gain > 0.000001f ? 20.0f * std::log10 (gain) : -120.0f;
    }

    std::array<EchogramTap, numEchogramTaps> computeEarlyTaps (const EchogramSettings& settings) noexcept
    {
        std::array<EchogramTap, numEchogramTaps> taps{};
        // Gains fall geometrically from the first tap; with earlyLevel 1 the first is 1 × 0.35 ×
        // 0.9 = 0.315, the second 0.315 × 0.78 ≈ 0.246.
        auto gain = settings.earlyLevel * earlyBusGain * tapFirstGain;

        for (size_t i = 0; i < taps.size(); ++i)
        {
            // With sizeFactor 1 and 20 ms pre-delay, tap 0 lands at (7.1 × 0.8 + 20) ms = 25.68
            // ms, stored in seconds.
            taps[i].seconds = (settings.sizeFactor * tapBaseMs[i] * 0.8f + settings.predelayMs) * 0.001f;
            taps[i].gain = gain;
            gain *= tapGainStep;
        }

        return taps;
    }

    bool drawsTaps (const EchogramSettings& settings) noexcept
    {
        return !settings.freeze && settings.earlyLevel > 0.0f;
    }

    bool drawsLitTaps (const EchogramSettings& settings, float inputGlow) noexcept
    {
        // Below a glow of 0.02 the lit taps would be invisible, so they are skipped.
        return drawsTaps (settings) && inputGlow > 0.02f;
    }

    float EchogramFrame::timeToX (float seconds, float decaySeconds) const noexcept
    {
        // The span is positive for any read settings; the guard only covers the default -1 decay.
        // With decay 1 s, a tap at 31.6 ms gives ln 31.6 / ln 1000 ≈ 0.5, the plot's middle.
        const auto span = std::log (decaySeconds / shortestTime);
        const auto position = span > 0.0f ? std::log (std::max (seconds, shortestTime) / shortestTime) / span : 0.0f;
        return plot.getX() + plot.getWidth() * std::clamp (position, 0.0f, 1.0f);
    }

    float EchogramFrame::decibelsToY (float decibels) const noexcept
    {
        // Positive levels clamp to the top and anything below -60 dB to the bottom; -30 dB lands
        // halfway down.
        return plot.getY() + plot.getHeight() * std::clamp (decibels / floorDecibels, 0.0f, 1.0f);
    }

    float getEchogramUnit (float uiScale, float height) noexcept
    {
        return uiScale > 0.0f ? uiScale : height / 48.0f;
    }

    EchogramFrame computeEchogramFrame (float width, float height, float unit) noexcept
    {
        const auto u = unit;
        const auto innerWidth = std::max (0.0f, width - 12.0f * u); // 6u margins left and right
        const auto innerHeight = std::max (0.0f, height - 10.0f * u); // 5u margins top and bottom

        // Each part takes its share only while space remains, so no size goes negative. For 300 ×
        // 48 at unit 1 the plot is at (28, 7) sized 194 × 25, and the read-out at (228, 5) sized
        // 66 × 38.
        const auto readoutWidth = std::min (innerWidth, 66.0f * u);
        const auto plotAreaWidth = innerWidth - readoutWidth;
        const auto timeLabelsHeight = std::min (innerHeight, 11.0f * u);
        const auto plotAreaHeight = innerHeight - timeLabelsHeight;
        const auto topGap = std::min (plotAreaHeight, 2.0f * u);
        const auto levelLabelsWidth = std::min (plotAreaWidth, 22.0f * u);

        EchogramFrame frame;
        frame.unit = u;
        frame.plot = { 6.0f * u + levelLabelsWidth, 5.0f * u + topGap,
                       std::max (0.0f, plotAreaWidth - levelLabelsWidth - 6.0f * u), plotAreaHeight - topGap };
        frame.readout = { 6.0f * u + innerWidth - readoutWidth, 5.0f * u, readoutWidth, innerHeight };
        return frame;
    }

    std::vector<DecadeMark> getVisibleDecadeMarks (float decaySeconds)
    {
        std::vector<DecadeMark> visible;

        for (const auto& mark : decadeMarks)
            if (mark.seconds < 0.8f * decaySeconds)
                visible.push_back (mark);

        return visible;
    }

    std::array<juce::Point<float>, numEchogramCurvePoints> computeDecayCurve (const EchogramFrame& frame,
                                                                              const EchogramSettings& settings) noexcept
    {
        std::array<juce::Point<float>, numEchogramCurvePoints> points;
        const auto decay = settings.decaySeconds;
        constexpr auto segments = static_cast<float> (numEchogramCurvePoints - 1);

        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto position = static_cast<float> (i) / segments;
            // Points are evenly spaced on the log axis while the level falls linearly with time.
            // For a 2 s decay, the middle point is 0.001 × √2000 ≈ 44.7 ms at -60 × 0.0447 / 2 ≈
            // -1.3 dB.
            const auto seconds = shortestTime * std::pow (decay / shortestTime, position);
            const auto decibels = settings.freeze ? 0.0f : floorDecibels * seconds / decay;
            points[i] = { frame.plot.getX() + frame.plot.getWidth() * position, frame.decibelsToY (decibels) };
        }

        return points;
    }

    juce::Point<float> getTapPosition (const EchogramFrame& frame, const EchogramSettings& settings,
                                       const EchogramTap& tap) noexcept
    {
        return { frame.timeToX (tap.seconds, settings.decaySeconds), frame.decibelsToY (gainToDecibels (tap.gain)) };
    }

    juce::String getReadoutText (const EchogramSettings& settings)
    {
        if (settings.freeze)
            return "Freeze";

        const auto decay = settings.decaySeconds;
        // A decay of 2.5 reads "2.50 s" and one of 12.34 reads "12.3 s".
        return juce::String (decay, decay < 10.0f ? 2 : 1) + " s";
    }

    juce::Colour getReadoutColour (const EchogramSettings& settings) noexcept
    {
        return settings.freeze ? vt::theme::rose : vt::theme::textBright;
    }

    float decayWetLevel (float wetLevel, double deltaSeconds, float wetPeak) noexcept
    {
        // The time constant is 0.35 s: one 1/60 s frame multiplies the level by about 0.953,
        // unless the new peak is higher.
        return std::max (wetLevel * static_cast<float> (std::exp (-deltaSeconds / 0.35)), wetPeak);
    }

    float decayInputGlow (float inputGlow, double deltaSeconds, float inputPeak) noexcept
    {
        // The input peak is doubled and capped at 1, so a peak of 0.3 lights the taps at 0.6.
        return std::max (inputGlow * static_cast<float> (std::exp (-deltaSeconds / 0.12)),
                         std::clamp (2.0f * inputPeak, 0.0f, 1.0f));
    }

    WetLine computeWetLine (const EchogramFrame& frame, float wetLevel) noexcept
    {
        WetLine line;
        // Levels at or below -80 dB hide the line; between -80 and -60 dB it sits clamped on the
        // plot's bottom.
        line.visible = wetLevel > 0.0001f;

        if (line.visible)
        {
            const auto decibels = gainToDecibels (wetLevel);
            line.y = frame.decibelsToY (decibels);
            // The line is faintest, 0.3, at -60 dB; it reaches 0.8 at -30 dB and full opacity from
            // -18 dB up.
            line.alpha = std::clamp ((decibels + 60.0f) / 60.0f + 0.3f, 0.3f, 1.0f);
        }

        return line;
    }

    bool drawsDifferently (const EchogramFrame& frame, const EchogramSettings& rendered,
                           const EchogramSettings& current, float pixelScale)
    {
        // The text comparison runs first, so a changed read-out skips the curve work.
        return getReadoutText (rendered) != getReadoutText (current) || plotDrawsDifferently (frame, rendered, current, pixelScale);
    }

    bool plotDrawsDifferently (const EchogramFrame& frame, const EchogramSettings& rendered,
                               const EchogramSettings& current, float pixelScale)
    {
        // Structural changes always redraw. A rendered decay at or below 0 means nothing has been
        // drawn yet.
        if (rendered.decaySeconds <= 0.0f || rendered.freeze != current.freeze || drawsTaps (rendered) != drawsTaps (current) || getVisibleDecadeMarks (rendered.decaySeconds).size() != getVisibleDecadeMarks (current.decaySeconds).size())
            return true;

        // Equal settings draw the same pixels, so the costlier checks below are skipped.
        if (rendered == current)
            return false;

        // One physical pixel in logical units: at pixel scale 2 a move of 0.5 counts. Scales below
        // 1 are treated as 1.
        const auto onePixel = 1.0f / std::max (1.0f, pixelScale);
        const auto moved = [onePixel] (juce::Point<float> a, juce::Point<float> b)
        {
            return std::abs (a.x - b.x) >= onePixel || std::abs (a.y - b.y) >= onePixel;
        };

        const auto renderedCurve = computeDecayCurve (frame, rendered);
        const auto currentCurve = computeDecayCurve (frame, current);

        for (size_t i = 0; i < renderedCurve.size(); ++i)
            if (moved (renderedCurve[i], currentCurve[i]))
                return true;

        // The decade lines move with the decay too (their x is on the decay's log axis).
        for (const auto& mark : getVisibleDecadeMarks (current.decaySeconds))
            if (std::abs (frame.timeToX (mark.seconds, rendered.decaySeconds) - frame.timeToX (mark.seconds, current.decaySeconds)) >= onePixel)
                return true;

        // drawsTaps already matched for both settings above, so checking current alone decides for
        // both.
        if (drawsTaps (current))
        {
            const auto renderedTaps = computeEarlyTaps (rendered);
            const auto currentTaps = computeEarlyTaps (current);

            for (size_t i = 0; i < renderedTaps.size(); ++i)
                if (moved (getTapPosition (frame, rendered, renderedTaps[i]), getTapPosition (frame, current, currentTaps[i])))
                    return true;
        }

        return false;
    }
} // namespace canyon_bloom
