#pragma once

#include "processor/VaryEngine.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace ambient
{
    // The Vary step clock: counts samples while the host is stopped and remembers which step of
    // the tempo division the current draw belongs to. Audio thread only.
    struct VaryClock
    {
        double sampleRate = 48000.0;
        double samplePosition = 0.0;
        std::int64_t lastStep = -1;
        float glide = 1.0f;
        std::array<float, maxVaryParameters> from{};
        std::array<float, maxVaryParameters> to{};

        static constexpr double fallbackSampleRate = 48000.0;

        // A new sample rate (the first block is one): the position starts again at 0 with no
        // step drawn yet, so the next active block draws at once. A rate that is not a positive
        // finite number is no rate; the clock then counts at the fallback.
        void restart (double newSampleRate) noexcept
        {
            sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;
            samplePosition = 0.0;
            lastStep = -1;
            glide = 1.0f;
        }

        // Every offset back to 0 and no glide under way: the state while no parameter varies.
        void clearOffsets() noexcept
        {
            from.fill (0.0f);
            to.fill (0.0f);
            glide = 1.0f;
        }

        void reset() noexcept
        {
            restart (fallbackSampleRate);
            clearOffsets();
        }
    };
}
