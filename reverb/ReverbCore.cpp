#include "reverb/ReverbCore.h"

#include <cmath>

namespace canyon_bloom
{
namespace
{
    constexpr float twoPi = 6.2831855f;

    // Milliseconds. Mutually prime-ish spacings keep the echoes from lining up.
    constexpr std::array<float, ReverbCore::numLines> lineBaseMs { 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
    constexpr std::array<float, 4> allpassBaseMs { 4.77f, 3.59f, 12.73f, 9.31f };
    constexpr float rightChainStretch = 1.071f; // decorrelates the right diffuser from the left
    constexpr std::array<float, ReverbCore::numEarlyTaps> earlyTapBaseMs { 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };

    // Largest size factor 3 and longest predelay 250 ms, so that no setting outgrows the buffers.
    constexpr float longestLineSeconds = 0.0733f * 3.0f;
    constexpr float longestInputSeconds = 0.0613f * 3.0f * 0.8f + 0.25f;

    /** Limits value to lo..hi; anything not above lo (a NaN too) gives lo. */
    float limit(float value, float lo, float hi) noexcept
    {
        if (! (value > lo))
            return lo;
        return value < hi ? value : hi;
    }

    float atLeast(float value, float lo) noexcept
    {
        return value > lo ? value : lo;
    }

    int smallestPowerOfTwoNotBelow(int n) noexcept
    {
        int size = 1;
        while (size < n)
            size <<= 1;
        return size;
    }
} // namespace

void ReverbCore::prepare(double newSampleRate)
{
    const auto sr = static_cast<float>(newSampleRate);
    sampleRate = sr;

    const int lineSize = smallestPowerOfTwoNotBelow(static_cast<int>(sr * 0.012f)
                                                    + static_cast<int>(sr * longestLineSeconds) + 68);
    lines.prepare(lineSize);
    input.prepare(64 + static_cast<int>(sr * longestInputSeconds));

    for (size_t i = 0; i < allpassBaseMs.size(); ++i)
    {
        diffusers[i].prepare(static_cast<int>(allpassBaseMs[i] * sr / 1000.0f));
        diffusers[i + 4].prepare(static_cast<int>(rightChainStretch * allpassBaseMs[i] * sr / 1000.0f));
    }

    for (size_t k = 0; k < numLines; ++k)
        lfoPhase[k] = static_cast<float>(k) * 0.785f;

    lengthGlide = 1.0f - std::exp(-1.0f / (sr * 0.12f));
    freezeStep = 1.0f / (sr * 0.04f);
    smoothing = 1.0f - std::exp(-1.0f / (sr * 0.03f));

    lengthsSettled = false;
}

void ReverbCore::setSettings(const ReverbSettings& s) noexcept
{
    sizeFactor = limit(s.sizeFactor, 0.1f, 3.0f);
    const float r = atLeast(s.rt60Seconds, 0.05f) * 1.13f;
    freeze = s.freeze;

    const float dampingHz = limit(s.dampingHz, 1.0f, 0.49f * sampleRate);
    const float damping = 1.0f - std::exp(-twoPi * dampingHz / sampleRate);
    for (size_t j = 0; j < numLines; ++j)
    {
        float length = sizeFactor * lineBaseMs[j] * sampleRate / 1000.0f;
        if (freeze)
            length = std::round(length); // whole samples: a frozen loop must not interpolate
        targetLength[j] = length;
        lineGain[j] = std::pow(10.0f, -3.0f * length / (r * sampleRate));
        dampingCoefficient[j] = damping;
    }

    const float m = limit(s.modulation, 0.0f, 1.0f);
    modulationDepthTarget = freeze ? 0.0f : m * 0.004f * sampleRate;
    lfoIncrement = (m * 0.6f + 0.15f) * twoPi / sampleRate;
    for (size_t j = 0; j < numLines; ++j)
        lfoStep[j] = (static_cast<float>(j) * 0.137f + 1.0f) * lfoIncrement;

    const float allpassCoefficient = limit(s.diffusion, 0.0f, 1.0f) * 0.72f;
    for (auto& stage : diffusers)
        stage.setCoefficient(allpassCoefficient);

    const float lowCutHz = limit(s.lowCutHz, 10.0f, 0.48f * sampleRate);
    lowCut.setCutoff(lowCutHz, sampleRate);

    const float highCutHz = limit(s.highCutHz, 10.0f, 0.48f * sampleRate);
    highCut.setCutoff(highCutHz, sampleRate);
    // Near the top of the band the filter does nothing audible, so it is skipped. A NaN counts as
    // the lowest corner, like every other setting that is not a number, so it keeps the filter on.
    highCutActive = ! (s.highCutHz >= 19900.0f);

    predelayTarget = limit(s.predelayMs, 0.0f, 250.0f) * sampleRate / 1000.0f;
    earlyLevelTarget = limit(s.earlyLevel, 0.0f, 1.5f);

    for (size_t j = 0; j < numEarlyTaps; ++j)
        tapOffset[j] = sizeFactor * earlyTapBaseMs[j] * 0.8f * sampleRate / 1000.0f;

    lengthsSettled = true;
    for (size_t j = 0; j < numLines; ++j)
        lengthsSettled = lengthsSettled && currentLength[j] == static_cast<double>(targetLength[j]);
}

void ReverbCore::snapToTargets() noexcept
{
    for (size_t j = 0; j < numLines; ++j)
    {
        currentLength[j] = targetLength[j];
        readDelay[j] = static_cast<float>(currentLength[j] - 1.0);
    }
    lengthsSettled = true;

    modulationDepth = modulationDepthTarget;
    predelay = predelayTarget;
    earlyLevel = earlyLevelTarget;
    freezeAmount = freeze ? 1.0f : 0.0f;
}

void ReverbCore::clear() noexcept
{
    lines.clear();
    input.clear();
    for (auto& stage : diffusers)
        stage.clear();

    dampingState.fill(0.0f);
    lowCut.reset();
    highCut.reset();

    freezeAmount = freeze ? 1.0f : 0.0f;
}

} // namespace canyon_bloom
