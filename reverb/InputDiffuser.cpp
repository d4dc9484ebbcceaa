/*
 * Sizes, tunes, clears and runs the two four-stage allpass chains, one per channel, all stages
 * sharing one coefficient.
 */
#include "reverb/InputDiffuser.h"

namespace canyon_bloom
{
    void InputDiffuser::prepare (float sampleRate)
    {
        for (size_t i = 0; i < engine::allpassBaseDelaysMs.size(); ++i)
        {
            stages[i].prepare (static_cast<int> (engine::allpassBaseDelaysMs[i] * sampleRate / 1000.0f));
            // Right stages take the left delay times 1.071, truncated to whole samples: at 48 kHz
            // stage 0 gets 228 samples and stage 4 gets 245.
            stages[i + 4].prepare (static_cast<int> (engine::rightDiffuserStretch * engine::allpassBaseDelaysMs[i] * sampleRate / 1000.0f));
        }
    }

    void InputDiffuser::setDiffusion (float diffusion) noexcept
    {
        const float coefficient = engine::limit (diffusion, 0.0f, 1.0f) * engine::allpassCoefficientScale;
        for (auto& stage : stages)
            stage.setCoefficient (coefficient);
    }

    void InputDiffuser::clear() noexcept
    {
        for (auto& stage : stages)
            stage.clear();
    }

    void InputDiffuser::process (float* left, float* right, int n) noexcept
    {
        // Stage i of each chain runs before stage i + 1, and the channels never mix.
        for (size_t stage = 0; stage < 4; ++stage)
        {
            stages[stage].process (left, n);
            stages[stage + 4].process (right, n);
        }
    }
}
