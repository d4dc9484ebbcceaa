#pragma once

#include "reverb/EarlyReflections.h"
#include "reverb/FreezeRamp.h"
#include "reverb/InputDiffuser.h"
#include "reverb/LineModulation.h"
#include "reverb/LineNetwork.h"
#include "reverb/OutputFilters.h"
#include "reverb/PredelayInput.h"
#include "reverb/ReverbSettings.h"

#include <array>
#include <utility>

namespace canyon_bloom
{
    /** The stereo reverb: predelay and early taps, two allpass diffusers, an eight-line feedback delay
        network with modulated, damped lines and a Householder matrix, freeze, and low/high-cut filters
        on the wet output.

        prepare() allocates; setSettings() does all the per-block maths; process() only adds,
        multiplies and reads buffers, one stage after the other over chunks of up to 64 frames. */
    class ReverbCore
    {
    public:
        static constexpr int numLines = engine::numLines;
        static constexpr int numDiffusers = engine::numDiffusers;
        static constexpr int numEarlyTaps = engine::numEarlyTaps;
        static constexpr int maxChunk = EarlyReflections::maxFrames;
        static_assert (LineNetwork::maxFrames == maxChunk, "the network takes a whole chunk");

        void prepare (double newSampleRate);
        void setSettings (const ReverbSettings& settings) noexcept;
        void snapToTargets() noexcept;
        void clear() noexcept;

        /** Runs n stereo frames through the engine, the wet signal of each input frame out. The
            outputs may be the inputs. Cutting a block into other lengths changes the result by
            rounding only (the tests bound it). */
        void process (const float* inLeft, const float* inRight, float* wetLeft, float* wetRight, int n) noexcept;

        /** One stereo input frame in, one wet stereo frame out (first = left, second = right). */
        std::pair<float, float> processSample (float left, float right) noexcept
        {
            float wetLeft, wetRight;
            process (&left, &right, &wetLeft, &wetRight, 1);
            return { wetLeft, wetRight };
        }

        // Read-only views of the engine's state, for tests and diagnostics.
        float getSampleRate() const noexcept { return sampleRate; }
        float getSizeFactor() const noexcept { return sizeFactor; }
        float getTargetLength (int line) const noexcept { return network.getTargetLength (line); }
        double getCurrentLength (int line) const noexcept { return network.getCurrentLength (line); }
        float getLineGain (int line) const noexcept { return network.getLineGain (line); }
        float getDampingCoefficient (int line) const noexcept { return network.getDampingCoefficient (line); }
        float getLfoPhase (int line) const noexcept { return modulation.getPhase (line); }
        float getModulationDepth() const noexcept { return modulation.getDepth(); }
        float getModulationDepthTarget() const noexcept { return modulation.getDepthTarget(); }
        float getLfoIncrement() const noexcept { return modulation.getIncrement(); }
        float getPredelayTarget() const noexcept { return input.getPredelayTarget(); }
        float getEarlyLevelTarget() const noexcept { return early.getLevelTarget(); }
        float getFreezeAmount() const noexcept { return freezeRamp.getAmount(); }
        bool isHighCutActive() const noexcept { return filters.isHighCutActive(); }
        const LineBank& getLines() const noexcept { return network.getLines(); }
        const StereoHistory& getInput() const noexcept { return input.getHistory(); }
        const Allpass& getDiffuser (int stage) const noexcept { return diffuser.getStage (stage); }
        const StateVariableFilter& getLowCut() const noexcept { return filters.getLowCut(); }
        const StateVariableFilter& getHighCut() const noexcept { return filters.getHighCut(); }

    private:
        void processChunk (const float* inLeft, const float* inRight, float* wetLeft, float* wetRight, int n) noexcept;

        float sampleRate = 44100.0f;
        float sizeFactor = 1.0f;
        ReverbSettings lastSettings; // what setSettings last worked through
        bool hasSettings = false;

        // The stages, in the order sound flows through them.
        FreezeRamp freezeRamp;
        PredelayInput input;
        EarlyReflections early;
        InputDiffuser diffuser;
        LineModulation modulation;
        LineNetwork network;
        OutputFilters filters;

        // One chunk's worth of values handed from stage to stage.
        struct Chunk
        {
            std::array<float, maxChunk> freezeAmount, dryAmount;
            std::array<float, maxChunk> predelay, newestPosition;
            std::array<float, maxChunk> diffusedLeft, diffusedRight; // predelayed, then diffused in place
            std::array<float, maxChunk> earlyLeft, earlyRight;
            std::array<LineModulation::Offsets, maxChunk> modulation;
            std::array<bool, maxChunk> modulated;
        };
        Chunk chunk{};
    };
}
