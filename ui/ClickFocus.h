#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt
{
    /** Makes a click on a control leave the keyboard focus where it was, as the knobs do: the
        control can still be reached with Tab. Inside a host the keys belong to the host once the
        mouse has done its work; a button that took the focus with a click would take Return and
        the space bar (many a DAW's transport key) as clicks of its own, and a box the arrow keys
        as choices, so the next preset would load or Freeze switch with nothing on screen saying
        why. */
    inline void leaveFocusOnClick (juce::Component& control)
    {
        control.setMouseClickGrabsKeyboardFocus (false);
    }
} // namespace vt
