// JUCE's own X11 declarations, for the connection through which JUCE shows the plug-in's windows.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/WindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace platform
{
    void WindowEvents::deliverQueued()
    {
        // A host thread that holds the message manager's lock (a host attaching the view while
        // the plug-in's message thread is one of its own) leaves them to the message thread.
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            return;

        auto* const system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* const display = system != nullptr ? system->getDisplay() : nullptr;

        // A window event handled from here may end up here again (a click that opens a menu).
        static thread_local bool delivering = false;

        if (display == nullptr || delivering)
            return;

        auto* const x = juce::X11Symbols::getInstance();
        int queued = 0;

        // Also what has already arrived on the socket, read without waiting and without asking
        // the server anything: a host's run loop is woken for the socket only as it turns
        // readable, and some never are for a plug-in's.
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            queued = x->xEventsQueued (display, QueuedAfterReading);
        }

        if (queued <= 0)
            return;

        // The callback JUCE registered for its connection: it handles every event Xlib holds and
        // whatever has arrived on the socket since, then returns.
        const juce::ScopedValueSetter<bool> inside (delivering, true);
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));
    }
} // namespace platform
#else
namespace platform
{
    void WindowEvents::deliverQueued()
    {
    }
} // namespace platform
#endif
