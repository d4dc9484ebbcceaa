#pragma once

#include "ui/layout/Description.h"

namespace canyon_bloom
{
    /** The reverb editor's body: "Space" with the echogram under its title, then "Decay" above "Tone"
        and "Reflections" above "Output", side by side. Solved, it gives the 872 × 336 editor. */
    vt::layout::Description describeLayout();
} // namespace canyon_bloom
