#pragma once

#include "reverb/Allpass.h"
#include "reverb/DelayBuffer.h"
#include "reverb/FastSine.h"
#include "reverb/ReverbSettings.h"
#include "reverb/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace canyon_bloom
{

/** The stereo reverb: predelay and early taps, two allpass diffusers, an eight-line feedback delay
    network with modulated, damped lines and a Householder matrix, freeze, and low/high-cut filters
    on the wet output.

    prepare() allocates; setSettings() does all the per-block maths; processSample() only adds,
    multiplies and reads buffers, and is defined here so the product's sample loop can inline it. */
class ReverbCore
{
public:
    static constexpr int numLines = 8;
    static constexpr int numDiffusers = 8;
    static constexpr int numEarlyTaps = 8;

    void prepare(double newSampleRate);
    void setSettings(const ReverbSettings& settings) noexcept;
    void snapToTargets() noexcept;
    void clear() noexcept;

    /** One stereo input frame in, one wet stereo frame out (first = left, second = right). */
    std::pair<float, float> processSample(float left, float right) noexcept;

    // Read-only views of the engine's state, for tests and diagnostics.
    float getSampleRate() const noexcept { return sampleRate; }
    float getSizeFactor() const noexcept { return sizeFactor; }
    float getTargetLength(int line) const noexcept { return targetLength[static_cast<size_t>(line)]; }
    double getCurrentLength(int line) const noexcept { return currentLength[static_cast<size_t>(line)]; }
    float getLineGain(int line) const noexcept { return lineGain[static_cast<size_t>(line)]; }
    float getDampingCoefficient(int line) const noexcept { return lineDamping.coefficient[static_cast<size_t>(line)]; }
    float getLfoPhase(int line) const noexcept { return lfoPhase[static_cast<size_t>(line)]; }
    float getModulationDepth() const noexcept { return modulationDepth; }
    float getModulationDepthTarget() const noexcept { return modulationDepthTarget; }
    float getLfoIncrement() const noexcept { return lfoIncrement; }
    float getPredelayTarget() const noexcept { return predelayTarget; }
    float getEarlyLevelTarget() const noexcept { return earlyLevelTarget; }
    float getFreezeAmount() const noexcept { return freezeAmount; }
    bool isHighCutActive() const noexcept { return highCutActive; }
    const DelayBuffer& getLine(int line) const noexcept { return lines[static_cast<size_t>(line)]; }
    const DelayBuffer& getInputLeft() const noexcept { return inputLeft; }
    const DelayBuffer& getInputRight() const noexcept { return inputRight; }
    const Allpass& getDiffuser(int stage) const noexcept { return diffusers[static_cast<size_t>(stage)]; }
    const StateVariableFilter& getLowCut(int channel) const noexcept { return channel == 0 ? lowCutLeft : lowCutRight; }
    const StateVariableFilter& getHighCut(int channel) const noexcept { return channel == 0 ? highCutLeft : highCutRight; }

private:
    using LineArray = std::array<float, numLines>;

    /** The one-pole low-pass in each line, laid out by field so the line loop vectorises. */
    struct LineDamping
    {
        LineArray state {};
        LineArray coefficient { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    };

    void glideLengths() noexcept;
    void modulationOffsets(LineArray& offsets) noexcept;
    void earlyReflections(float gain, float& left, float& right) const noexcept;

    float sampleRate = 44100.0f;
    std::array<DelayBuffer, numLines> lines;
    LineDamping lineDamping;
    std::array<double, numLines> currentLength {};
    LineArray targetLength {};
    LineArray lineGain {};
    LineArray lfoPhase {};
    float modulationDepth = 0.0f, modulationDepthTarget = 0.0f;
    float lfoIncrement = 0.0f;
    float predelay = 0.0f, predelayTarget = 0.0f;
    float earlyLevel = 0.0f, earlyLevelTarget = 0.0f;
    float sizeFactor = 1.0f;
    float freezeAmount = 0.0f;
    float freezeStep = 0.001f;
    float lengthGlide = 0.001f;
    float smoothing = 0.001f;
    bool freeze = false;
    bool highCutActive = true;
    DelayBuffer inputLeft, inputRight;
    std::array<Allpass, numDiffusers> diffusers;
    StateVariableFilter lowCutLeft, lowCutRight, highCutLeft, highCutRight;

    // Per-block products of the settings that the sample step would otherwise recompute.
    LineArray lfoStep {};                    // phase increment of each line
    std::array<float, numEarlyTaps> tapOffset {}; // tap delay before the predelay is added
    bool lengthsSettled = false;             // every line already sits on its target
};

//==============================================================================
inline void ReverbCore::glideLengths() noexcept
{
    const double glide = lengthGlide;
    for (size_t j = 0; j < numLines; ++j)
    {
        const double target = targetLength[j];
        const double difference = target - currentLength[j];
        currentLength[j] = std::abs(difference) < 0.0001 ? target : currentLength[j] + glide * difference;
    }
}

inline void ReverbCore::modulationOffsets(LineArray& offsets) noexcept
{
    constexpr float twoPi = 6.2831855f;
    const float depth = modulationDepth;
#if CANYON_BLOOM_HAS_SSE2
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 depths = _mm_set1_ps(depth);
    const __m128 turn = _mm_set1_ps(twoPi);
    for (size_t j = 0; j < numLines; j += 4)
    {
        const __m128 phase = _mm_loadu_ps(&lfoPhase[j]);
        _mm_storeu_ps(&offsets[j], _mm_mul_ps(_mm_add_ps(fastSin(phase), one), depths));
        const __m128 advanced = _mm_add_ps(phase, _mm_loadu_ps(&lfoStep[j]));
        // Subtract 2π where the phase passed it, 0 elsewhere.
        const __m128 wrap = _mm_and_ps(_mm_cmpgt_ps(advanced, turn), turn);
        _mm_storeu_ps(&lfoPhase[j], _mm_sub_ps(advanced, wrap));
    }
#else
    for (size_t j = 0; j < numLines; ++j)
    {
        offsets[j] = (fastSin(lfoPhase[j]) + 1.0f) * depth;
        const float advanced = lfoPhase[j] + lfoStep[j];
        lfoPhase[j] = advanced > twoPi ? advanced - twoPi : advanced;
    }
#endif
}

inline void ReverbCore::earlyReflections(float gain, float& left, float& right) const noexcept
{
    // g starts at 0.9 and loses a factor 0.78 per tap.
    constexpr std::array<float, numEarlyTaps> tapGain {
        0.9f,
        0.9f * 0.78f,
        0.9f * 0.78f * 0.78f,
        0.9f * 0.78f * 0.78f * 0.78f,
        0.9f * 0.78f * 0.78f * 0.78f * 0.78f,
        0.9f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f,
        0.9f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f,
        0.9f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f * 0.78f,
    };

    float eL = 0.0f, eR = 0.0f;
    for (size_t j = 0; j < numEarlyTaps; j += 2)
    {
        // Both input buffers have one size and are written together, so they share positions.
        const auto even = inputLeft.positionFor(tapOffset[j] + predelay);
        eL += (inputLeft.readAt(even) + 0.6f * inputRight.readAt(even)) * tapGain[j];

        const auto odd = inputLeft.positionFor(tapOffset[j + 1] + predelay);
        eR += (inputRight.readAt(odd) + 0.6f * inputLeft.readAt(odd)) * tapGain[j + 1];
    }

    const float scale = gain * 0.35f;
    left = eL * scale;
    right = eR * scale;
}

inline std::pair<float, float> ReverbCore::processSample(float left, float right) noexcept
{
    freezeAmount = freeze ? std::min(freezeAmount + freezeStep, 1.0f)
                          : std::max(freezeAmount - freezeStep, 0.0f);
    const float dryAmount = 1.0f - freezeAmount;

    predelay += (predelayTarget - predelay) * smoothing;
    earlyLevel += (earlyLevelTarget - earlyLevel) * smoothing;
    if (modulationDepthTarget == 0.0f && modulationDepth < 0.0001f)
        modulationDepth = 0.0f;
    else
        modulationDepth += (modulationDepthTarget - modulationDepth) * smoothing;

    inputLeft.write(left * 0.5f);
    inputRight.write(right * 0.5f);

    const auto predelayed = inputLeft.positionFor(predelay);
    float diffusedLeft = inputLeft.readAt(predelayed);
    float diffusedRight = inputRight.readAt(predelayed);

    float earlyLeft = 0.0f, earlyRight = 0.0f;
    const float earlyGain = dryAmount * earlyLevel;
    if (earlyGain > 0.0001f)
        earlyReflections(earlyGain, earlyLeft, earlyRight);

    for (size_t stage = 0; stage < 4; ++stage)
    {
        diffusedLeft = diffusers[stage].process(diffusedLeft);
        diffusedRight = diffusers[stage + 4].process(diffusedRight);
    }

    if (! lengthsSettled)
        glideLengths();

    LineArray offsets {};
    if (modulationDepth > 0.0f)
        modulationOffsets(offsets);

    LineArray delayed;
    for (size_t j = 0; j < numLines; ++j)
        delayed[j] = lines[j].readInterpolated(static_cast<float>(currentLength[j] - 1.0) + offsets[j]);

    LineArray out;
    if (freezeAmount >= 1.0f)
    {
        // Fully frozen: no damping, no decay; the orthogonal matrix keeps the energy.
        lineDamping.state = delayed;
        out = delayed;
    }
    else
    {
        const float frozen = freezeAmount;
        for (size_t j = 0; j < numLines; ++j)
        {
            lineDamping.state[j] += (delayed[j] - lineDamping.state[j]) * lineDamping.coefficient[j];
            const float decayed = lineDamping.state[j] * lineGain[j];
            out[j] = decayed + (delayed[j] - decayed) * frozen;
        }
    }

    float sum = 0.0f;
    for (size_t j = 0; j < numLines; ++j)
        sum += out[j];

    // Householder feedback: I - (2/8) * ones, so every line gets its own output less a quarter of the sum.
    const float householder = sum * 0.25f;
    const float injectLeft = diffusedLeft * dryAmount * 0.4f;
    const float injectRight = diffusedRight * dryAmount * 0.4f;
    for (size_t j = 0; j < numLines; j += 2)
    {
        lines[j].write(out[j] - householder + injectLeft);
        lines[j + 1].write(out[j + 1] - householder + injectRight);
    }

    float wetLeft = (out[0] + out[2] - out[4] + out[6]) * 0.6f + earlyLeft;
    float wetRight = (out[1] - out[3] + out[5] + out[7]) * 0.6f + earlyRight;

    wetLeft = lowCutLeft.processHighPass(wetLeft);
    wetRight = lowCutRight.processHighPass(wetRight);

    if (highCutActive)
    {
        wetLeft = highCutLeft.processLowPass(wetLeft);
        wetRight = highCutRight.processLowPass(wetRight);
    }

    return { wetLeft, wetRight };
}

} // namespace canyon_bloom
