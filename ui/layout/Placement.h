#pragma once

#include "ui/layout/Description.h"
#include "ui/layout/Result.h"

namespace vt::layout
{

    /** The placing pass for one measured node inside the rectangle it is given: bands share extra width,
        columns extra height, sections lay out their hero view, rows or lanes and their title line. */
    void placeNode (Result& result, const Node& node, juce::Rectangle<float> bounds);

    /** Places one row's items from (x, y) across the given width; compact rows are those of lanes,
        whose cells carry the lane's palette index. */
    void placeRow (Result& result, const Row& row, float x, float y, float width, bool compact, int paletteIndex);

} // namespace vt::layout
