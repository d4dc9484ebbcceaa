#pragma once

#include <juce_graphics/juce_graphics.h>

// What a person at a Windows screen sees, for the end-to-end editor tests in the Windows build:
// the screen's pixels read through GDI from the screen's own device context (the picture the
// window system shows, the plug-in's child window included, not a component's own rendering).
namespace aurelle_host
{
    class GdiScreen
    {
    public:
        bool isOpen() const noexcept { return !getScreenBounds().isEmpty(); }
        juce::Rectangle<int> getScreenBounds() const;

        // The screen's pixels in that area (clipped to the screen), as an opaque RGB image.
        juce::Image grab (juce::Rectangle<int> area) const;

        // Has every window of the calling thread painted at once, the plug-in's child windows
        // included, as Windows does when a covered window is uncovered. JUCE 7.0.5 on Windows
        // hands its repaint requests to the window system only on a vertical blank, from a thread
        // waiting on the display through DXGI; a display that reports none (Wine under Xvfb)
        // would leave a window showing its first paint for ever.
        void paintWindowsOfThisThread() const;
    };
} // namespace aurelle_host
