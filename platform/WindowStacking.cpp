#include "platform/WindowStacking.h"

#if JUCE_WINDOWS
#include <windows.h>
#elif JUCE_LINUX || JUCE_BSD
#include "platform/XlibCalls.h"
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
        using x11::Xlib;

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

            for (x11::AncestorWalk walk (x, display, window); walk.get() != 0;)
            {
                const auto current = walk.get();

                if (wmState != None && hasProperty (x, display, current, wmState))
                    return current;
                if (!walk.up())
                    return walk.endedAtTopLevel() ? current : 0;
            }

            return 0;
        }
    } // namespace

    void keepInFrontOf (juce::Component& window, const juce::Component& owner)
    {
        const auto windowHandle = x11::toWindow (window.getWindowHandle());
        const auto ownerHandle = x11::toWindow (owner.getWindowHandle());

        if (windowHandle == 0 || ownerHandle == 0)
            return;

        Xlib x;

        if (!x.isComplete())
            return;

        // A connection of our own: window properties live in the server, whoever sets them.
        auto* display = x.openDisplay (nullptr);

        if (display == nullptr)
            return;

        x11::putErrorRoutingInFrontFor (display);

        if (const auto top = findManagedTopLevel (x, display, ownerHandle); top != 0 && top != windowHandle)
            x.setTransientForHint (display, windowHandle, top);

        x.closeDisplay (display);
    }
#else
    void keepInFrontOf (juce::Component&, const juce::Component&)
    {
    }
#endif
}
