#include "platform/WindowStacking.h"

#if JUCE_WINDOWS
#include <windows.h>
#elif JUCE_LINUX || JUCE_BSD
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace platform
{
#if JUCE_WINDOWS
    void keepInFrontOf (juce::Component& window, const juce::Component& owner)
    {
        auto* windowHandle = static_cast<HWND> (window.getWindowHandle());
        auto* ownerHandle = static_cast<HWND> (owner.getWindowHandle());

        if (windowHandle == nullptr || ownerHandle == nullptr)
            return;

        // The editor is a child window inside the host's; ownership takes a top-level window.
        if (auto* top = GetAncestor (ownerHandle, GA_ROOT); top != nullptr && top != windowHandle)
            SetWindowLongPtrW (windowHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR> (top));
    }
#elif JUCE_LINUX || JUCE_BSD
    namespace
    {
        // The few Xlib calls needed, from the library JUCE itself loads at run time, so that the
        // plug-in gains no link-time dependency of its own on it.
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
            decltype (&::XSync) sync = load<decltype (&::XSync)> ("XSync");
            decltype (&::XSetErrorHandler) setErrorHandler = load<decltype (&::XSetErrorHandler)> ("XSetErrorHandler");

            template <typename Function>
            Function load (const char* name)
            {
                return reinterpret_cast<Function> (library.getFunction (name));
            }

            bool isComplete() const
            {
                return openDisplay != nullptr && closeDisplay != nullptr && queryTree != nullptr && freeData != nullptr && internAtom != nullptr && getWindowProperty != nullptr && setTransientForHint != nullptr && sync != nullptr;
            }
        };

        // Xlib's error handler is the process's: the host's (GTK's ends the program on an error it
        // did not expect) or JUCE's. A window can go between two requests, so while these run,
        // errors are ours and ignored: they leave the dialog as it was and nothing else.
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

        bool hasProperty (Xlib& x, Display* display, ::Window window, Atom property)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            const auto status = x.getWindowProperty (display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                                     &count, &remaining, &data);
            if (data != nullptr)
                x.freeData (data);
            return status == Success && type != None;
        }

        // The window the window manager manages for the application that shows this one: the
        // nearest ancestor carrying WM_STATE, or without a window manager the ancestor that is a
        // child of the root window.
        ::Window findManagedTopLevel (Xlib& x, Display* display, ::Window window)
        {
            const auto wmState = x.internAtom (display, "WM_STATE", True);

            for (int depth = 0; window != 0 && depth < 64; ++depth)
            {
                if (wmState != None && hasProperty (x, display, window, wmState))
                    return window;

                ::Window root = 0, parent = 0;
                ::Window* children = nullptr;
                unsigned int count = 0;

                if (x.queryTree (display, window, &root, &parent, &children, &count) == 0)
                    return 0;
                if (children != nullptr)
                    x.freeData (children);

                if (parent == 0 || parent == root)
                    return window;

                window = parent;
            }

            return 0;
        }
    } // namespace

    void keepInFrontOf (juce::Component& window, const juce::Component& owner)
    {
        const auto windowHandle = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (window.getWindowHandle()));
        const auto ownerHandle = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (owner.getWindowHandle()));

        if (windowHandle == 0 || ownerHandle == 0)
            return;

        Xlib x;

        if (!x.isComplete())
            return;

        // A connection of our own: window properties live in the server, whoever sets them.
        auto* display = x.openDisplay (nullptr);

        if (display == nullptr)
            return;

        {
            const ScopedErrorTrap trap (x, display);

            if (const auto top = findManagedTopLevel (x, display, ownerHandle); top != 0 && top != windowHandle)
                x.setTransientForHint (display, windowHandle, top);
        }

        x.closeDisplay (display);
    }
#else
    void keepInFrontOf (juce::Component&, const juce::Component&)
    {
    }
#endif
}
