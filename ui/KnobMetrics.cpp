/*
 * Gives each knob size class its fixed cell geometry in design units.
 */
#include "ui/KnobMetrics.h"

namespace vt
{
    KnobMetrics getKnobMetrics (int sizeClass) noexcept
    {
        //          diameter  cellW  cellH  knobY  labelY  labelH  valueY  valueH
        switch (sizeClass)
        {
            case mediumKnob:
                // Each cell stacks downward with small gaps: medium has the knob at 4..50, the
                // caption at 53..67 and the value at 70..87, inside 90.
                return { 46.0f, 84.0f, 90.0f, 4.0f, 53.0f, 14.0f, 70.0f, 17.0f };
            case smallKnob:
                return { 34.0f, 64.0f, 76.0f, 3.0f, 40.0f, 14.0f, 58.0f, 16.0f };
            default:
                return { 60.0f, 112.0f, 104.0f, 4.0f, 67.0f, 14.0f, 84.0f, 17.0f };
        }
    }
} // namespace vt
