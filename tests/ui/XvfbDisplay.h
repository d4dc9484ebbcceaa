#pragma once

// A bare Xvfb has no window manager, so the window-manager atoms that JUCE 7.0.5 looks up
// "only if they exist" (WM_STATE, WM_PROTOCOLS, ...) are missing; JUCE then queries window
// properties with atom 0 and Xlib's default error handler ends the process as soon as a
// component goes on the desktop. Creating those atoms before JUCE opens the display lets
// desktop tests run under xvfb-run. libX11 is loaded at run time, as JUCE itself does, so no
// test program links it. Does nothing where there is no X display.

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace vt::test
{
    // The atoms JUCE 7.0.5 only looks up (Atoms::Atoms in its X11 window system).
    inline constexpr const char* windowManagerAtoms[]{
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS",
        "_NET_FRAME_EXTENTS", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"
    };

    // Checks (createMissing = false) or creates (true) the window-manager atoms on the display
    // named by DISPLAY. Returns whether they all exist afterwards; false without an X display.
    // An X server forgets its atoms when its last client disconnects, so the connection that
    // creates them stays open for the life of the process.
    inline bool ensureWindowManagerAtoms (bool createMissing)
    {
#if defined(__linux__)
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using CloseDisplay = int (*) (void*);

        void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (library == nullptr)
            return false;

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
        const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
        bool allThere = false;

        if (openDisplay != nullptr && internAtom != nullptr && closeDisplay != nullptr)
        {
            if (void* display = openDisplay (nullptr))
            {
                allThere = true;

                for (const auto* name : windowManagerAtoms)
                    allThere = internAtom (display, name, createMissing ? 0 : 1) != 0 && allThere;

                if (createMissing)
                    return allThere; // keeps the display and the library open on purpose

                closeDisplay (display);
            }
        }

        dlclose (library);
        return allThere;
#else
        (void) createMissing;
        return true;
#endif
    }

    // Call first thing in a test program's main, before JUCE is initialised.
    inline void prepareXvfbDisplay()
    {
        ensureWindowManagerAtoms (true);
    }
} // namespace vt::test
