#pragma once

#include <array>
#include <utility>

namespace canyon_bloom
{
    // How a space type colours the reverb: it scales the size, the automatic decay and the early
    // reflections, and adds diffusion.
    struct SpaceType
    {
        const char* name;
        float sizeScale;
        float decayScale;
        float earlyScale;
        float diffusionAdd;
    };

    inline constexpr int numSpaceTypes = 5;

    inline constexpr std::array<SpaceType, numSpaceTypes> spaceTypes{ {
        { "Room", 0.8f, 0.9f, 1.0f, 0.0f },
        { "Chamber", 1.0f, 1.0f, 0.85f, 0.1f },
        { "Hall", 1.15f, 1.1f, 0.6f, 0.1f },
        { "Plate", 0.7f, 1.0f, 0.0f, 0.3f },
        { "Cathedral", 1.3f, 1.35f, 0.45f, 0.2f },
    } };

    // The row for a "type" value: truncated to an integer and clamped to the table.
    int spaceTypeIndex (float typeValue) noexcept;

    // {size factor, automatic decay in seconds} for a size in percent and a space type.
    std::pair<float, float> computeSpaceSize (float sizePercent, int spaceType) noexcept;
}
