#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
    // The window system's keyboard focus, between native windows (an X window on X11, an HWND on
    // Windows, as juce::Component::getWindowHandle gives them): which window holds it, and handing
    // it to another. On X11 through a display connection of its own, opened on first use and
    // held until destroyed; every call is answered by the server before it returns. Message
    // thread only.
    class KeyboardFocus
    {
    public:
        KeyboardFocus();
        ~KeyboardFocus();

        KeyboardFocus (const KeyboardFocus&) = delete;
        KeyboardFocus& operator= (const KeyboardFocus&) = delete;

        // The window that holds the keyboard now; nullptr when none does, or the window system
        // cannot be asked.
        void* getFocusedWindow();

        // Whether the keyboard is with no window of anybody's (X11: none at all, the window under
        // the pointer or the desktop's root window, where a window that held it leaves it as it
        // goes). Never on Windows, where no focus in the thread means another program has it.
        bool isUnowned (void* focusedWindow);

        // Whether a window is the other one or lies inside it.
        bool isWithin (void* window, void* ancestor);

        // Whether a window is one of the host's, made by the program the plug-in's window is embedded
        // in and not by the plug-in: X11: by the X client that made the window the plug-in's is
        // embedded in, or by another client of this process (a window whose top-level names this
        // process and machine); Windows: any window of this process, the plug-in's own included
        // (the caller tells those apart). Never a window of another program, and never nobody's.
        // On X11 it asks the server nothing about a window of either client once it knows the
        // embedding window's (asked once for each of the plug-in's windows).
        bool isHostsWindow (void* window, void* ownWindow);

        // The host's window the keyboard goes back to when none of the host's was seen holding it,
        // as a click elsewhere in the host's window would give it: the parent window on Windows,
        // whose keys a host's window reads; on X11 the host's top-level window around the
        // plug-in's (the outermost ancestor made by the embedding window's client), whose toolkit
        // takes its keys there.
        void* getHostsWindowAround (void* ownWindow);

        // Hands the keyboard to a window that is still on the screen; does nothing otherwise, and
        // then says so.
        bool giveTo (void* window);

        // Whether the keyboard can go to another window while a mouse button is held down in the
        // plug-in's window without ending the press. On Windows a change of focus can take the
        // mouse capture with it (Wine's does), which would end a drag or lose a click.
#if JUCE_WINDOWS
        static constexpr bool movesDuringAPress = false;
#else
        static constexpr bool movesDuringAPress = true;
#endif

        // Whether one of the plug-in's own windows reads the keys typed while the pointer is over
        // it. X11 hands a key to the window under the pointer when that lies inside the window
        // holding the keyboard, as a plug-in's window lies inside its host's, and a JUCE window
        // keeps the keys it has no use for; a window that does not ask for keys lets the X server
        // pass them on to the host's window around it. On Windows JUCE itself passes a key it has
        // no use for to the parent window, and this does nothing. For the window of a peer
        // that takes mouse clicks; X11 is told without being asked anything, so call it only
        // when what the window should read changes (a new window of JUCE's reads the keys);
        // outside JUCE's handling of window events, call platform::WindowEvents::deliverQueued
        // after it.
        static void setReadsKeys (void* ownWindow, bool readsKeys);

    private:
        struct Native;
        std::unique_ptr<Native> native;
    };
} // namespace platform
