/*
 * Reads window properties and climbs window trees through the dynamically loaded Xlib calls.
 * getParent asks the server for one window's parent, and AncestorWalk repeats it up to 64 windows
 * deep. isWithin and isOfThisProcess climb with that walk, the latter stopping at the first window
 * naming a process. getClientBits reads the client-id bits from the XCB setup beneath the Xlib
 * connection.
 */
#include "platform/XlibCalls.h"

#if JUCE_LINUX || JUCE_BSD
#include <unistd.h>

#include <cstring>
#include <string>

namespace platform::x11
{
    namespace
    {
        // One property of a window as bytes (empty when it has none, or it is of another format).
        std::string readProperty (Xlib& x, Display* display, ::Window window, Atom property, int format)
        {
            Atom type = 0;
            int actualFormat = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            std::string bytes;

            // At most 64 32-bit units are read; Xlib returns format-32 items as longs, so count
            // items span count * sizeof (long) bytes.
            if (x.getWindowProperty (display, window, property, 0, 64, False, AnyPropertyType, &type, &actualFormat, &count, &remaining, &data) == Success && data != nullptr && actualFormat == format)
                bytes.assign (reinterpret_cast<const char*> (data), format == 32 ? count * sizeof (long) : count);
            // Freed whatever the format, so a mismatch that leaves the bytes empty still releases
            // them.
            if (data != nullptr)
                x.freeData (data);

            return bytes;
        }
    } // namespace

    ::Window getClientBits (Xlib& x, Display* display)
    {
        if (x.getXcbConnection == nullptr || x.getXcbSetup == nullptr)
            return 0;

        auto* const connection = x.getXcbConnection (display);
        const auto* const setup = connection != nullptr ? x.getXcbSetup (connection) : nullptr;
        // The client bits are the id bits outside the mask: mask 0x001fffff gives 0xffe00000.
        return setup != nullptr && setup->resource_id_mask != 0 ? (::Window) (~setup->resource_id_mask & 0xffffffffu) : 0;
    }

    bool isOfThisProcess (Xlib& x, Display* display, ::Window window)
    {
        // Only looked up, never created: 0 means no window on the server can carry the property.
        const auto processProperty = x.internAtom (display, "_NET_WM_PID", True);

        if (processProperty == 0)
            return false;

        for (AncestorWalk walk (x, display, window); walk.get() != 0; walk.up())
        {
            const auto process = readProperty (x, display, walk.get(), processProperty, 32);

            // The nearest window naming a process decides; no window above it is asked.
            if (process.size() >= sizeof (long))
            {
                long pid = 0;
                std::memcpy (&pid, process.data(), sizeof (long));
                // A process id means this one only on the same machine; a window that names
                // none is taken for this machine's.
                char hostName[256]{};
                const auto machine = readProperty (x, display, walk.get(), XA_WM_CLIENT_MACHINE, 8);
                // One byte less than the buffer, so the name stays terminated even when truncated.
                return pid == (long) getpid() && (machine.empty() || (gethostname (hostName, sizeof (hostName) - 1) == 0 && machine == hostName));
            }
        }

        return false;
    }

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

    bool AncestorWalk::up()
    {
        if (window == 0)
            return false;

        // The last window's parent is asked for all the same: whether it is a top-level one.
        const auto parent = getParent (x, display, window);
        topLevel = parent == ::Window (0);
        // After the 64th window the walk ends at 0 even when a parent exists; topLevel still tells
        // whether that window was top-level.
        window = windows < mostWindows ? parent.value_or (0) : 0;
        ++windows;
        return window != 0;
    }

    bool isWithin (Xlib& x, Display* display, ::Window window, ::Window ancestor)
    {
        // The walk starts at the window itself, so a window counts as within itself.
        for (AncestorWalk walk (x, display, window); walk.get() != 0; walk.up())
            if (walk.get() == ancestor)
                return true;

        return false;
    }
} // namespace platform::x11
#endif
