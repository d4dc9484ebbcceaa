#pragma once

namespace vt
{
    // The fixed geometry of a knob cell, in design units (pixels of the editor at scale 1).
    // Shared by the knob painter, the layout solver and the editors' knob controls; a control
    // laid out at another size multiplies every field by its width / cellWidth.
    struct KnobMetrics
    {
        float diameter = 0.0f; // side of the square that holds the knob
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;
        float knobY = 0.0f; // top of the knob square inside the cell
        float labelY = 0.0f; // top of the caption row
        float labelHeight = 0.0f;
        float valueY = 0.0f; // top of the value read-out row
        float valueHeight = 0.0f;
    };

    // Size classes travel on a slider as the "vtKnobRole" property.
    enum KnobSizeClass
    {
        largeKnob = 0,
        mediumKnob = 1,
        smallKnob = 2
    };

    // The row for a size class: 1 medium, 2 small, anything else large.
    KnobMetrics getKnobMetrics (int sizeClass) noexcept;
} // namespace vt
