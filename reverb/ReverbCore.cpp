#include "reverb/ReverbCore.h"

#include "reverb/FastSine.h"

#include <algorithm>
#include <cmath>

namespace canyon_bloom
{
    namespace
    {
        constexpr float twoPi = 6.2831855f;

        // Milliseconds. Mutually prime-ish spacings keep the echoes from lining up.
        constexpr std::array<float, ReverbCore::numLines> lineBaseMs{ 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
        constexpr std::array<float, 4> allpassBaseMs{ 4.77f, 3.59f, 12.73f, 9.31f };
        constexpr float rightChainStretch = 1.071f; // decorrelates the right diffuser from the left
        constexpr std::array<float, ReverbCore::numEarlyTaps> earlyTapBaseMs{ 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };

        // The early taps' gains: 0.9, losing a factor 0.78 per tap.
        constexpr float tapGain0 = 0.9f, tapGain1 = tapGain0 * 0.78f, tapGain2 = tapGain1 * 0.78f, tapGain3 = tapGain2 * 0.78f,
                        tapGain4 = tapGain3 * 0.78f, tapGain5 = tapGain4 * 0.78f, tapGain6 = tapGain5 * 0.78f, tapGain7 = tapGain6 * 0.78f;
        constexpr std::array<float, ReverbCore::numEarlyTaps> earlyTapGain{ tapGain0, tapGain1, tapGain2, tapGain3,
                                                                            tapGain4, tapGain5, tapGain6, tapGain7 };

        // An even tap feeds the left output with its left sample plus 0.6 of its right one, an odd tap
        // the right output the other way round: the weights of (left, right, next left, next right).
        constexpr float rightShare = 0.6f;
        alignas (16) constexpr float earlyTapWeights[ReverbCore::numEarlyTaps][4] = {
            { tapGain0, rightShare* tapGain0, tapGain0, rightShare* tapGain0 },
            { rightShare * tapGain1, tapGain1, rightShare* tapGain1, tapGain1 },
            { tapGain2, rightShare* tapGain2, tapGain2, rightShare* tapGain2 },
            { rightShare * tapGain3, tapGain3, rightShare* tapGain3, tapGain3 },
            { tapGain4, rightShare* tapGain4, tapGain4, rightShare* tapGain4 },
            { rightShare * tapGain5, tapGain5, rightShare* tapGain5, tapGain5 },
            { tapGain6, rightShare* tapGain6, tapGain6, rightShare* tapGain6 },
            { rightShare * tapGain7, tapGain7, rightShare* tapGain7, tapGain7 },
        };

        // Largest size factor 3 and longest predelay 250 ms, so that no setting outgrows the buffers.
        constexpr float longestLineSeconds = 0.0733f * 3.0f;
        constexpr float longestInputSeconds = 0.0613f * 3.0f * 0.8f + 0.25f;

        /** Limits value to lo..hi; anything not above lo (a NaN too) gives lo. */
        float limit (float value, float lo, float hi) noexcept
        {
            if (!(value > lo))
                return lo;
            return value < hi ? value : hi;
        }

        float atLeast (float value, float lo) noexcept
        {
            return value > lo ? value : lo;
        }

        int smallestPowerOfTwoNotBelow (int n) noexcept
        {
            int size = 1;
            while (size < n)
                size <<= 1;
            return size;
        }
    } // namespace

    void ReverbCore::prepare (double newSampleRate)
    {
        const auto sr = static_cast<float> (newSampleRate);
        sampleRate = sr;

        const int lineSize = smallestPowerOfTwoNotBelow (static_cast<int> (sr * 0.012f) + static_cast<int> (sr * longestLineSeconds) + 68);
        lines.prepare (lineSize);
        input.prepare (64 + static_cast<int> (sr * longestInputSeconds));

        for (size_t i = 0; i < allpassBaseMs.size(); ++i)
        {
            diffusers[i].prepare (static_cast<int> (allpassBaseMs[i] * sr / 1000.0f));
            diffusers[i + 4].prepare (static_cast<int> (rightChainStretch * allpassBaseMs[i] * sr / 1000.0f));
        }

        for (size_t k = 0; k < numLines; ++k)
            lfoPhase[k] = static_cast<float> (k) * 0.785f;

        lengthGlide = 1.0f - std::exp (-1.0f / (sr * 0.12f));
        freezeStep = 1.0f / (sr * 0.04f);
        smoothing = 1.0f - std::exp (-1.0f / (sr * 0.03f));

        lengthsSettled = false;
        hasSettings = false; // every rate-dependent value has to be worked out again
    }

    void ReverbCore::setSettings (const ReverbSettings& s) noexcept
    {
        // Most blocks bring the settings of the block before; everything below would come out the
        // same, so only the lines' settling is looked at again. (A NaN never compares equal, so
        // settings holding one are always worked through.)
        if (hasSettings && s == lastSettings)
        {
            updateLengthsSettled();
            return;
        }
        hasSettings = true;
        lastSettings = s;

        sizeFactor = limit (s.sizeFactor, 0.1f, 3.0f);
        const float r = atLeast (s.rt60Seconds, 0.05f) * 1.13f;
        freeze = s.freeze;

        const float dampingHz = limit (s.dampingHz, 1.0f, 0.49f * sampleRate);
        const float damping = 1.0f - std::exp (-twoPi * dampingHz / sampleRate);
        for (size_t j = 0; j < numLines; ++j)
        {
            float length = sizeFactor * lineBaseMs[j] * sampleRate / 1000.0f;
            if (freeze)
                length = std::round (length); // whole samples: a frozen loop must not interpolate
            targetLength[j] = length;
            lineGain[j] = std::pow (10.0f, -3.0f * length / (r * sampleRate));
            dampingCoefficient[j] = damping;
        }

        const float m = limit (s.modulation, 0.0f, 1.0f);
        modulationDepthTarget = freeze ? 0.0f : m * 0.004f * sampleRate;
        lfoIncrement = (m * 0.6f + 0.15f) * twoPi / sampleRate;
        for (size_t j = 0; j < numLines; ++j)
            lfoStep[j] = (static_cast<float> (j) * 0.137f + 1.0f) * lfoIncrement;

        const float allpassCoefficient = limit (s.diffusion, 0.0f, 1.0f) * 0.72f;
        for (auto& stage : diffusers)
            stage.setCoefficient (allpassCoefficient);

        const float lowCutHz = limit (s.lowCutHz, 10.0f, 0.48f * sampleRate);
        lowCut.setCutoff (lowCutHz, sampleRate);

        const float highCutHz = limit (s.highCutHz, 10.0f, 0.48f * sampleRate);
        highCut.setCutoff (highCutHz, sampleRate);
        // Near the top of the band the filter does nothing audible, so it is skipped. A NaN counts as
        // the lowest corner, like every other setting that is not a number, so it keeps the filter on.
        highCutActive = !(s.highCutHz >= 19900.0f);

        predelayTarget = limit (s.predelayMs, 0.0f, 250.0f) * sampleRate / 1000.0f;
        earlyLevelTarget = limit (s.earlyLevel, 0.0f, 1.5f);

        for (size_t j = 0; j < numEarlyTaps; ++j)
            tapOffset[j] = sizeFactor * earlyTapBaseMs[j] * 0.8f * sampleRate / 1000.0f;

        updateLengthsSettled();
    }

    void ReverbCore::updateLengthsSettled() noexcept
    {
        lengthsSettled = true;
        for (size_t j = 0; j < numLines; ++j)
            lengthsSettled = lengthsSettled && currentLength[j] == static_cast<double> (targetLength[j]);
    }

    void ReverbCore::snapToTargets() noexcept
    {
        for (size_t j = 0; j < numLines; ++j)
        {
            currentLength[j] = targetLength[j];
            readDelay[j] = static_cast<float> (currentLength[j] - 1.0);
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

        dampingState.fill (0.0f);
        lowCut.reset();
        highCut.reset();

        freezeAmount = freeze ? 1.0f : 0.0f;
    }

    //==============================================================================
    void ReverbCore::process (const float* inLeft, const float* inRight, float* wetLeft, float* wetRight, int n) noexcept
    {
        for (int start = 0; start < n; start += maxChunk)
        {
            const int length = std::min (maxChunk, n - start);
            rampAndSmooth (length);
            writeInputAndTapIt (inLeft + start, inRight + start, length);
            diffuse (length);
            modulate (length);
            runNetwork (wetLeft + start, wetRight + start, length);
        }
    }

    void ReverbCore::rampAndSmooth (int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            freezeAmount = freeze ? std::min (freezeAmount + freezeStep, 1.0f)
                                  : std::max (freezeAmount - freezeStep, 0.0f);
            const float dryAmount = 1.0f - freezeAmount;

            predelay += (predelayTarget - predelay) * smoothing;
            earlyLevel += (earlyLevelTarget - earlyLevel) * smoothing;
            if (modulationDepthTarget == 0.0f && modulationDepth < 0.0001f)
                modulationDepth = 0.0f;
            else
                modulationDepth += (modulationDepthTarget - modulationDepth) * smoothing;

            const auto k = static_cast<size_t> (i);
            chunk.freezeAmount[k] = freezeAmount;
            chunk.dryAmount[k] = dryAmount;
            chunk.predelay[k] = predelay;
            chunk.earlyGain[k] = dryAmount * earlyLevel;
            chunk.modulationDepth[k] = modulationDepth;
        }
    }

    void ReverbCore::writeInputAndTapIt (const float* inLeft, const float* inRight, int n) noexcept
    {
        bool anyEarly = false;

        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<size_t> (i);
            input.write (inLeft[i] * 0.5f, inRight[i] * 0.5f);

            // Predelay: both channels at one position, the frame just written being delay 0.
            const float newest = input.newestPosition();
            const float position = newest - chunk.predelay[k];
            const int index = simd::floorToInt (position);
            const __m128 predelayed = input.readPair (index, _mm_set1_ps (position - static_cast<float> (index)));
            chunk.diffusedLeft[k] = _mm_cvtss_f32 (predelayed);
            chunk.diffusedRight[k] = _mm_cvtss_f32 (_mm_shuffle_ps (predelayed, predelayed, 1));

            chunk.newestFrame[k] = newest;
            anyEarly = anyEarly || chunk.earlyGain[k] > 0.0001f;
        }

        if (anyEarly)
            earlyReflections (n);
        else
            for (auto& frame : chunk.early)
                _mm_store_ps (frame.data(), _mm_setzero_ps());
    }

    void ReverbCore::earlyReflectionsAnyDelay (int n) noexcept
    {
        // Interpolation is linear, so a tap's two frames can be weighted g(1 - f) and g f and summed:
        // one four-float load of (left, right, next left, next right) per tap and frame, and the
        // channel weights (1, 0.6) applied once to the sums.

        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 leftWeights = _mm_setr_ps (1.0f, rightShare, 1.0f, rightShare);
        const __m128 rightWeights = _mm_setr_ps (rightShare, 1.0f, rightShare, 1.0f);

        // Four frames at a time, every tap, with the eight sums in registers. Frames past n in the
        // last group are computed from whatever the chunk holds there and never used.
        for (size_t first = 0; first < static_cast<size_t> (n); first += 4)
        {
            const __m128 newest = _mm_load_ps (&chunk.newestFrame[first]);
            const __m128 delay = _mm_load_ps (&chunk.predelay[first]);
            __m128 toLeft[4] = { _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps() };
            __m128 toRight[4] = { _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps() };

            const auto addTap = [&] (size_t tap, __m128 (&sums)[4])
            {
                const __m128 p = _mm_sub_ps (newest, _mm_add_ps (_mm_set1_ps (tapOffset[tap]), delay));
                const __m128i index = simd::floorToInt (p);
                const __m128 fraction = _mm_sub_ps (p, _mm_cvtepi32_ps (index));
                const __m128 gain = _mm_set1_ps (earlyTapGain[tap]);
                const __m128 later = _mm_mul_ps (fraction, gain);
                const __m128 earlier = _mm_mul_ps (_mm_sub_ps (one, fraction), gain);
                const __m128 weights01 = _mm_unpacklo_ps (earlier, later); // e0 l0 e1 l1
                const __m128 weights23 = _mm_unpackhi_ps (earlier, later); // e2 l2 e3 l3

                alignas (16) int offsets[4];
                _mm_store_si128 (reinterpret_cast<__m128i*> (offsets), input.frameOffsets (index));

                // frame m's four floats times (e, e, l, l)
                const auto frame = [&] (int m, __m128 frameWeights)
                { return _mm_mul_ps (input.readFramesAt (offsets[m]), frameWeights); };
                sums[0] = _mm_add_ps (sums[0], frame (0, _mm_shuffle_ps (weights01, weights01, _MM_SHUFFLE (1, 1, 0, 0))));
                sums[1] = _mm_add_ps (sums[1], frame (1, _mm_shuffle_ps (weights01, weights01, _MM_SHUFFLE (3, 3, 2, 2))));
                sums[2] = _mm_add_ps (sums[2], frame (2, _mm_shuffle_ps (weights23, weights23, _MM_SHUFFLE (1, 1, 0, 0))));
                sums[3] = _mm_add_ps (sums[3], frame (3, _mm_shuffle_ps (weights23, weights23, _MM_SHUFFLE (3, 3, 2, 2))));
            };

            // Even taps feed the left sums, odd taps the right ones.
            for (size_t tap = 0; tap < numEarlyTaps; tap += 2)
            {
                addTap (tap, toLeft);
                addTap (tap + 1, toRight);
            }

            // The four lanes of each sum, left into lane 0 and right into lane 1, scaled by the
            // frame's gain; no reflections at all where the gain is negligible.
            const size_t count = std::min<size_t> (4, static_cast<size_t> (n) - first);
            for (size_t m = 0; m < count; ++m)
            {
                const __m128 weightedLeft = _mm_mul_ps (toLeft[m], leftWeights);
                const __m128 weightedRight = _mm_mul_ps (toRight[m], rightWeights);
                const __m128 sums = _mm_add_ps (_mm_unpacklo_ps (weightedLeft, weightedRight), _mm_unpackhi_ps (weightedLeft, weightedRight));
                const __m128 pair = _mm_add_ps (sums, _mm_movehl_ps (sums, sums));
                const float gain = chunk.earlyGain[first + m];
                const float scale = gain > 0.0001f ? gain * 0.35f : 0.0f;
                _mm_store_ps (chunk.early[first + m].data(), _mm_mul_ps (pair, _mm_setr_ps (scale, scale, 0.0f, 0.0f)));
            }
        }
    }

    void ReverbCore::earlyReflections (int n) noexcept
    {
        if (!earlyReflectionsSteadyDelay (n))
            earlyReflectionsAnyDelay (n);
    }

    bool ReverbCore::earlyReflectionsSteadyDelay (int n) noexcept
    {
        // While the predelay holds still, a tap reads consecutive frames at one fraction over the
        // whole chunk, so it is a short filter over contiguous memory. That holds exactly, to the bit,
        // when the tap's positions stay at or above 64 (so the chunk spans at most two powers of two,
        // whose roundings agree when the first and last fractions do) and do not wrap.
        const float delay = chunk.predelay[0];
        for (size_t k = 1; k < static_cast<size_t> (n); ++k)
            if (chunk.predelay[k] != delay)
                return false;

        std::array<const float*, numEarlyTaps> frames;
        __m128 fractions[numEarlyTaps];
        for (size_t tap = 0; tap < numEarlyTaps; ++tap)
        {
            const float d = tapOffset[tap] + delay;
            const float first = chunk.newestFrame[0] - d;
            const float last = chunk.newestFrame[static_cast<size_t> (n - 1)] - d;
            const int firstIndex = simd::floorToInt (first);
            const int lastIndex = simd::floorToInt (last);
            const float fraction = first - static_cast<float> (firstIndex);
            if (!(first >= 64.0f) || lastIndex - firstIndex != n - 1 || last - static_cast<float> (lastIndex) != fraction)
                return false;

            frames[tap] = input.framesFrom (firstIndex);
            fractions[tap] = _mm_set1_ps (fraction);
        }

        // Two frames per vector: (left, right) of frame k and of frame k + 1.
        for (size_t k = 0; k < static_cast<size_t> (n); k += 2)
        {
            __m128 toLeft = _mm_setzero_ps();
            __m128 toRight = _mm_setzero_ps();

            for (size_t tap = 0; tap < numEarlyTaps; tap += 2)
            {
                const auto interpolated = [&] (size_t t)
                {
                    const float* at = frames[t] + 2 * k;
                    const __m128 earlier = _mm_loadu_ps (at);
                    const __m128 later = _mm_loadu_ps (at + 2);
                    return _mm_mul_ps (_mm_add_ps (earlier, _mm_mul_ps (_mm_sub_ps (later, earlier), fractions[t])),
                                       _mm_load_ps (earlyTapWeights[t]));
                };
                toLeft = _mm_add_ps (toLeft, interpolated (tap));
                toRight = _mm_add_ps (toRight, interpolated (tap + 1));
            }

            // (left of k, left of k + 1, right of k, right of k + 1), then into frame order.
            const __m128 sums = _mm_add_ps (_mm_shuffle_ps (toLeft, toRight, _MM_SHUFFLE (2, 0, 2, 0)),
                                            _mm_shuffle_ps (toLeft, toRight, _MM_SHUFFLE (3, 1, 3, 1)));
            const __m128 pairs = _mm_shuffle_ps (sums, sums, _MM_SHUFFLE (3, 1, 2, 0)); // lk rk lk+1 rk+1

            for (size_t m = 0; m < 2 && k + m < static_cast<size_t> (n); ++m)
            {
                const float gain = chunk.earlyGain[k + m];
                const float scale = gain > 0.0001f ? gain * 0.35f : 0.0f;
                const __m128 frame = m == 0 ? pairs : _mm_movehl_ps (pairs, pairs);
                _mm_store_ps (chunk.early[k + m].data(), _mm_mul_ps (frame, _mm_setr_ps (scale, scale, 0.0f, 0.0f)));
            }
        }

        return true;
    }

    void ReverbCore::diffuse (int n) noexcept
    {
        for (size_t stage = 0; stage < 4; ++stage)
        {
            diffusers[stage].process (chunk.diffusedLeft.data(), n);
            diffusers[stage + 4].process (chunk.diffusedRight.data(), n);
        }
    }

    void ReverbCore::modulate (int n) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 turn = _mm_set1_ps (twoPi);
        __m128 phase0 = _mm_load_ps (&lfoPhase[0]);
        __m128 phase1 = _mm_load_ps (&lfoPhase[4]);
        const __m128 step0 = _mm_load_ps (&lfoStep[0]);
        const __m128 step1 = _mm_load_ps (&lfoStep[4]);

        // Past 2π the phase loses a turn, elsewhere nothing.
        const auto advance = [&] (__m128 phase, __m128 step)
        {
            const __m128 advanced = _mm_add_ps (phase, step);
            return _mm_sub_ps (advanced, _mm_and_ps (_mm_cmpgt_ps (advanced, turn), turn));
        };

        for (size_t k = 0; k < static_cast<size_t> (n); ++k)
        {
            const float depth = chunk.modulationDepth[k];
            chunk.modulated[k] = depth > 0.0f;
            if (!chunk.modulated[k])
                continue; // no modulation, and the phases stay

            const __m128 depths = _mm_set1_ps (depth);
            _mm_store_ps (&chunk.modulation[k][0], _mm_mul_ps (_mm_add_ps (fastSin (phase0), one), depths));
            _mm_store_ps (&chunk.modulation[k][4], _mm_mul_ps (_mm_add_ps (fastSin (phase1), one), depths));
            phase0 = advance (phase0, step0);
            phase1 = advance (phase1, step1);
        }

        _mm_store_ps (&lfoPhase[0], phase0);
        _mm_store_ps (&lfoPhase[4], phase1);
    }

    void ReverbCore::glideLengths() noexcept
    {
        // Two lines per double-precision vector: within 0.0001 samples a line snaps onto its target,
        // otherwise it moves a glide's share of the way.
        const __m128d glide = _mm_set1_pd (lengthGlide);
        const __m128d snap = _mm_set1_pd (0.0001);
        const __m128d one = _mm_set1_pd (1.0);
        const __m128d signBit = _mm_set1_pd (-0.0);

        for (size_t j = 0; j < numLines; j += 4)
        {
            const __m128 targets = _mm_load_ps (&targetLength[j]);
            __m128 delays[2];
            for (size_t half = 0; half < 2; ++half)
            {
                const __m128d target = _mm_cvtps_pd (half == 0 ? targets : _mm_movehl_ps (targets, targets));
                const __m128d current = _mm_loadu_pd (&currentLength[j + 2 * half]);
                const __m128d difference = _mm_sub_pd (target, current);
                const __m128d near = _mm_cmplt_pd (_mm_andnot_pd (signBit, difference), snap);
                const __m128d moved = _mm_add_pd (current, _mm_mul_pd (glide, difference));
                const __m128d next = _mm_or_pd (_mm_and_pd (near, target), _mm_andnot_pd (near, moved));
                _mm_storeu_pd (&currentLength[j + 2 * half], next);
                delays[half] = _mm_cvtpd_ps (_mm_sub_pd (next, one));
            }
            _mm_store_ps (&readDelay[j], _mm_movelh_ps (delays[0], delays[1]));
        }
    }

    void ReverbCore::runNetwork (float* wetLeft, float* wetRight, int n) noexcept
    {
        // Only lanes 0 and 1 carry a channel; the others are cleared so the filters' spare lanes stay quiet.
        const __m128 channels = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
        const __m128 wetScale = _mm_set1_ps (0.6f);
        const __m128 signsLow = _mm_setr_ps (1.0f, 1.0f, 1.0f, -1.0f);
        const __m128 signsHigh = _mm_setr_ps (-1.0f, 1.0f, 1.0f, 1.0f);

        for (size_t k = 0; k < static_cast<size_t> (n); ++k)
        {
            if (!lengthsSettled)
                glideLengths();

            alignas (16) LineArray delays = readDelay;
            if (chunk.modulated[k])
            {
                _mm_store_ps (&delays[0], _mm_add_ps (_mm_load_ps (&delays[0]), _mm_load_ps (&chunk.modulation[k][0])));
                _mm_store_ps (&delays[4], _mm_add_ps (_mm_load_ps (&delays[4]), _mm_load_ps (&chunk.modulation[k][4])));
            }

            alignas (16) LineArray delayed;
            lines.read (delays, delayed);

            const __m128 x0 = _mm_load_ps (&delayed[0]);
            const __m128 x1 = _mm_load_ps (&delayed[4]);
            __m128 out0, out1;
            const float frozen = chunk.freezeAmount[k];
            if (frozen >= 1.0f)
            {
                // Fully frozen: no damping, no decay; the orthogonal matrix keeps the energy.
                _mm_store_ps (&dampingState[0], x0);
                _mm_store_ps (&dampingState[4], x1);
                out0 = x0;
                out1 = x1;
            }
            else
            {
                const __m128 frozenVector = _mm_set1_ps (frozen);
                const auto damp = [&] (const __m128 x, size_t first)
                {
                    __m128 state = _mm_load_ps (&dampingState[first]);
                    state = _mm_add_ps (state, _mm_mul_ps (_mm_sub_ps (x, state), _mm_load_ps (&dampingCoefficient[first])));
                    _mm_store_ps (&dampingState[first], state);
                    const __m128 decayed = _mm_mul_ps (state, _mm_load_ps (&lineGain[first]));
                    return _mm_add_ps (decayed, _mm_mul_ps (_mm_sub_ps (x, decayed), frozenVector));
                };
                out0 = damp (x0, 0);
                out1 = damp (x1, 4);
            }

            // Householder feedback: I - (2/8) * ones, so every line gets its own output less a quarter
            // of the sum, plus the diffused input: left into the even lines, right into the odd ones.
            const __m128 householder = _mm_set1_ps (simd::sum (_mm_add_ps (out0, out1)) * 0.25f);
            const float dry = chunk.dryAmount[k];
            const float injectLeft = chunk.diffusedLeft[k] * dry * 0.4f;
            const float injectRight = chunk.diffusedRight[k] * dry * 0.4f;
            const __m128 inject = _mm_setr_ps (injectLeft, injectRight, injectLeft, injectRight);
            lines.write (_mm_add_ps (_mm_sub_ps (out0, householder), inject),
                         _mm_add_ps (_mm_sub_ps (out1, householder), inject));

            // Wet sum: left = 0 + 2 - 4 + 6, right = 1 - 3 + 5 + 7, then the early reflections.
            const __m128 byLane = _mm_add_ps (_mm_mul_ps (out0, signsLow), _mm_mul_ps (out1, signsHigh)); // (0-4, 1+5, 2+6, -3+7)
            const __m128 byChannel = _mm_add_ps (byLane, _mm_movehl_ps (byLane, byLane)); // (left, right, ., .)
            __m128 wet = _mm_and_ps (_mm_add_ps (_mm_mul_ps (byChannel, wetScale), _mm_load_ps (chunk.early[k].data())), channels);

            wet = lowCut.processHighPass (wet);
            if (highCutActive)
                wet = highCut.processLowPass (wet);

            wetLeft[k] = _mm_cvtss_f32 (wet);
            wetRight[k] = _mm_cvtss_f32 (_mm_shuffle_ps (wet, wet, 1));
        }
    }
}
