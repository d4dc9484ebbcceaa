#pragma once

#include "ui/layout/Description.h"
#include "ui/layout/Result.h"

namespace vt::layout
{

/** Solves a description into the editor's design size, sections, cells, lane strips, labels and
    warning messages. The description is consumed: callers move it in. */
Result solve (Description description);

/** The measuring pass: writes the natural width and height of the node and of every node below it. */
void measure (Node& node);

/** The placing pass for one measured node inside the rectangle it is given. */
void placeNode (Result& result, const Node& node, juce::Rectangle<float> bounds);

/** Places one row's items from (x, y) across the given width; compact rows are those of lanes,
    whose cells carry the lane's palette index. */
void placeRow (Result& result, const Row& row, float x, float y, float width, bool compact, int paletteIndex);

} // namespace vt::layout
