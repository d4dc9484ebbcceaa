#pragma once

#include <array>

namespace ambient
{
    // One row of the Vary rate table: a host-tempo division and its length in quarter-note beats.
    struct TempoDivision
    {
        const char* name;
        double beats;
    };

    inline constexpr int numTempoDivisions = 17;
    inline constexpr int defaultTempoDivision = 13; // "1/1"

    // Each dotted value sits before the next triplet, so the table is not sorted by length.
    const std::array<TempoDivision, numTempoDivisions>& getTempoDivisions() noexcept;
}
