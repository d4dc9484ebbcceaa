// JUCE's own X11 declarations, for the display connection that owns the plug-in's windows: which
// events a window is sent is set per connection, so only JUCE's can change what JUCE's windows
// read.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/KeyboardFocus.h"

namespace platform
{
#if JUCE_LINUX || JUCE_BSD
    void KeyboardFocus::setReadsKeys (void* ownWindow, bool readsKeys)
    {
        auto* const system = juce::XWindowSystem::getInstanceWithoutCreating();
        const auto window = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (ownWindow));

        if (system == nullptr || system->getDisplay() == nullptr || window == 0)
            return;

        // JUCE 7.0.5 makes every window of a peer that takes mouse clicks with this one set of
        // events and never changes it, so the set is written without asking the server for it
        // first: asking would read the events waiting on JUCE's connection into Xlib's queue
        // (see platform/WindowEvents.h).
        constexpr long juceEvents = KeyPressMask | KeyReleaseMask | EnterWindowMask | LeaveWindowMask | PointerMotionMask | KeymapStateMask | ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask | ButtonPressMask | ButtonReleaseMask;
        constexpr long keys = KeyPressMask | KeyReleaseMask;

        // The flush sends it before the next key can arrive; it also reads the events waiting on
        // the socket into Xlib's queue, which a caller outside JUCE's handling of window events
        // hands on to JUCE afterwards (platform::WindowEvents::deliverQueued).
        auto* const x = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x->xSelectInput (system->getDisplay(), window, readsKeys ? juceEvents : (juceEvents & ~keys));
        x->xFlush (system->getDisplay());
    }
#else
    void KeyboardFocus::setReadsKeys (void*, bool)
    {
    }
#endif
} // namespace platform
