/*
 * Maps the space-type parameter to a table row and turns a size percentage into an engine size
 * factor and an automatic decay, each scaled by that row.
 */
#include "reverb/SpaceType.h"

#include <algorithm>
#include <cmath>

namespace canyon_bloom
{
    int spaceTypeIndex (float typeValue) noexcept
    {
        // Zero, negative and NaN values all fail this test and give row 0.
        if (!(typeValue > 0.0f))
            return 0;
        return std::min (static_cast<int> (std::min (typeValue, 1000.0f)), numSpaceTypes - 1);
    }

    std::pair<float, float> computeSpaceSize (float sizePercent, int spaceType) noexcept
    {
        const auto scaled = sizePercent * 0.01f;
        const auto p = scaled > 0.0f ? std::min (scaled, 1.0f) : 0.0f;
        const auto& type = spaceTypes[static_cast<size_t> (std::clamp (spaceType, 0, numSpaceTypes - 1))];

        // At 50 % in Chamber, √20 × 0.15 ≈ 0.67, which is inside the clamp.
        const auto sizeFactor = std::clamp (std::pow (20.0f, p) * 0.15f * type.sizeScale, 0.12f, 3.0f);

        // 66.666664 is 200/3 in single precision: 0.3 s at size 0 % and 20 s at 100 %.
        const auto automaticDecay = std::pow (66.666664f, std::pow (p, 1.1f)) * 0.3f * type.decayScale;

        return { sizeFactor, automaticDecay };
    }
}
