/*
 * Turns the fifteen parameter values into engine settings and smoother targets at the start of
 * each block, skipping the work when nothing has changed, then runs the engine chunk by chunk and
 * blends its wet output with the dry input through width, dry/wet mix and output gain.
 * prepareToPlay must run first: it prepares the engine, sets the three smoothers to the current
 * readings without a ramp, and records those readings as applied. Until then processAudio does
 * nothing. Each block's input and output peaks are folded into the atomic meters, and blockCounter
 * counts the processed blocks.
 */
#include "reverb/CanyonBloomProcessor.h"

#include "editors/product/CanyonBloomEditor.h"
#include "reverb/FactoryPresets.h"
#include "reverb/ParameterLayout.h"
#include "reverb/SpaceType.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace canyon_bloom
{
    namespace
    {
        constexpr std::uint32_t accent = 0xffb285f5u;
        // Reported as the tail while freeze is off, and also handed to the base class.
        constexpr double tailLengthSeconds = 32.0;
        // Ramp time of the three smoothers; at 48000 Hz prepareToPlay gives floor (48000 × 0.05) =
        // 2400 samples.
        constexpr double smootherSeconds = 0.05;

        // On failure compare_exchange_weak reloads current, so the loop retries only while value
        // is still larger. A larger peak stored meanwhile is kept, and after a swap to 0 this
        // block's peak is stored.
        void raiseToAtLeast (std::atomic<float>& meter, float value) noexcept
        {
            auto current = meter.load();
            while (value > current && !meter.compare_exchange_weak (current, value))
            {
            }
        }

        // For example -6 dB gives about 0.501 and 0 dB gives 1.
        float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, decibels / 20.0f); }

        // Width, then dry/wet mix and output gain, over one chunk of the engine's wet output;
        // nextStage gives the frame's {width, mix, gain}.
        template <typename NextStage>
        void mixChunk (float* left, float* right, const float* wetLeft, const float* wetRight, int n,
                       float& inPeak, float& outPeak, NextStage nextStage) noexcept
        {
            for (int i = 0; i < n; ++i)
            {
                const auto dryL = left[i];
                const auto dryR = right[i];
                // The input peak is taken from the dry samples before they are overwritten below.
                inPeak = std::max (inPeak, std::max (std::abs (dryL), std::abs (dryR)));

                // nextStage is called exactly once per frame, so each smoother moves one step per
                // sample.
                const auto [w, m, g] = nextStage();
                const auto mid = (wetLeft[i] + wetRight[i]) * 0.5f;
                // Width scales only the side signal: 0 folds the wet signal to mono, 1 keeps its
                // stereo. For example, wet (1, 0) with w = 0.5 gives mid 0.5, side 0.25, out
                // (0.75, 0.25).
                const auto side = (wetLeft[i] - wetRight[i]) * 0.5f * w;
                const auto outL = mid + side;
                const auto outR = mid - side;
                // The output peak is the wet signal after width, before mix and gain.
                outPeak = std::max (outPeak, std::max (std::abs (outL), std::abs (outR)));

                // A linear crossfade from dry to wet, then gain: m = 0 passes the dry input, m = 1
                // only the widened wet.
                left[i] = ((outL - dryL) * m + dryL) * g;
                right[i] = ((outR - dryR) * m + dryR) * g;
            }
        }

        // The same with width, mix and gain holding still, four frames at a time (the compiler does
        // not vectorise the peaks' maxima on its own); the rest frame by frame.
        void mixSteadyChunk (float* left, float* right, const float* wetLeft, const float* wetRight, int n,
                             float& inPeak, float& outPeak, float width, float mix, float gain) noexcept
        {
            using canyon_bloom::Float4;
            const Float4 half = Float4::broadcast (0.5f), w = Float4::broadcast (width);
            const Float4 m = Float4::broadcast (mix), g = Float4::broadcast (gain);
            // Peaks are kept per lane and reduced to one value only after the loop.
            Float4 inPeaks = Float4::zero(), outPeaks = Float4::zero();

            int i = 0;
            for (; i + 4 <= n; i += 4)
            {
                const Float4 dryL = Float4::load (left + i), dryR = Float4::load (right + i);
                const Float4 wetL = Float4::load (wetLeft + i), wetR = Float4::load (wetRight + i);
                inPeaks = max (inPeaks, max (abs (dryL), abs (dryR)));

                const Float4 mid = (wetL + wetR) * half;
                const Float4 side = (wetL - wetR) * half * w;
                const Float4 outL = mid + side, outR = mid - side;
                outPeaks = max (outPeaks, max (abs (outL), abs (outR)));

                (((outL - dryL) * m + dryL) * g).store (left + i);
                (((outR - dryR) * m + dryR) * g).store (right + i);
            }
            inPeak = std::max (inPeak, inPeaks.largest());
            outPeak = std::max (outPeak, outPeaks.largest());

            // The 0 to 3 frames left take the frame-by-frame path with the same constants; n = 10
            // gives two vectors and two single frames.
            mixChunk (left + i, right + i, wetLeft + i, wetRight + i, n - i, inPeak, outPeak,
                      [&]
                      { return std::array<float, 3>{ width, mix, gain }; });
        }
    }

    // Each parameter's value pointer is looked up once here; read() dereferences them afterwards
    // without any check.
    CanyonBloomProcessor::CanyonBloomProcessor() :
        ambient::BaseProcessor (createParameterLayout(), "minimal space reverb", accent, createFactoryPresets(), tailLengthSeconds),
        size (getValuePointer ("size")),
        damping (getValuePointer ("damping")),
        width (getValuePointer ("width")),
        freeze (getValuePointer ("freeze")),
        mix (getValuePointer ("mix")),
        type (getValuePointer ("type")),
        decayManual (getValuePointer ("decayman")),
        decay (getValuePointer ("decay")),
        predelay (getValuePointer ("predelay")),
        early (getValuePointer ("early")),
        diffusion (getValuePointer ("diffusion")),
        highCut (getValuePointer ("highcut")),
        lowCut (getValuePointer ("lowcut")),
        modulation (getValuePointer ("mod")),
        output (getValuePointer ("output"))
    {
        // These three parameters keep their values when the base class randomizes.
        for (const auto* id : { "output", "mix", "freeze" })
            excludeFromRandomize (id);
    }

    CanyonBloomProcessor::~CanyonBloomProcessor() = default;

    juce::AudioProcessorEditor* CanyonBloomProcessor::createEditor()
    {
        return new CanyonBloomEditor (*this);
    }

    double CanyonBloomProcessor::getTailLengthSeconds() const
    {
        // While frozen the tail is reported as infinite.
        return read (freeze) > 0.5f ? std::numeric_limits<double>::infinity() : tailLengthSeconds;
    }

    float CanyonBloomProcessor::getEffectiveDecay() const noexcept
    {
        // The manual-decay toggle counts as on above 0.5, the same test makeSettings uses.
        if (read (decayManual) > 0.5f)
            return read (decay);

        // The second value of the size computation is the space's automatic decay.
        return computeSpaceSize (read (size), spaceTypeIndex (read (type))).second;
    }

    bool CanyonBloomProcessor::Readings::operator== (const Readings& o) const noexcept
    {
        // A NaN never compares equal, so readings holding one are always worked through.
        return size == o.size && damping == o.damping && width == o.width && freeze == o.freeze && mix == o.mix && type == o.type && decayManual == o.decayManual && decay == o.decay && predelay == o.predelay && early == o.early && diffusion == o.diffusion && highCut == o.highCut && lowCut == o.lowCut && modulation == o.modulation && output == o.output;
    }

    CanyonBloomProcessor::Readings CanyonBloomProcessor::readParameters() const noexcept
    {
        // Aggregate initialisation: the order here must match the member order of Readings.
        return { read (size), read (damping), read (width), read (freeze), read (mix),
                 read (type), read (decayManual), read (decay), read (predelay), read (early),
                 read (diffusion), read (highCut), read (lowCut), read (modulation), read (output) };
    }

    ReverbSettings CanyonBloomProcessor::makeSettings() const noexcept
    {
        return makeSettings (readParameters());
    }

    ReverbSettings CanyonBloomProcessor::makeSettings (const Readings& r) noexcept
    {
        // The type reading selects a space, whose diffusionAdd and earlyScale adjust the diffusion
        // and early-reflection settings below.
        const auto spaceIndex = spaceTypeIndex (r.type);
        const auto& space = spaceTypes[static_cast<size_t> (spaceIndex)];

        const auto [sizeFactor, automaticDecay] = computeSpaceSize (r.size, spaceIndex);

        ReverbSettings settings;
        settings.sizeFactor = sizeFactor;
        settings.rt60Seconds = r.decayManual > 0.5f ? r.decay : automaticDecay; // getEffectiveDecay's rule, reusing the size computed above
        // Damping in percent maps exponentially from 20000 Hz at 0 down to 20000 × 0.035 = 700 Hz
        // at 100; 50 gives 20000 × sqrt (0.035), about 3742 Hz.
        settings.dampingHz = 20000.0f * std::pow (0.035f, std::clamp (r.damping * 0.01f, 0.0f, 1.0f));
        settings.modulation = r.modulation * 0.01f;
        // Capped at 1, so the space's addition can never push diffusion past full.
        settings.diffusion = std::min (r.diffusion * 0.01f + space.diffusionAdd, 1.0f);
        settings.lowCutHz = r.lowCut;
        settings.highCutHz = r.highCut;
        settings.predelayMs = r.predelay;
        settings.earlyLevel = r.early * 0.01f * space.earlyScale;
        settings.freeze = r.freeze > 0.5f;
        return settings;
    }

    void CanyonBloomProcessor::applyReadings (const Readings& readings) noexcept
    {
        // The first call always applies the readings; later calls with identical readings skip the
        // settings and the smoother retargets.
        if (hasApplied && readings == applied)
            return;
        hasApplied = true;
        applied = readings;

        core.setSettings (makeSettings (readings));
        // Only the targets move here; the smoothers ramp towards them over the next 50 ms of
        // samples.
        mixSmoothed.setTargetValue (readings.mix * 0.01f);
        outputGainSmoothed.setTargetValue (decibelsToGain (readings.output));
        widthSmoothed.setTargetValue (readings.width * 0.01f);
    }

    void CanyonBloomProcessor::prepareToPlay (double hostSampleRate, int)
    {
        // The engine and the ramp length use the rate returned by acceptSampleRate rather than the
        // host's value directly.
        const auto sampleRate = acceptSampleRate (hostSampleRate);
        const auto readings = readParameters();
        core.prepare (sampleRate);
        core.setSettings (makeSettings (readings));
        // Clearing and snapping come after setSettings, so the engine starts from silence with
        // these settings.
        core.clear();
        core.snapToTargets();
        prepared = true;

        const auto rampSamples = static_cast<int> (std::floor (sampleRate * smootherSeconds));
        // Sets the ramp length and places the smoother at its value with no ramp pending.
        const auto prepare = [rampSamples] (LinearSmoother& smoother, float value)
        {
            smoother.reset (rampSamples);
            smoother.setCurrentAndTargetValue (value);
        };

        prepare (mixSmoothed, readings.mix * 0.01f);
        prepare (outputGainSmoothed, decibelsToGain (readings.output));
        prepare (widthSmoothed, readings.width * 0.01f);
        // Recorded as applied, so a first block with the same readings recomputes nothing.
        applied = readings;
        hasApplied = true;
    }

    void CanyonBloomProcessor::reset()
    {
        core.clear();
    }

    void CanyonBloomProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
    {
        // Before prepareToPlay the buffer passes through unchanged.
        if (!prepared)
            return;

        applyReadings (readParameters());

        // Left and right are processed in place.
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        const int numSamples = buffer.getNumSamples();

        float inPeak = 0.0f;
        float outPeak = 0.0f;

        // The engine runs a chunk at a time (the same result as one step per sample); the dry
        // samples are kept for the mix.
        constexpr int chunkLength = ReverbCore::maxChunk;
        // Wet scratch space on the stack, sized for the longest chunk the engine accepts.
        std::array<float, chunkLength> wetLeft, wetRight;

        for (int start = 0; start < numSamples; start += chunkLength)
        {
            // Only the last chunk can be shorter; if maxChunk were 64, 100 samples would split
            // into 64 and 36.
            const int n = std::min (chunkLength, numSamples - start);
            float* const chunkLeft = left + start;
            float* const chunkRight = right + start;
            // The engine reads the dry chunk and writes the wet signal into the scratch arrays,
            // while the buffer keeps the dry samples that the mix reads.
            core.process (chunkLeft, chunkRight, wetLeft.data(), wetRight.data(), n);

            // While no smoother ramps, width, mix and gain are constants, and four frames go at a time.
            if (!widthSmoothed.isSmoothing() && !mixSmoothed.isSmoothing() && !outputGainSmoothed.isSmoothing())
                mixSteadyChunk (chunkLeft, chunkRight, wetLeft.data(), wetRight.data(), n, inPeak, outPeak,
                                widthSmoothed.getTargetValue(), mixSmoothed.getTargetValue(), outputGainSmoothed.getTargetValue());
            else
                mixChunk (chunkLeft, chunkRight, wetLeft.data(), wetRight.data(), n, inPeak, outPeak,
                          [this]
                          { return std::array<float, 3>{ widthSmoothed.getNextValue(), mixSmoothed.getNextValue(),
                                                         outputGainSmoothed.getNextValue() }; });
        }

        // The meters are updated once per block, after all chunks.
        raiseToAtLeast (inputPeak, inPeak);
        raiseToAtLeast (wetPeak, outPeak);
        ++blockCounter;
    }
}
