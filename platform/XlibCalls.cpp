#include "platform/XlibCalls.h"

#if JUCE_LINUX || JUCE_BSD
namespace platform::x11
{
    std::optional<::Window> getParent (Xlib& x, Display* display, ::Window window)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (x.queryTree (display, window, &root, &parent, &children, &count) == 0)
            return std::nullopt;
        if (children != nullptr)
            x.freeData (children);

        return parent == root ? 0 : parent;
    }

    bool isWithin (Xlib& x, Display* display, ::Window window, ::Window ancestor)
    {
        // Deeper than any window tree a desktop builds, and a bound should the tree change
        // under the walk.
        for (int depth = 0; window != 0 && depth < 64; ++depth)
        {
            if (window == ancestor)
                return true;

            window = getParent (x, display, window).value_or (0);
        }

        return false;
    }
} // namespace platform::x11
#endif
