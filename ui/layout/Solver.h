#pragma once

#include "ui/layout/Description.h"
#include "ui/layout/Placement.h"
#include "ui/layout/Result.h"

namespace vt::layout
{

    /** Solves a description into the editor's design size, sections, cells, lane strips, labels and
        warning messages. The description is consumed: callers move it in. */
    Result solve (Description description);

    /** The measuring pass: writes the natural width and height of the node and of every node below it. */
    void measure (Node& node);

} // namespace vt::layout
