#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt
{
    // Whether the component and every component around it is visible, in a window of its own or
    // of the top-level component around it: juce::Component::isShowing without asking the window
    // system whether that window is minimised, a question JUCE 7.0.5's X11 windows answer with a
    // request to the server (which, outside JUCE's own event handling, leaves the events waiting
    // on its connection unhandled: see platform/WindowEvents.h). A plug-in's editor lives in its
    // host's window, which a plug-in does not minimise, and its menus and dialogs are never
    // minimised while open.
    bool isShownInWindow (const juce::Component& component);
} // namespace vt
