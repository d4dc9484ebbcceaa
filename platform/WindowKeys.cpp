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

        auto* const x = juce::X11Symbols::getInstance();
        auto* const display = system->getDisplay();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes{};

        if (x->xGetWindowAttributes (display, window, &attributes) == 0)
            return;

        constexpr long keys = KeyPressMask | KeyReleaseMask;
        const auto mask = readsKeys ? (attributes.your_event_mask | keys) : (attributes.your_event_mask & ~keys);

        if (mask != attributes.your_event_mask)
        {
            x->xSelectInput (display, window, mask);
            x->xFlush (display);
        }
    }
#else
    void KeyboardFocus::setReadsKeys (void*, bool)
    {
    }
#endif
} // namespace platform
