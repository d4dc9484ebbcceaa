/*
 * Restates the reverb engine's algorithm one frame at a time, so the tests can hold the engine
 * against it. PlainReverb owns halved stereo input histories, eight feedback lines sharing one
 * write position, eight allpass diffusers (stages 0–3 for left, 4–7 for right) and two pairs of
 * filters. The constructor sizes everything from the rate, set() turns ReverbSettings into
 * targets, gains and coefficients, and snap() puts the smoothed values straight onto those
 * targets. process() then advances one frame. Call set before process, and call snap after set
 * only when the glides should be skipped.
 */
#pragma once

#include "reverb/ReverbSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace canyon_bloom::plain
{
    constexpr float twoPi = 6.2831855f;

    // The engine's fixed tables in milliseconds, restated here as the rules the tests check against.
    constexpr std::array<float, 8> lineBaseMs{ 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
    constexpr std::array<float, 4> allpassBaseMs{ 4.77f, 3.59f, 12.73f, 9.31f };
    constexpr std::array<float, 8> earlyTapBaseMs{ 7.1f, 11.3f, 16.9f, 23.4f, 31.7f, 41.2f, 52.8f, 61.3f };

    // Doubles from 1 until it reaches n, so the result is a power of two of at least n, and 1 for
    // any n below 2. At 48 kHz the line rule gives 576 + 10555 + 68 = 11199, which becomes 16384.
    inline int powerOfTwoNotBelow (int n)
    {
        int size = 1;
        while (size < n)
            size <<= 1;
        return size;
    }

    /** A plain, unoptimised reading of the engine's algorithm, one sample at a time: library floor
        and sine, every value computed where the algorithm states it, nothing hoisted or vectorised.
        The tests hold the engine against it and the benchmark measures it as the plain path. */
    class PlainReverb
    {
    public:
        explicit PlainReverb (float rate) :
            sr (rate)
        {
            // The read positions are single precision, so their rounding depends on where the write
            // position stands: the buffers must be as large as the engine's to agree with it.
            const auto lineSize = (size_t) powerOfTwoNotBelow (static_cast<int> (sr * 0.012f) + static_cast<int> (sr * (0.0733f * 3.0f)) + 68);
            // At 48 kHz this is 64 + int(48000 × 0.39712) + 4 = 19129, which becomes 32768. The
            // write position is wrapped with size − 1, so the size must stay a power of two.
            const auto inputSize = (size_t) powerOfTwoNotBelow (64 + static_cast<int> (sr * (0.0613f * 3.0f * 0.8f + 0.25f)) + 4);
            lines.assign (8, std::vector<float> (lineSize, 0.0f));
            inL.assign (inputSize, 0.0f);
            inR.assign (inputSize, 0.0f);
            for (size_t i = 0; i < 4; ++i)
            {
                // At 48 kHz stage 0 gets int(4.77 × 48) = 228 samples and its stretched twin,
                // stage 4, gets int(1.071 × 4.77 × 48) = 245. The max keeps every delay at least
                // one sample long.
                apDelay[i] = std::max (1, static_cast<int> (1.0f * allpassBaseMs[i] * sr / 1000.0f));
                apDelay[i + 4] = std::max (1, static_cast<int> (1.071f * allpassBaseMs[i] * sr / 1000.0f));
            }
            // allpass wraps both its write and read positions with the mask 4095, which depends on
            // this length of 4096.
            for (auto& a : ap)
                a.assign (4096, 0.0f);
            // Starts the eight modulation phases at different points, k × 0.785 radians apart.
            for (int k = 0; k < 8; ++k)
                phase[(size_t) k] = static_cast<float> (k) * 0.785f;
            // One-pole coefficients with time constants of 0.12 s for the line lengths and 0.03 s
            // for predelay, early level and depth. freezeStep instead ramps linearly, over 0.04 s,
            // which is 1920 frames at 48 kHz.
            glide = 1.0f - std::exp (-1.0f / (sr * 0.12f));
            freezeStep = 1.0f / (sr * 0.04f);
            smoothing = 1.0f - std::exp (-1.0f / (sr * 0.03f));
        }

        void set (const ReverbSettings& s)
        {
            size = std::clamp (s.sizeFactor, 0.1f, 3.0f);
            // The decay time is floored at 50 ms before it is scaled.
            const float r = std::max (s.rt60Seconds, 0.05f) * 1.13f;
            frozen = s.freeze;
            for (size_t j = 0; j < 8; ++j)
            {
                float length = size * lineBaseMs[j] * sr / 1000.0f;
                // Frozen lengths are rounded to whole samples so that, once the glide lands, reads
                // fall exactly on stored samples. For example, 29.7 ms at 48 kHz is 1425.6
                // samples, which becomes 1426.
                if (frozen)
                    length = std::round (length);
                target[j] = length;
                // 10^(−3·L/(r·sr)) takes away 60 dB over r seconds. For L = 1425.6 at 48 kHz with
                // r = 1.13 s, the gain is 10^−0.0789 ≈ 0.834 per pass.
                gain[j] = std::pow (10.0f, -3.0f * length / (r * sr));
                coefficient[j] = 1.0f - std::exp (-2.0f * 3.14159265358979f * std::clamp (s.dampingHz, 1.0f, 0.49f * sr) / sr);
            }
            const float m = std::clamp (s.modulation, 0.0f, 1.0f);
            // Full modulation gives 0.004 × 48000 = 192 samples of depth. Freeze forces the target
            // to zero.
            depthTarget = frozen ? 0.0f : m * 0.004f * sr;
            // Radians per sample for a rate of 0.15 to 0.75 Hz, depending on the modulation
            // setting.
            increment = (m * 0.6f + 0.15f) * twoPi / sr;
            apCoefficient = std::clamp (s.diffusion, 0.0f, 1.0f) * 0.72f;
            setFilter (lowCut, std::clamp (s.lowCutHz, 10.0f, 0.48f * sr));
            setFilter (highCut, std::clamp (s.highCutHz, 10.0f, 0.48f * sr));
            // The coefficients are set either way, but the filter only runs below 19900 Hz.
            highCutOn = s.highCutHz < 19900.0f;
            predelayTarget = std::clamp (s.predelayMs, 0.0f, 250.0f) * sr / 1000.0f;
            earlyTarget = std::clamp (s.earlyLevel, 0.0f, 1.5f);
        }

        // Moves the lengths, depth, predelay, early level and freeze amount onto their targets,
        // and leaves every buffer and filter state alone.
        void snap()
        {
            for (size_t j = 0; j < 8; ++j)
                current[j] = target[j];
            depth = depthTarget;
            predelay = predelayTarget;
            early = earlyTarget;
            freezeAmount = frozen ? 1.0f : 0.0f;
        }

        // The order per frame is: freeze ramp and smoothers first, then the input is stored and
        // the predelayed input read, then the early taps, the diffusers, the lines, the feedback
        // write-back, and finally the output mix and filters.
        std::pair<float, float> process (float left, float right)
        {
            freezeAmount = frozen ? std::min (freezeAmount + freezeStep, 1.0f) : std::max (freezeAmount - freezeStep, 0.0f);
            // d fades out both the line input and the early taps as the freeze rises.
            const float d = 1.0f - freezeAmount;
            predelay += (predelayTarget - predelay) * smoothing;
            early += (earlyTarget - early) * smoothing;
            // Once the target is zero and the depth falls below 1e-4, the depth becomes exactly
            // zero. From then on the branch at the line loop skips both the sine and the phase
            // advance.
            if (depthTarget == 0.0f && depth < 0.0001f)
                depth = 0.0f;
            else
                depth += (depthTarget - depth) * smoothing;

            inL[(size_t) inWrite] = left * 0.5f;
            inR[(size_t) inWrite] = right * 0.5f;
            // The write position advances before the reads. In read, p = inWrite − 1 − delay, so a
            // delay of 0 returns the frame just stored.
            inWrite = (inWrite + 1) & static_cast<int> (inL.size() - 1);

            float dL = read (inL, inWrite, predelay);
            float dR = read (inR, inWrite, predelay);

            float eL = 0.0f, eR = 0.0f;
            // When faded or silenced, the taps are skipped entirely and eL and eR stay exactly
            // zero.
            if (d * early > 0.0001f)
            {
                // The tap gains fall geometrically: 0.9, then 0.702, then 0.548, and so on.
                float g = 0.9f;
                for (size_t j = 0; j < 8; ++j)
                {
                    // At size 1 and 48 kHz, tap 0 sits 7.1 × 0.8 × 48 = 272.64 samples plus the
                    // predelay back.
                    const float delay = size * earlyTapBaseMs[j] * 0.8f * sr / 1000.0f + predelay;
                    const float a = read (inL, inWrite, delay);
                    const float b = read (inR, inWrite, delay);
                    // Even taps build the left output from left plus 0.6 of right, and odd taps
                    // mirror that for the right output.
                    if (j % 2 == 0)
                        eL += (a + 0.6f * b) * g;
                    else
                        eR += (b + 0.6f * a) * g;
                    g = g * 0.78f;
                }
                eL *= d * early * 0.35f;
                eR *= d * early * 0.35f;
            }

            for (size_t i = 0; i < 4; ++i)
            {
                dL = allpass (i, dL);
                dR = allpass (i + 4, dR);
            }

            std::array<float, 8> out{};
            float sum = 0.0f;
            for (size_t j = 0; j < 8; ++j)
            {
                // Snapping within 1e-4 lets the length reach its target exactly, so a frozen
                // whole-sample length is actually held.
                if (std::abs (target[j] - current[j]) < 0.0001)
                    current[j] = target[j];
                else
                    current[j] += glide * (target[j] - current[j]);

                float mod = 0.0f;
                if (depth > 0.0f)
                {
                    // sin + 1 lies in 0..2, so the modulation only ever lengthens the delay, by up
                    // to twice the depth.
                    mod = (std::sin (phase[j]) + 1.0f) * depth;
                    // Line j's phase moves at (1 + 0.137·j) times the base increment and is
                    // wrapped once it passes 2π.
                    phase[j] += (static_cast<float> (j) * 0.137f + 1.0f) * increment;
                    if (phase[j] > twoPi)
                        phase[j] -= twoPi;
                }
                // With read's own offset, the position becomes lineWrite − current − mod, so a
                // line of length L returns what was written L frames earlier.
                const float x = read (lines[j], lineWrite, static_cast<float> (current[j] - 1.0) + mod);
                largestLineStep = std::max (largestLineStep, lastReadStep);
                // At full freeze the read passes through unchanged, with no damping and no gain.
                // It is also copied into state so that thawing resumes from it.
                if (freezeAmount >= 1.0f)
                {
                    state[j] = x;
                    out[j] = x;
                }
                else
                {
                    state[j] += (x - state[j]) * coefficient[j];
                    const float y = state[j] * gain[j];
                    // While the ramp is partway, the output crossfades from the damped, decayed
                    // value towards the raw read.
                    out[j] = y + (x - y) * freezeAmount;
                }
                sum += out[j];
            }
            // out − sum/4 applies I − (2/8)·ones, a Householder reflection, which is orthogonal
            // and so neither adds nor loses energy.
            const float h = sum * 0.25f;
            for (size_t j = 0; j < 8; ++j)
                lines[j][(size_t) lineWrite] = out[j] - h + (j % 2 == 0 ? dL : dR) * d * 0.4f;
            // All eight lines share one write position, advanced once after every line has been
            // written.
            lineWrite = (lineWrite + 1) & static_cast<int> (lines[0].size() - 1);

            float wL = (out[0] + out[2] - out[4] + out[6]) * 0.6f + eL;
            float wR = (out[1] - out[3] + out[5] + out[7]) * 0.6f + eR;
            // The low cut always runs. The high cut runs only below its threshold.
            wL = filter (lowCut[0], wL, true);
            wR = filter (lowCut[1], wR, true);
            if (highCutOn)
            {
                wL = filter (highCut[0], wL, false);
                wR = filter (highCut[1], wR, false);
            }
            return { wL, wR };
        }

        /** The largest difference between the two adjacent samples of any line read so far: how much
            a read moves per sample of extra delay. */
        float getLargestLineStep() const noexcept { return largestLineStep; }
        /** The largest decay gain per pass of any line under the current settings. */
        float getLargestLineGain() const noexcept { return *std::max_element (gain.begin(), gain.end()); }

    private:
        // a1–a3 stay zero until set() calls setFilter. s1 and s2 carry each channel's state
        // between frames.
        struct Svf
        {
            float k = 1.4144272f, a1 = 0, a2 = 0, a3 = 0, s1 = 0, s2 = 0;
        };

        // Reads by linear interpolation, with floor so that a negative p rounds down. For example,
        // write 5 and delay 2.25 give p = 1.75, i = 1 and frac = 0.75. The mask wraps i and i + 1
        // into the buffer. Every call records the step between the two samples.
        float read (const std::vector<float>& x, int write, float delay)
        {
            const int mask = static_cast<int> (x.size()) - 1;
            const float p = static_cast<float> (write - 1) - delay;
            const int i = static_cast<int> (std::floor (p));
            const float frac = p - static_cast<float> (i);
            lastReadStep = std::abs (x[(size_t) ((i + 1) & mask)] - x[(size_t) (i & mask)]);
            return x[(size_t) (i & mask)] + (x[(size_t) ((i + 1) & mask)] - x[(size_t) (i & mask)]) * frac;
        }

        // With apCoefficient zero the stage returns y, the value written apDelay frames earlier,
        // so it becomes a pure delay.
        float allpass (size_t stage, float x)
        {
            auto& buffer = ap[stage];
            const float y = buffer[(size_t) ((apWrite[stage] - apDelay[stage]) & 4095)];
            const float v = x - y * apCoefficient;
            buffer[(size_t) apWrite[stage]] = v;
            apWrite[stage] = (apWrite[stage] + 1) & 4095;
            return v * apCoefficient + y;
        }

        void setFilter (std::array<Svf, 2>& pair, float cutoff)
        {
            // g = tan(π·fc/sr); the clamp in set keeps fc at or below 0.48·sr.
            const float g = std::tan (3.14159265358979f * cutoff / sr);
            for (auto& f : pair)
            {
                f.a1 = 1.0f / (1.0f + g * (g + f.k));
                f.a2 = f.a1 * g;
                f.a3 = f.a2 * g;
            }
        }

        static float filter (Svf& f, float x, bool highPass)
        {
            const float t = x - f.s2;
            const float band = f.a1 * f.s1 + f.a2 * t;
            const float low = (f.s2 + f.a2 * f.s1) + f.a3 * t;
            // Each state moves to twice its new output minus its old value.
            f.s1 = 2.0f * band - f.s1;
            f.s2 = 2.0f * low - f.s2;
            // The high-pass output is the input minus k times the band output minus the low
            // output.
            return highPass ? x - f.k * band - low : low;
        }

        float sr;
        std::vector<std::vector<float>> lines;
        std::vector<float> inL, inR;
        std::array<std::vector<float>, 8> ap;
        std::array<int, 8> apDelay{}, apWrite{};
        int inWrite = 0, lineWrite = 0;
        // Current lengths glide in double precision, and process converts current − 1 back to
        // float when it reads.
        std::array<double, 8> current{};
        std::array<float, 8> target{}, gain{}, coefficient{}, state{}, phase{};
        std::array<Svf, 2> lowCut{}, highCut{};
        float size = 1, depth = 0, depthTarget = 0, increment = 0, apCoefficient = 0;
        float predelay = 0, predelayTarget = 0, early = 0, earlyTarget = 0;
        float glide = 0, freezeStep = 0, smoothing = 0, freezeAmount = 0;
        bool frozen = false, highCutOn = true;
        // Every read overwrites lastReadStep, but only the line reads fold it into
        // largestLineStep.
        float lastReadStep = 0.0f, largestLineStep = 0.0f;
    };
}
