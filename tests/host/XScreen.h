#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// What a person at the X display sees and does, for the end-to-end editor tests: screenshots of
// the whole screen (the pixels the X server shows, embedded plug-in windows included, not a
// component's own rendering) and pointer input synthesised with the XTest extension, which the
// X server delivers like a real mouse to whichever window lies under the pointer.
namespace aurelle_host
{
    class XScreen
    {
    public:
        // Opens its own connection to the display named by DISPLAY.
        XScreen();
        ~XScreen();

        XScreen (const XScreen&) = delete;
        XScreen& operator= (const XScreen&) = delete;

        bool isOpen() const noexcept;
        bool hasTestExtension() const noexcept { return testExtension; }
        juce::Rectangle<int> getScreenBounds() const;

        // The screen's pixels in that area (clipped to the screen), as an opaque RGB image.
        juce::Image grab (juce::Rectangle<int> area) const;

        // The pointer, as a user's mouse: moves, presses and releases button 1, drags in steps.
        void moveTo (juce::Point<int> position) const;
        void press() const;
        void release() const;
        void click (juce::Point<int> position) const;

        // Waits until the server has handled every request sent so far.
        void sync() const;

    private:
        struct Connection;
        std::unique_ptr<Connection> connection;
        bool testExtension = false;
    };
} // namespace aurelle_host
