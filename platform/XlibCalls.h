#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace platform::x11
{
    // The few Xlib calls the platform layer needs, from the library JUCE itself loads at run time,
    // so that the plug-in gains no link-time dependency of its own on it.
    struct Xlib
    {
        juce::DynamicLibrary library{ "libX11.so.6" };
        decltype (&::XOpenDisplay) openDisplay = load<decltype (&::XOpenDisplay)> ("XOpenDisplay");
        decltype (&::XCloseDisplay) closeDisplay = load<decltype (&::XCloseDisplay)> ("XCloseDisplay");
        decltype (&::XQueryTree) queryTree = load<decltype (&::XQueryTree)> ("XQueryTree");
        decltype (&::XFree) freeData = load<decltype (&::XFree)> ("XFree");
        decltype (&::XInternAtom) internAtom = load<decltype (&::XInternAtom)> ("XInternAtom");
        decltype (&::XGetWindowProperty) getWindowProperty = load<decltype (&::XGetWindowProperty)> ("XGetWindowProperty");
        decltype (&::XSetTransientForHint) setTransientForHint = load<decltype (&::XSetTransientForHint)> ("XSetTransientForHint");
        decltype (&::XGetInputFocus) getInputFocus = load<decltype (&::XGetInputFocus)> ("XGetInputFocus");
        decltype (&::XSetInputFocus) setInputFocus = load<decltype (&::XSetInputFocus)> ("XSetInputFocus");
        decltype (&::XGetWindowAttributes) getWindowAttributes = load<decltype (&::XGetWindowAttributes)> ("XGetWindowAttributes");
        decltype (&::XSync) sync = load<decltype (&::XSync)> ("XSync");
        decltype (&::XSetErrorHandler) setErrorHandler = load<decltype (&::XSetErrorHandler)> ("XSetErrorHandler");
        // The connection's setup, through the XCB connection under Xlib's: which bits of a
        // resource id name the client that made it. Optional: without them only the windows
        // around the plug-in's are taken for the host's.
        juce::DynamicLibrary xcbLibrary{ "libxcb.so.1" };
        juce::DynamicLibrary xlibXcbLibrary{ "libX11-xcb.so.1" };
        xcb_connection_t* (*getXcbConnection) (Display*) = loadFrom<xcb_connection_t* (*) (Display*)> (xlibXcbLibrary, "XGetXCBConnection");
        decltype (&::xcb_get_setup) getXcbSetup = loadFrom<decltype (&::xcb_get_setup)> (xcbLibrary, "xcb_get_setup");

        template <typename Function>
        Function load (const char* name)
        {
            return reinterpret_cast<Function> (library.getFunction (name));
        }

        template <typename Function>
        static Function loadFrom (juce::DynamicLibrary& from, const char* name)
        {
            return reinterpret_cast<Function> (from.getFunction (name));
        }

        bool isComplete() const
        {
            return openDisplay != nullptr && closeDisplay != nullptr && queryTree != nullptr && freeData != nullptr && internAtom != nullptr && getWindowProperty != nullptr && setTransientForHint != nullptr && getInputFocus != nullptr && setInputFocus != nullptr && getWindowAttributes != nullptr && sync != nullptr && setErrorHandler != nullptr;
        }
    };

    // Xlib's error handler is the process's: the host's (GTK's ends the program on an error it
    // did not expect) or JUCE's. A window can go between two requests, so while these run, errors
    // are ours and ignored: the request that met one leaves things as they were.
    class ScopedErrorTrap
    {
    public:
        ScopedErrorTrap (Xlib& xlib, Display* displayToTrap) :
            x (xlib), display (displayToTrap)
        {
            x.sync (display, False);
            previous = x.setErrorHandler ([] (Display*, XErrorEvent*)
                                          { return 0; });
        }

        ~ScopedErrorTrap()
        {
            x.sync (display, False);
            x.setErrorHandler (previous);
        }

        ScopedErrorTrap (const ScopedErrorTrap&) = delete;
        ScopedErrorTrap& operator= (const ScopedErrorTrap&) = delete;

    private:
        Xlib& x;
        Display* display;
        XErrorHandler previous = nullptr;
    };

    // The window's parent: 0 for a top-level window (a child of the root), none when the window
    // has gone.
    std::optional<::Window> getParent (Xlib& x, Display* display, ::Window window);

    // Whether one window is the other or lies inside it.
    bool isWithin (Xlib& x, Display* display, ::Window window, ::Window ancestor);

    // The bits of a resource id (a window's id) that name the client that made it, from the
    // connection's setup: the server gives each client a base beyond the bits of its mask. 0 when
    // the setup cannot be read.
    ::Window getClientBits (Xlib& x, Display* display);

    // Whether a window's top-level (the window or the nearest ancestor that names a process)
    // names this process, on this machine.
    bool isOfThisProcess (Xlib& x, Display* display, ::Window window);

    inline ::Window toWindow (const void* handle)
    {
        return static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (handle));
    }
} // namespace platform::x11
#endif
