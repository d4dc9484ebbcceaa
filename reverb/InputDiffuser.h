#pragma once

#include "reverb/Allpass.h"
#include "reverb/EngineConstants.h"

#include <array>

namespace canyon_bloom
{
    /** Two chains of four Schroeder allpasses that smear the predelayed input before it enters the
        network: stages 0..3 for the left channel, 4..7 (slightly longer) for the right. */
    class InputDiffuser
    {
    public:
        void prepare (float sampleRate);
        /** Diffusion 0..1 (limited); every stage gets 0.72 times it as its coefficient. */
        void setDiffusion (float diffusion) noexcept;
        void clear() noexcept;

        /** Runs both channels through their chains in place. */
        void process (float* left, float* right, int n) noexcept;

        const Allpass& getStage (int stage) const noexcept { return stages[static_cast<size_t> (stage)]; }

    private:
        std::array<Allpass, engine::numDiffusers> stages;
    };
}
