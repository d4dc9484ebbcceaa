#pragma once

#include "reverb/Allpass.h"
#include "reverb/FastSine.h"
#include "reverb/LineBank.h"
#include "reverb/ReverbSettings.h"
#include "reverb/Simd.h"
#include "reverb/StateVariableFilter.h"
#include "reverb/StereoHistory.h"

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
    multiplies and reads buffers, and is defined here so the product's sample loop can inline it.
    The eight lines run as two four-lane vectors. */
class ReverbCore
{
public:
    static constexpr int numLines = LineBank::numLines;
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
    float getDampingCoefficient(int line) const noexcept { return dampingCoefficient[static_cast<size_t>(line)]; }
    float getLfoPhase(int line) const noexcept { return lfoPhase[static_cast<size_t>(line)]; }
    float getModulationDepth() const noexcept { return modulationDepth; }
    float getModulationDepthTarget() const noexcept { return modulationDepthTarget; }
    float getLfoIncrement() const noexcept { return lfoIncrement; }
    float getPredelayTarget() const noexcept { return predelayTarget; }
    float getEarlyLevelTarget() const noexcept { return earlyLevelTarget; }
    float getFreezeAmount() const noexcept { return freezeAmount; }
    bool isHighCutActive() const noexcept { return highCutActive; }
    const LineBank& getLines() const noexcept { return lines; }
    const StereoHistory& getInput() const noexcept { return input; }
    const Allpass& getDiffuser(int stage) const noexcept { return diffusers[static_cast<size_t>(stage)]; }
    const StateVariableFilter& getLowCut() const noexcept { return lowCut; }
    const StateVariableFilter& getHighCut() const noexcept { return highCut; }

private:
    using LineArray = LineBank::Frame;

    void glideLengths() noexcept;
    void addModulation(LineArray& delays) noexcept;
    __m128 earlyReflections(float gain) const noexcept;

    float sampleRate = 44100.0f;
    LineBank lines;
    alignas(16) LineArray dampingState {};
    alignas(16) LineArray dampingCoefficient { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<double, numLines> currentLength {};
    alignas(16) LineArray targetLength {};
    alignas(16) LineArray lineGain {};
    alignas(16) LineArray lfoPhase {};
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
    StereoHistory input;
    std::array<Allpass, numDiffusers> diffusers;
    StateVariableFilter lowCut, highCut; // both channels in one

    // Per-block products of the settings that the sample step would otherwise recompute.
    alignas(16) LineArray lfoStep {};               // phase increment of each line
    alignas(16) LineArray readDelay {};             // float(currentLength - 1), the unmodulated read delay
    alignas(16) std::array<float, numEarlyTaps> tapOffset {}; // tap delay before the predelay is added
    bool lengthsSettled = false;                    // every line already sits on its target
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
        readDelay[j] = static_cast<float>(currentLength[j] - 1.0);
    }
}

CANYON_BLOOM_ALWAYS_INLINE void ReverbCore::addModulation(LineArray& delays) noexcept
{
    constexpr float twoPi = 6.2831855f;
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 depth = _mm_set1_ps(modulationDepth);
    const __m128 turn = _mm_set1_ps(twoPi);
    for (size_t j = 0; j < numLines; j += 4)
    {
        const __m128 phase = _mm_load_ps(&lfoPhase[j]);
        const __m128 offset = _mm_mul_ps(_mm_add_ps(fastSin(phase), one), depth);
        _mm_storeu_ps(&delays[j], _mm_add_ps(_mm_loadu_ps(&delays[j]), offset));
        const __m128 advanced = _mm_add_ps(phase, _mm_load_ps(&lfoStep[j]));
        // Subtract 2π where the phase passed it, 0 elsewhere.
        const __m128 wrap = _mm_and_ps(_mm_cmpgt_ps(advanced, turn), turn);
        _mm_store_ps(&lfoPhase[j], _mm_sub_ps(advanced, wrap));
    }
}

CANYON_BLOOM_ALWAYS_INLINE __m128 ReverbCore::earlyReflections(float gain) const noexcept
{
    // g starts at 0.9 and loses a factor 0.78 per tap. An even tap feeds the left output with its
    // left sample plus 0.6 of its right one, an odd tap the right output the other way round.
    // Interpolation is linear, so a tap's two frames can be weighted (1 − f) and f and summed:
    // one four-float load of (left, right, next left, next right) per tap.
    constexpr float g0 = 0.9f, g1 = g0 * 0.78f, g2 = g1 * 0.78f, g3 = g2 * 0.78f,
                    g4 = g3 * 0.78f, g5 = g4 * 0.78f, g6 = g5 * 0.78f, g7 = g6 * 0.78f;
    alignas(16) static constexpr float tapWeights[numEarlyTaps][4] = {
        { g0, 0.6f * g0, g0, 0.6f * g0 }, { 0.6f * g1, g1, 0.6f * g1, g1 },
        { g2, 0.6f * g2, g2, 0.6f * g2 }, { 0.6f * g3, g3, 0.6f * g3, g3 },
        { g4, 0.6f * g4, g4, 0.6f * g4 }, { 0.6f * g5, g5, 0.6f * g5, g5 },
        { g6, 0.6f * g6, g6, 0.6f * g6 }, { 0.6f * g7, g7, 0.6f * g7, g7 },
    };

    const __m128 newest = _mm_set1_ps(input.newestPosition());
    const __m128 delayAdd = _mm_set1_ps(predelay);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 toLeft = _mm_setzero_ps();
    __m128 toRight = _mm_setzero_ps();

    for (size_t half = 0; half < numEarlyTaps; half += 4)
    {
        const __m128 p = _mm_sub_ps(newest, _mm_add_ps(_mm_load_ps(&tapOffset[half]), delayAdd));
        const __m128i index = simd::floorToInt(p);
        const __m128 later = _mm_sub_ps(p, _mm_cvtepi32_ps(index)); // weight of the later frame
        const __m128 earlier = _mm_sub_ps(one, later);
        // (e0, e0, l0, l0) and so on: the weights of one tap's four floats
        const __m128 weights01 = _mm_unpacklo_ps(earlier, later); // e0 l0 e1 l1
        const __m128 weights23 = _mm_unpackhi_ps(earlier, later); // e2 l2 e3 l3

        alignas(16) int slots[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(slots), index);

        const auto tap = [&](size_t k, __m128 frameWeights)
        {
            return _mm_mul_ps(input.readFrames(slots[k]), _mm_mul_ps(frameWeights, _mm_load_ps(tapWeights[half + k])));
        };
        toLeft = _mm_add_ps(toLeft, tap(0, _mm_shuffle_ps(weights01, weights01, _MM_SHUFFLE(1, 1, 0, 0))));
        toRight = _mm_add_ps(toRight, tap(1, _mm_shuffle_ps(weights01, weights01, _MM_SHUFFLE(3, 3, 2, 2))));
        toLeft = _mm_add_ps(toLeft, tap(2, _mm_shuffle_ps(weights23, weights23, _MM_SHUFFLE(1, 1, 0, 0))));
        toRight = _mm_add_ps(toRight, tap(3, _mm_shuffle_ps(weights23, weights23, _MM_SHUFFLE(3, 3, 2, 2))));
    }

    // (left, right) of both accumulators into lanes 0 and 1.
    const __m128 sums = _mm_add_ps(_mm_unpacklo_ps(toLeft, toRight), _mm_unpackhi_ps(toLeft, toRight)); // L0+L2 R0+R2 L1+L3 R1+R3
    const __m128 pair = _mm_add_ps(sums, _mm_movehl_ps(sums, sums));
    // lanes: (sum of toLeft, sum of toRight); the early output is left in lane 0, right in lane 1
    return _mm_mul_ps(pair, _mm_set1_ps(gain * 0.35f));
}

CANYON_BLOOM_ALWAYS_INLINE std::pair<float, float> ReverbCore::processSample(float left, float right) noexcept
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

    input.write(left * 0.5f, right * 0.5f);

    // Predelay: both channels at one position.
    const float predelayPosition = input.newestPosition() - predelay;
    const int predelayIndex = simd::floorToInt(predelayPosition);
    const __m128 predelayed = input.readPair(predelayIndex, _mm_set1_ps(predelayPosition - static_cast<float>(predelayIndex)));
    float diffusedLeft = _mm_cvtss_f32(predelayed);
    float diffusedRight = _mm_cvtss_f32(_mm_shuffle_ps(predelayed, predelayed, 1));

    const float earlyGain = dryAmount * earlyLevel;
    const __m128 early = earlyGain > 0.0001f ? earlyReflections(earlyGain) : _mm_setzero_ps();

    for (size_t stage = 0; stage < 4; ++stage)
    {
        diffusedLeft = diffusers[stage].process(diffusedLeft);
        diffusedRight = diffusers[stage + 4].process(diffusedRight);
    }

    if (! lengthsSettled)
        glideLengths();

    alignas(16) LineArray delays = readDelay;
    if (modulationDepth > 0.0f)
        addModulation(delays);

    alignas(16) LineArray delayed;
    lines.read(delays, delayed);

    const __m128 x0 = _mm_load_ps(&delayed[0]);
    const __m128 x1 = _mm_load_ps(&delayed[4]);
    __m128 out0, out1;
    if (freezeAmount >= 1.0f)
    {
        // Fully frozen: no damping, no decay; the orthogonal matrix keeps the energy.
        _mm_store_ps(&dampingState[0], x0);
        _mm_store_ps(&dampingState[4], x1);
        out0 = x0;
        out1 = x1;
    }
    else
    {
        const __m128 frozen = _mm_set1_ps(freezeAmount);
        const auto damp = [&](const __m128 x, size_t first)
        {
            __m128 state = _mm_load_ps(&dampingState[first]);
            state = _mm_add_ps(state, _mm_mul_ps(_mm_sub_ps(x, state), _mm_load_ps(&dampingCoefficient[first])));
            _mm_store_ps(&dampingState[first], state);
            const __m128 decayed = _mm_mul_ps(state, _mm_load_ps(&lineGain[first]));
            return _mm_add_ps(decayed, _mm_mul_ps(_mm_sub_ps(x, decayed), frozen));
        };
        out0 = damp(x0, 0);
        out1 = damp(x1, 4);
    }

    // Householder feedback: I - (2/8) * ones, so every line gets its own output less a quarter of
    // the sum, plus the diffused input: left into the even lines, right into the odd ones.
    const __m128 householder = _mm_set1_ps(simd::sum(_mm_add_ps(out0, out1)) * 0.25f);
    const float injectLeft = diffusedLeft * dryAmount * 0.4f;
    const float injectRight = diffusedRight * dryAmount * 0.4f;
    const __m128 inject = _mm_setr_ps(injectLeft, injectRight, injectLeft, injectRight);
    lines.write(_mm_add_ps(_mm_sub_ps(out0, householder), inject),
                _mm_add_ps(_mm_sub_ps(out1, householder), inject));

    // Wet sum: left = 0 + 2 - 4 + 6, right = 1 - 3 + 5 + 7, then the early reflections.
    const __m128 signedLow = _mm_mul_ps(out0, _mm_setr_ps(1.0f, 1.0f, 1.0f, -1.0f));
    const __m128 signedHigh = _mm_mul_ps(out1, _mm_setr_ps(-1.0f, 1.0f, 1.0f, 1.0f));
    const __m128 byLane = _mm_add_ps(signedLow, signedHigh);                    // (0-4, 1+5, 2+6, -3+7)
    const __m128 byChannel = _mm_add_ps(byLane, _mm_movehl_ps(byLane, byLane)); // (left, right, ., .)
    // Only lanes 0 and 1 carry a channel; the others are cleared so the filters' spare lanes stay quiet.
    const __m128 channels = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
    __m128 wet = _mm_and_ps(_mm_add_ps(_mm_mul_ps(byChannel, _mm_set1_ps(0.6f)), early), channels);

    wet = lowCut.processHighPass(wet);
    if (highCutActive)
        wet = highCut.processLowPass(wet);

    return { _mm_cvtss_f32(wet), _mm_cvtss_f32(_mm_shuffle_ps(wet, wet, 1)) };
}

} // namespace canyon_bloom
