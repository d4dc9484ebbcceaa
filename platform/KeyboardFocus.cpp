#include "platform/KeyboardFocus.h"

#if JUCE_WINDOWS
#include <windows.h>
#elif JUCE_LINUX || JUCE_BSD
#include "platform/XlibCalls.h"
#endif

namespace platform
{
#if JUCE_WINDOWS
    // The focus of the thread's own input queue: a host's windows and the plug-in's editor share
    // the host's user-interface thread.
    struct KeyboardFocus::Native
    {
    };

    KeyboardFocus::KeyboardFocus() = default;
    KeyboardFocus::~KeyboardFocus() = default;

    void* KeyboardFocus::getFocusedWindow()
    {
        return GetFocus();
    }

    bool KeyboardFocus::isUnowned (void*)
    {
        // No focus in the thread's own queue means the keyboard is with another program's window,
        // and that is the user's choice.
        return false;
    }

    bool KeyboardFocus::isWithin (void* window, void* ancestor)
    {
        auto* const handle = static_cast<HWND> (window);
        auto* const ancestorHandle = static_cast<HWND> (ancestor);
        return handle != nullptr && ancestorHandle != nullptr && (handle == ancestorHandle || IsChild (ancestorHandle, handle) != FALSE);
    }

    void* KeyboardFocus::getEmbeddingWindow (void* ownWindow)
    {
        return ownWindow != nullptr ? GetAncestor (static_cast<HWND> (ownWindow), GA_PARENT) : nullptr;
    }

    void KeyboardFocus::giveTo (void* window)
    {
        auto* const handle = static_cast<HWND> (window);

        if (handle != nullptr && IsWindow (handle) != FALSE && IsWindowVisible (handle) != FALSE)
            SetFocus (handle);
    }
#elif JUCE_LINUX || JUCE_BSD
    struct KeyboardFocus::Native
    {
        x11::Xlib x;
        Display* display = nullptr;
        bool opened = false;

        ~Native()
        {
            if (display != nullptr)
                x.closeDisplay (display);
        }

        // The connection, opened on first use; nullptr when there is no display to talk to.
        Display* get()
        {
            if (!opened)
            {
                opened = true;

                if (x.isComplete())
                    display = x.openDisplay (nullptr);
            }

            return display;
        }
    };

    KeyboardFocus::KeyboardFocus() :
        native (std::make_unique<Native>())
    {
    }

    KeyboardFocus::~KeyboardFocus() = default;

    void* KeyboardFocus::getFocusedWindow()
    {
        auto* display = native->get();

        if (display == nullptr)
            return nullptr;

        ::Window focused = 0;
        int revertTo = 0;
        native->x.getInputFocus (display, &focused, &revertTo);
        return reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (focused));
    }

    bool KeyboardFocus::isUnowned (void* focusedWindow)
    {
        const auto window = x11::toWindow (focusedWindow);

        if (window == None || window == PointerRoot)
            return true;

        auto* display = native->get();
        return display != nullptr && window == DefaultRootWindow (display);
    }

    bool KeyboardFocus::isWithin (void* window, void* ancestor)
    {
        auto* display = native->get();

        if (display == nullptr || isUnowned (window) || isUnowned (ancestor))
            return false;

        const x11::ScopedErrorTrap trap (native->x, display);
        return x11::isWithin (native->x, display, x11::toWindow (window), x11::toWindow (ancestor));
    }

    void* KeyboardFocus::getEmbeddingWindow (void*)
    {
        return nullptr;
    }

    void KeyboardFocus::giveTo (void* window)
    {
        auto* display = native->get();

        if (display == nullptr || isUnowned (window))
            return;

        // A window that has gone or is not shown cannot take the keyboard; the server would
        // answer with an error.
        const x11::ScopedErrorTrap trap (native->x, display);
        XWindowAttributes attributes{};

        if (native->x.getWindowAttributes (display, x11::toWindow (window), &attributes) != 0 && attributes.map_state == IsViewable)
            native->x.setInputFocus (display, x11::toWindow (window), RevertToParent, CurrentTime);
    }
#else
    struct KeyboardFocus::Native
    {
    };

    KeyboardFocus::KeyboardFocus() = default;
    KeyboardFocus::~KeyboardFocus() = default;
    void* KeyboardFocus::getFocusedWindow() { return nullptr; }
    bool KeyboardFocus::isUnowned (void* focusedWindow) { return focusedWindow == nullptr; }
    bool KeyboardFocus::isWithin (void*, void*) { return false; }
    void* KeyboardFocus::getEmbeddingWindow (void*) { return nullptr; }
    void KeyboardFocus::giveTo (void*) {}
#endif
} // namespace platform
