#pragma once

#include "processor/VaryEngine.h"

#include <array>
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
        std::array<float, maxVaryParameters> from {};
        std::array<float, maxVaryParameters> to {};

        void reset() noexcept
        {
            sampleRate = 48000.0;
            samplePosition = 0.0;
            lastStep = -1;
            glide = 1.0f;
            from.fill (0.0f);
            to.fill (0.0f);
        }
    };
}
