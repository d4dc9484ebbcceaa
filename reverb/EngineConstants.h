#pragma once

#include <array>
#include <cmath>

// The fixed numbers of the reverb engine, named after what they are in the algorithm. Times are
// in milliseconds where the name says Ms, in seconds where it says Seconds.
namespace canyon_bloom::engine
{
    inline constexpr int numLines = 8;
    inline constexpr int numDiffusers = 8; // stages 0..3 diffuse the left channel, 4..7 the right
    inline constexpr int numEarlyTaps = 8;

    // Mutually prime-ish spacings keep the echoes from lining up.
    inline constexpr std::array<float, numLines> lineBaseLengthsMs{ 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
    inline constexpr std::array<float, 4> allpassBaseDelaysMs{ 4.77f, 3.59f, 12.73f, 9.31f };
    inline constexpr float rightDiffuserStretch = 1.071f; // decorrelates the right chain from the left
    inline constexpr std::array<float, numEarlyTaps> earlyTapBaseDelaysMs{ 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };

    inline constexpr float twoPi = 6.2831855f; // single precision, as the phases wrap at it
    inline constexpr float pi = 3.14159265358979f;

    // Input and early reflections.
    inline constexpr float inputGain = 0.5f;
    inline constexpr float earlyTapSpacing = 0.8f; // the taps sit at 0.8 of the size-scaled base delays
    inline constexpr float earlyFirstTapGain = 0.9f;
    inline constexpr float earlyTapGainRatio = 0.78f; // each tap is this much quieter than the one before
    inline constexpr float earlyCrossFeed = 0.6f; // share of the other channel in a tap
    inline constexpr float earlyOutputGain = 0.35f;
    inline constexpr float audibleEarlyLevel = 0.0001f; // below it no tap is read

    // Diffusion.
    inline constexpr float allpassCoefficientScale = 0.72f;

    // The line network.
    inline constexpr float injectionGain = 0.4f;
    inline constexpr float householderFactor = 2.0f / static_cast<float> (numLines); // I - (2/N) ones
    inline constexpr float wetGain = 0.6f;
    inline constexpr double lengthSnap = 0.0001; // samples: a gliding line closer than this lands
    inline constexpr float rt60Floor = 0.05f;
    inline constexpr float rt60Stretch = 1.13f;
    inline constexpr float minDampingHz = 1.0f;
    inline constexpr float maxDampingRatio = 0.49f; // of the sample rate

    // Line modulation.
    inline constexpr float modulationDepthSeconds = 0.004f; // at full modulation
    inline constexpr float lfoBaseRateHz = 0.15f;
    inline constexpr float lfoRateRangeHz = 0.6f;
    inline constexpr float lfoRateSpread = 0.137f; // line j runs at (j * 0.137 + 1) times line 0's rate
    inline constexpr float lfoPhaseSpread = 0.785f; // line j starts at j * 0.785 radians
    inline constexpr float depthSnap = 0.0001f; // samples: a depth fading to 0 lands below this

    // Output filters.
    inline constexpr float minCutoffHz = 10.0f;
    inline constexpr float maxCutoffRatio = 0.48f; // of the sample rate
    inline constexpr float highCutBypassHz = 19900.0f;

    // Ranges of the settings.
    inline constexpr float minSizeFactor = 0.1f;
    inline constexpr float maxSizeFactor = 3.0f;
    inline constexpr float maxPredelayMs = 250.0f;
    inline constexpr float maxEarlyLevel = 1.5f;

    // Time constants and ramps.
    inline constexpr float lengthGlideSeconds = 0.12f;
    inline constexpr float freezeRampSeconds = 0.04f;
    inline constexpr float smoothingSeconds = 0.03f; // predelay, early level and modulation depth

    // Buffer sizes: room for the largest size factor and the longest predelay with a margin, so
    // that no setting ever needs a larger buffer.
    inline constexpr float longestLineSeconds = 0.0733f * maxSizeFactor;
    inline constexpr float lineMarginSeconds = 0.012f;
    inline constexpr int lineMarginSamples = 68;
    inline constexpr float longestInputSeconds = 0.0613f * maxSizeFactor * earlyTapSpacing + maxPredelayMs / 1000.0f;
    inline constexpr int inputMarginSamples = 64;

    /** Limits value to lo..hi; anything not above lo (a NaN too) gives lo. */
    inline float limit (float value, float lo, float hi) noexcept
    {
        if (!(value > lo))
            return lo;
        return value < hi ? value : hi;
    }

    /** A one-pole smoothing coefficient for a time constant. */
    inline float smoothingCoefficient (float sampleRate, float seconds) noexcept
    {
        return 1.0f - std::exp (-1.0f / (sampleRate * seconds));
    }
}
