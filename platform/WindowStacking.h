#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
    // Keeps a top-level window in front of the top-level window that shows the owner, for as long
    // as both exist, the way the window system keeps a dialog in front of its application's own
    // window: the window becomes an owned window of the owner's top-level window on Windows, and
    // transient for it (WM_TRANSIENT_FOR) on X11, which window managers keep above it. A plug-in's
    // owner is its editor, embedded in the host's window, so that is the window it stays above.
    // Call it before the window is first shown; does nothing when either has no native window.
    void keepInFrontOf (juce::Component& window, const juce::Component& owner);
}
