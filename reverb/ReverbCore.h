#pragma once

#include "reverb/Allpass.h"
#include "reverb/LineBank.h"
#include "reverb/ReverbSettings.h"
#include "reverb/Simd.h"
#include "reverb/StateVariableFilter.h"
#include "reverb/StereoHistory.h"

#include <array>
#include <utility>

namespace canyon_bloom
{
    /** The stereo reverb: predelay and early taps, two allpass diffusers, an eight-line feedback delay
        network with modulated, damped lines and a Householder matrix, freeze, and low/high-cut filters
        on the wet output.

        prepare() allocates; setSettings() does all the per-block maths; process() only adds,
        multiplies and reads buffers. The eight lines run as two four-lane vectors. */
    class ReverbCore
    {
    public:
        static constexpr int numLines = LineBank::numLines;
        static constexpr int numDiffusers = 8;
        static constexpr int numEarlyTaps = 8;
        static constexpr int maxChunk = 64;

        void prepare (double newSampleRate);
        void setSettings (const ReverbSettings& settings) noexcept;
        void snapToTargets() noexcept;
        void clear() noexcept;

        /** Runs n stereo frames through the engine: the wet signal of each input frame, exactly as n
            single steps would give it. The outputs may be the inputs. */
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
        float getTargetLength (int line) const noexcept { return targetLength[static_cast<size_t> (line)]; }
        double getCurrentLength (int line) const noexcept { return currentLength[static_cast<size_t> (line)]; }
        float getLineGain (int line) const noexcept { return lineGain[static_cast<size_t> (line)]; }
        float getDampingCoefficient (int line) const noexcept { return dampingCoefficient[static_cast<size_t> (line)]; }
        float getLfoPhase (int line) const noexcept { return lfoPhase[static_cast<size_t> (line)]; }
        float getModulationDepth() const noexcept { return modulationDepth; }
        float getModulationDepthTarget() const noexcept { return modulationDepthTarget; }
        float getLfoIncrement() const noexcept { return lfoIncrement; }
        float getPredelayTarget() const noexcept { return predelayTarget; }
        float getEarlyLevelTarget() const noexcept { return earlyLevelTarget; }
        float getFreezeAmount() const noexcept { return freezeAmount; }
        bool isHighCutActive() const noexcept { return highCutActive; }
        const LineBank& getLines() const noexcept { return lines; }
        const StereoHistory& getInput() const noexcept { return input; }
        const Allpass& getDiffuser (int stage) const noexcept { return diffusers[static_cast<size_t> (stage)]; }
        const StateVariableFilter& getLowCut() const noexcept { return lowCut; }
        const StateVariableFilter& getHighCut() const noexcept { return highCut; }

    private:
        using LineArray = LineBank::Frame;

        // The stages of one chunk, in the order sound flows. Each stage runs over the whole chunk
        // before the next starts: it only reads what earlier stages left for the same frames and its
        // own state, so the result is that of one full step per frame, while each loop stays short
        // enough for the processor to overlap its iterations.
        void rampAndSmooth (int n) noexcept;
        void writeInputAndTapIt (const float* inLeft, const float* inRight, int n) noexcept;
        void diffuse (int n) noexcept;
        void modulate (int n) noexcept;
        void runNetwork (float* wetLeft, float* wetRight, int n) noexcept;

        void earlyReflections (int n) noexcept;
        bool earlyReflectionsSteadyDelay (int n) noexcept;
        void earlyReflectionsAnyDelay (int n) noexcept;
        void glideLengths() noexcept;
        void updateLengthsSettled() noexcept;

        float sampleRate = 44100.0f;
        LineBank lines;
        alignas (16) LineArray dampingState{};
        alignas (16) LineArray dampingCoefficient{ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        std::array<double, numLines> currentLength{};
        alignas (16) LineArray targetLength{};
        alignas (16) LineArray lineGain{};
        alignas (16) LineArray lfoPhase{};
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
        alignas (16) LineArray lfoStep{}; // phase increment of each line
        alignas (16) LineArray readDelay{}; // float(currentLength - 1), the unmodulated read delay
        alignas (16) std::array<float, numEarlyTaps> tapOffset{}; // tap delay before the predelay is added
        bool lengthsSettled = false; // every line already sits on its target
        ReverbSettings lastSettings; // what setSettings last worked through
        bool hasSettings = false;

        // One chunk's worth of values handed from stage to stage.
        struct Chunk
        {
            alignas (16) std::array<float, maxChunk> freezeAmount;
            alignas (16) std::array<float, maxChunk> dryAmount; // 1 - freezeAmount
            alignas (16) std::array<float, maxChunk> predelay;
            alignas (16) std::array<float, maxChunk> newestFrame; // read position of the frame just written
            alignas (16) std::array<float, maxChunk> earlyGain; // dry amount times early level
            alignas (16) std::array<float, maxChunk> modulationDepth;
            alignas (16) std::array<float, maxChunk> diffusedLeft;
            alignas (16) std::array<float, maxChunk> diffusedRight;
            alignas (16) std::array<std::array<float, 4>, maxChunk> early; // left, right, 0, 0
            alignas (16) std::array<LineArray, maxChunk> modulation; // extra read delay of each line
            std::array<bool, maxChunk> modulated;
        };
        Chunk chunk{};
    };
}
