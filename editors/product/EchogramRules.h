#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The echogram's rules without a component: what the settings are, where things go on the plot,
// which marks and taps are shown, how the meters decay. The component paints what these say.
namespace canyon_bloom
{
    /** What the static picture is drawn from, read from the processor at every paint. */
    struct EchogramSettings
    {
        float decaySeconds = -1.0f; // at least 0.1 once read; -1 means nothing was rendered yet
        float predelayMs = 0.0f;
        float sizeFactor = 1.0f;
        float earlyLevel = 0.0f; // "early" as a gain, times the space type's early scale
        bool freeze = false;
    };

    bool operator== (const EchogramSettings& a, const EchogramSettings& b) noexcept;
    bool operator!= (const EchogramSettings& a, const EchogramSettings& b) noexcept;

    /** The settings for these parameter values in their own units; the effective decay is the
        processor's (manual or automatic). */
    EchogramSettings makeEchogramSettings (float effectiveDecaySeconds, float predelayMs, float sizePercent,
                                           float typeValue, float earlyPercent, float freezeValue) noexcept;

    /** 20 log10 (gain) above 0.000001, else -120. */
    float gainToDecibels (float gain) noexcept;

    /** One early reflection: its time after the input and its linear gain. */
    struct EchogramTap
    {
        float seconds = 0.0f;
        float gain = 0.0f;
    };

    inline constexpr int numEchogramTaps = 8;
    inline constexpr int numEchogramCurvePoints = 161;

    /** The reverb's eight early taps for these settings, in the pattern the engine uses. */
    std::array<EchogramTap, numEchogramTaps> computeEarlyTaps (const EchogramSettings& settings) noexcept;

    /** Static taps are drawn unless frozen or without early level; lit ones only while the glow lasts. */
    bool drawsTaps (const EchogramSettings& settings) noexcept;
    bool drawsLitTaps (const EchogramSettings& settings, float inputGlow) noexcept;

    /** Where everything goes in a component of width × height with the drawing unit u. */
    struct EchogramFrame
    {
        float unit = 1.0f;
        juce::Rectangle<float> plot; // the axes' area: 1 ms .. decay across, 0 .. -60 dB down
        juce::Rectangle<float> readout; // the strip on the right holding "RT60" and the decay time

        float getBottom() const noexcept { return plot.getBottom(); }

        /** A time on the log axis from 1 ms to the decay time; clamped to the plot's edges. */
        float timeToX (float seconds, float decaySeconds) const noexcept;

        /** A level on the axis from 0 dB (top) to -60 dB (bottom); clamped to the plot. */
        float decibelsToY (float decibels) const noexcept;
    };

    /** The unit: uiScale when above 0, else height / 48 (the "tail" cell is 48 design units high). */
    float getEchogramUnit (float uiScale, float height) noexcept;

    EchogramFrame computeEchogramFrame (float width, float height, float unit) noexcept;

    /** A labelled decade line on the time axis. */
    struct DecadeMark
    {
        float seconds = 0.0f;
        const char* label = "";
    };

    /** The decades of 10 ms, 100 ms, 1 s and 10 s that lie below 0.8 × the decay time, so no label
        crowds the right edge. */
    std::vector<DecadeMark> getVisibleDecadeMarks (float decaySeconds);

    /** The decay curve: 161 points evenly spaced on the log time axis from 1 ms to the decay time,
        falling linearly in dB to -60 at the right edge; flat at 0 dB when frozen. */
    std::array<juce::Point<float>, numEchogramCurvePoints> computeDecayCurve (const EchogramFrame& frame,
                                                                              const EchogramSettings& settings) noexcept;

    /** Where a tap stands: its time across, its level down. */
    juce::Point<float> getTapPosition (const EchogramFrame& frame, const EchogramSettings& settings,
                                       const EchogramTap& tap) noexcept;

    /** "Freeze", or the decay time with two decimals below 10 s and one from 10 s, then " s". */
    juce::String getReadoutText (const EchogramSettings& settings);

    /** Rose while frozen, else the bright text colour. */
    juce::Colour getReadoutColour (const EchogramSettings& settings) noexcept;

    /** The meters' falls between frames: the wet line in 0.35 s, the input glow in 0.12 s, each held
        up by the newest peak (the input doubled, at most 1). */
    float decayWetLevel (float wetLevel, double deltaSeconds, float wetPeak) noexcept;
    float decayInputGlow (float inputGlow, double deltaSeconds, float inputPeak) noexcept;

    /** The wet-level line across the plot. */
    struct WetLine
    {
        bool visible = false;
        float y = 0.0f;
        float alpha = 0.0f; // 0.3 at -60 dB and below up to 1 at 0 dB
    };

    WetLine computeWetLine (const EchogramFrame& frame, float wetLevel) noexcept;

    /** Whether a picture drawn with `rendered` would look different with `current`, at a physical
        pixel scale: another read-out text, another set of decade marks, taps appearing or going, or
        a curve point or tap that moves by at least one physical pixel. While Vary glides the decay,
        size, pre-delay and early level in tiny steps, this keeps the costly picture from being
        drawn again on nearly every frame for changes nobody can see. */
    bool drawsDifferently (const EchogramFrame& frame, const EchogramSettings& rendered,
                           const EchogramSettings& current, float pixelScale);

    /** drawsDifferently apart from the read-out's text: whether anything of the plot (curve, decade
        marks, taps) or freeze would look different. */
    bool plotDrawsDifferently (const EchogramFrame& frame, const EchogramSettings& rendered,
                               const EchogramSettings& current, float pixelScale);
} // namespace canyon_bloom
