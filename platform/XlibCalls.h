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
    // The plug-in's own connections, whose X errors its error handler keeps from the host's (see
    // platform/XErrorRouting.h). A connection counted here keeps the handler installed until it is
    // let go of; let go of it before closing it, once the server has answered everything sent on
    // it, so that no error of its can reach the host's handler and no later connection of the
    // host's opened at the same address is taken for it.
    void addOwnConnection (Display* display);
    void removeOwnConnection (Display* display);
    bool isOwnConnection (Display* display);

    // Puts the plug-in's error handler back in front of the process's should the host have
    // installed one of its own since (the plug-in's then passes the host's errors on to it).
    void putErrorRoutingInFront();

    // The few Xlib calls the platform layer needs, from the library JUCE itself loads at run time,
    // so that the plug-in gains no link-time dependency of its own on it.
    struct Xlib
    {
        juce::DynamicLibrary library{ "libX11.so.6" };
        decltype (&::XOpenDisplay) xOpenDisplay = load<decltype (&::XOpenDisplay)> ("XOpenDisplay");
        decltype (&::XCloseDisplay) xCloseDisplay = load<decltype (&::XCloseDisplay)> ("XCloseDisplay");
        decltype (&::XQueryTree) queryTree = load<decltype (&::XQueryTree)> ("XQueryTree");
        decltype (&::XFree) freeData = load<decltype (&::XFree)> ("XFree");
        decltype (&::XInternAtom) internAtom = load<decltype (&::XInternAtom)> ("XInternAtom");
        decltype (&::XGetWindowProperty) getWindowProperty = load<decltype (&::XGetWindowProperty)> ("XGetWindowProperty");
        decltype (&::XSetTransientForHint) setTransientForHint = load<decltype (&::XSetTransientForHint)> ("XSetTransientForHint");
        decltype (&::XGetInputFocus) getInputFocus = load<decltype (&::XGetInputFocus)> ("XGetInputFocus");
        decltype (&::XSetInputFocus) xSetInputFocus = load<decltype (&::XSetInputFocus)> ("XSetInputFocus");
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
            return xOpenDisplay != nullptr && xCloseDisplay != nullptr && queryTree != nullptr && freeData != nullptr && internAtom != nullptr && getWindowProperty != nullptr && setTransientForHint != nullptr && getInputFocus != nullptr && xSetInputFocus != nullptr && getWindowAttributes != nullptr && sync != nullptr && setErrorHandler != nullptr;
        }

        // A connection of the plug-in's own: its errors stay with the plug-in until it is closed.
        Display* openDisplay (const char* name)
        {
            auto* display = xOpenDisplay (name);

            if (display != nullptr)
                addOwnConnection (display);

            return display;
        }

        // A request the server does not answer: carried out, and any error of it met, once the
        // call returns.
        void setInputFocus (Display* display, ::Window window, int revertTo, Time time)
        {
            xSetInputFocus (display, window, revertTo, time);
            sync (display, False);
        }

        void closeDisplay (Display* display)
        {
            sync (display, False);
            removeOwnConnection (display);
            xCloseDisplay (display);
        }
    };

    // Before the plug-in's own requests on one of its connections, which may name a window that
    // has gone between two of them: puts the plug-in's handler back in front should the host have
    // installed one of its own since, so that the error goes to it, which keeps it, and the
    // request that met it leaves things as they were and returns its failure (a request that
    // waits for its answer returns it at once; the error of one that does not arrives later, and
    // is kept all the same).
    inline void putErrorRoutingInFrontFor (Display* ownConnection)
    {
        jassert (isOwnConnection (ownConnection));
        juce::ignoreUnused (ownConnection);
        putErrorRoutingInFront();
    }

    // The window's parent: 0 for a top-level window (a child of the root), none when the window
    // has gone.
    std::optional<::Window> getParent (Xlib& x, Display* display, ::Window window);

    // A window and then its ancestors, nearest first, one parent asked of the server at a time.
    // The walk ends past the top-level window (a child of the root), at a window that has gone,
    // or 64 windows up: deeper than any window tree a desktop builds, and a bound should the tree
    // change under the walk.
    class AncestorWalk
    {
    public:
        AncestorWalk (Xlib& xlib, Display* connection, ::Window start) :
            x (xlib), display (connection), window (start)
        {
        }

        // The window the walk is at: 0 once it has ended.
        ::Window get() const { return window; }

        // On to the parent: false, and at 0, once the walk has ended.
        bool up();

        // Whether the walk ended because the window it was at is a top-level one.
        bool endedAtTopLevel() const { return topLevel; }

    private:
        static constexpr int mostWindows = 64;

        Xlib& x;
        Display* display;
        ::Window window;
        int windows = 1;
        bool topLevel = false;
    };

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
