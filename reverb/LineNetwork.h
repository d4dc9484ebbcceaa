#pragma once

#include "reverb/LineBank.h"
#include "reverb/LineModulation.h"

#include <array>

namespace canyon_bloom
{
    /** The feedback delay network: eight lines whose lengths glide to the size's targets, read at
        their modulated delays, each through a one-pole damping low-pass and its decay gain (or, as
        freeze takes over, straight through), mixed by a Householder matrix and fed back with the
        diffused input; the wet output is a signed sum of the lines plus the early reflections. */
    class LineNetwork
    {
    public:
        static constexpr int numLines = engine::numLines;
        using LineArray = LineBank::Frame;

        void prepare (float sampleRate);
        void setSettings (float sizeFactor, float rt60Seconds, float dampingHz, bool freeze) noexcept;
        void snapToTargets() noexcept;
        void clear() noexcept;

        struct Input
        {
            const float* diffusedLeft;
            const float* diffusedRight;
            const float* dryAmount; // share of new input that freeze still lets in
            const float* freezeAmount;
            const LineModulation::Offsets* modulation;
            const bool* modulated;
            const float* earlyLeft;
            const float* earlyRight;
        };

        /** One network step per frame, at most maxFrames; the wet output of each frame into wetLeft
            and wetRight. */
        void process (const Input& in, float* wetLeft, float* wetRight, int n) noexcept;

        const LineBank& getLines() const noexcept { return lines; }
        float getTargetLength (int line) const noexcept { return targetLength[static_cast<size_t> (line)]; }
        double getCurrentLength (int line) const noexcept { return currentLength[static_cast<size_t> (line)]; }
        float getLineGain (int line) const noexcept { return lineGain[static_cast<size_t> (line)]; }
        float getDampingCoefficient (int line) const noexcept { return dampingCoefficient[static_cast<size_t> (line)]; }

        /** The most frames one process call takes: the engine's chunk. */
        static constexpr int maxFrames = 64;

    private:
        void glideLengths (int n) noexcept;
        void updateSettled() noexcept;

        float sampleRate = 44100.0f;
        double lengthGlide = 0.001;
        double landingDistance = 1.0; // a line farther from its target cannot land within one chunk
        LineBank lines;
        std::array<double, numLines> currentLength{}; // double precision, so a long glide keeps moving
        LineArray targetLength{};
        LineArray readDelay{}; // float(currentLength - 1): the unmodulated delay behind the newest slot
        std::array<LineArray, maxFrames> glidingDelay{}; // readDelay frame by frame while the lines glide
        LineArray lineGain{};
        LineArray dampingCoefficient{ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        LineArray dampingState{};
        bool settled = false; // every line sits on its target
    };
}
