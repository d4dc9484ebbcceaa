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

    bool KeyboardFocus::isHostsWindow (void* window, void*)
    {
        auto* const handle = static_cast<HWND> (window);
        DWORD process = 0;
        return handle != nullptr && GetWindowThreadProcessId (handle, &process) != 0 && process == GetCurrentProcessId();
    }

    void* KeyboardFocus::getHostsWindowAround (void* ownWindow)
    {
        return ownWindow != nullptr ? GetAncestor (static_cast<HWND> (ownWindow), GA_PARENT) : nullptr;
    }

    bool KeyboardFocus::giveTo (void* window)
    {
        auto* const handle = static_cast<HWND> (window);

        if (handle == nullptr || IsWindow (handle) == FALSE || IsWindowVisible (handle) == FALSE)
            return false;

        SetFocus (handle);
        return true;
    }
#elif JUCE_LINUX || JUCE_BSD
    struct KeyboardFocus::Native
    {
        x11::Xlib x;
        Display* display = nullptr;
        bool opened = false;
        // The bits of a resource id that name the client that made it; 0 when unknown.
        ::Window clientBits = 0;
        // The client that made the window a plug-in's window is embedded in, for the last
        // plug-in window asked about.
        ::Window embeddedWindow = 0, embeddingClient = 0;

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
                if (display != nullptr)
                    clientBits = x11::getClientBits (x, display);
            }

            return display;
        }

        bool isKnownClient (::Window window, ::Window client) const
        {
            return clientBits != 0 && client != 0 && (window & clientBits) == client;
        }

        // The embedding window's client (0 when unknown), asked for once per plug-in window.
        ::Window getEmbeddingClient (::Window ownWindow)
        {
            if (ownWindow != embeddedWindow && clientBits != 0)
            {
                x11::putErrorRoutingInFrontFor (display);
                const auto parent = x11::getParent (x, display, ownWindow);

                if (parent.has_value())
                {
                    embeddedWindow = ownWindow;
                    embeddingClient = *parent & clientBits;
                }
            }

            return ownWindow == embeddedWindow ? embeddingClient : 0;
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

        x11::putErrorRoutingInFrontFor (display);
        return x11::isWithin (native->x, display, x11::toWindow (window), x11::toWindow (ancestor));
    }

    bool KeyboardFocus::isHostsWindow (void* window, void* ownWindow)
    {
        auto* display = native->get();

        if (display == nullptr || isUnowned (window) || isUnowned (ownWindow))
            return false;

        const auto focused = x11::toWindow (window);
        const auto own = x11::toWindow (ownWindow);

        if (native->clientBits == 0)
        {
            // Without the clients told apart, only the windows around the plug-in's are surely
            // the host's.
            x11::putErrorRoutingInFrontFor (display);
            return focused != own && x11::isWithin (native->x, display, own, focused);
        }

        if (native->isKnownClient (focused, own & native->clientBits))
            return false;
        if (native->isKnownClient (focused, native->getEmbeddingClient (own)))
            return true;

        x11::putErrorRoutingInFrontFor (display);
        return x11::isOfThisProcess (native->x, display, focused);
    }

    void* KeyboardFocus::getHostsWindowAround (void* ownWindow)
    {
        auto* display = native->get();

        if (display == nullptr || isUnowned (ownWindow))
            return nullptr;

        const auto own = x11::toWindow (ownWindow);
        const auto client = native->getEmbeddingClient (own);
        x11::putErrorRoutingInFrontFor (display);
        x11::AncestorWalk walk (native->x, display, own);
        walk.up();
        auto outermost = walk.get();

        // A window manager's frame around the host's window is the manager's own.
        while (walk.up() && native->isKnownClient (walk.get(), client))
            outermost = walk.get();

        return reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (outermost));
    }

    bool KeyboardFocus::giveTo (void* window)
    {
        auto* display = native->get();

        if (display == nullptr || isUnowned (window))
            return false;

        // A window that has gone or is not shown cannot take the keyboard; the server would
        // answer with an error.
        x11::putErrorRoutingInFrontFor (display);
        XWindowAttributes attributes{};

        if (native->x.getWindowAttributes (display, x11::toWindow (window), &attributes) == 0 || attributes.map_state != IsViewable)
            return false;

        native->x.setInputFocus (display, x11::toWindow (window), RevertToParent, CurrentTime);
        return true;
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
    bool KeyboardFocus::isHostsWindow (void*, void*) { return false; }
    void* KeyboardFocus::getHostsWindowAround (void*) { return nullptr; }
    bool KeyboardFocus::giveTo (void*) { return false; }
#endif
} // namespace platform
