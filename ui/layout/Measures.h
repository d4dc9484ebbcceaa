#pragma once

#include "ui/layout/Description.h"

#include <cstddef>

// The solver's measures, in design units. They equal the cell sizes, knob diameters, knob tops and
// caption lines of the knob size classes, but the solver keeps its own copies so that it does not
// depend on the knob painter's geometry.
namespace vt::layout::measures
{
    inline constexpr float gap = 8.0f; // between the children of a group and between roots
    inline constexpr float sectionMargin = 12.0f; // left and right of a section's contents
    inline constexpr float titleLineHeight = 24.0f;
    inline constexpr float sectionTopAndBottom = 36.0f; // title line + bottom margin
    inline constexpr float heroHeight = 48.0f;
    inline constexpr float laneStripHeight = 20.0f;

    inline float columnWidth (int columnClass)
    {
        switch (columnClass)
        {
            case 0:
                return 112.0f;
            case 2:
                return 64.0f;
            default:
                return 84.0f;
        }
    }

    inline float rowHeight (int kind, bool compact)
    {
        switch (kind)
        {
            case 0:
                return 104.0f;
            case 1:
                return 90.0f;
            case 2:
                return compact ? 60.0f : 76.0f;
            default:
                return 40.0f;
        }
    }

    inline float knobDiameter (int kind)
    {
        switch (kind)
        {
            case 0:
                return 60.0f;
            case 2:
                return 34.0f;
            default:
                return 46.0f;
        }
    }

    inline float knobTop (int kind) { return kind == 2 ? 3.0f : 4.0f; }

    inline float captionLine (int kind)
    {
        switch (kind)
        {
            case 0:
                return 67.0f;
            case 2:
                return 40.0f;
            default:
                return 53.0f;
        }
    }

    // The spacing between count things placed step apart.
    inline float spacing (std::size_t count, float step) { return count > 1 ? step * (float) (count - 1) : 0.0f; }

    inline int spanSum (const Row& row)
    {
        int spans = 0;
        for (const auto& item : row.items)
            spans += item.span;
        return spans;
    }

    inline float rowWidth (const Row& row) { return (float) spanSum (row) * columnWidth (row.columnClass); }
} // namespace vt::layout::measures
