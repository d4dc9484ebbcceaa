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

        // The keyboard, as a user's: each character pressed and released in turn (lower-case
        // letters, digits and spaces), and one key by its X name ("Return", "Escape").
        void type (const juce::String& text) const;
        void pressKey (const char* keyName) const;

        // Top-level windows as the window system has them, by X window id (0 for none).
        unsigned long findWindowTitled (const juce::String& title) const;
        bool isViewable (unsigned long window) const;
        juce::Rectangle<int> getWindowArea (unsigned long window) const;
        unsigned long getTransientFor (unsigned long window) const;
        // The window's place among the screen's top-level windows (or the window manager's frames
        // around them), from 0 at the bottom; -1 when it is not on the screen.
        int getStackingPosition (unsigned long window) const;
        // Whether a window manager runs on the display (one that announces itself).
        bool hasWindowManager() const;
        // Waits until the window manager takes new windows in (it may announce itself sooner).
        bool waitUntilWindowsAreManaged (int timeoutMilliseconds) const;
        // Whether a window manager has taken the window into a frame of its own.
        bool isFramed (unsigned long window) const;
        // Asks the window manager to activate a window, as a pager or task bar does on a click.
        void activate (unsigned long window) const;
        // The window the window manager says is active (0 without one).
        unsigned long getActiveWindow() const;
        // Marks a window as belonging to another, as an application marks its secondary windows.
        void setTransientFor (unsigned long window, unsigned long owner) const;
        // The window holding the keyboard focus, and giving it to a window, as an application
        // does that takes the keys in its own top-level window.
        unsigned long getInputFocus() const;
        void setInputFocus (unsigned long window) const;
        // Whether one window is the other or lies inside it.
        bool isWithin (unsigned long window, unsigned long ancestor) const;
        // The innermost window shown at a point of the screen (0 for the bare desktop).
        unsigned long getWindowAt (juce::Point<int> position) const;
        // Counts from now on the times a window is given the keyboard focus (its FocusIn events),
        // as the window system reports them to this connection.
        void watchFocusOf (unsigned long window);
        int getFocusInCount (unsigned long window) const;

        // Waits until the server has handled every request sent so far.
        void sync() const;

    private:
        void readEvents() const;

        struct Connection;
        std::unique_ptr<Connection> connection;
        bool testExtension = false;
    };
} // namespace aurelle_host
