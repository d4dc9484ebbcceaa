/*
 * Shows a plain top-level X window on a display connection of its own, at the requested place,
 * accepting the keyboard and, when asked to, tagged with this process's id and machine name. It
 * counts key presses by draining that connection's events whenever the count is read. `Connection`
 * keeps the Xlib types out of the header. If the display cannot be opened, the id stays 0, the
 * count stays 0 and the destructor does nothing.
 */
#include "host/OtherProgramWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>

namespace aurelle_host
{
    struct OtherProgramWindow::Connection
    {
        Display* display = nullptr;
        ::Window window = 0;
        // The count is `mutable` so that the `const` `getKeysReceived` can add to it, and it keeps
        // growing across calls.
        mutable int keys = 0;
    };

    OtherProgramWindow::OtherProgramWindow (juce::Rectangle<int> area, Maker maker) :
        connection (std::make_unique<Connection>())
    {
        auto* const display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        connection->display = display;
        const auto screen = DefaultScreen (display);
        connection->window = XCreateSimpleWindow (display, RootWindow (display, screen), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                                  (unsigned int) area.getHeight(), 0, BlackPixel (display, screen), WhitePixel (display, screen));
        XStoreName (display, connection->window, "Other program");

        // Where it asks to be put, and that it takes the keyboard when the window manager offers it.
        XSizeHints place{};
        // The user-specified flags ask the window manager to use this exact place and size.
        place.flags = USPosition | USSize;
        place.x = area.getX();
        place.y = area.getY();
        place.width = area.getWidth();
        place.height = area.getHeight();
        XSetWMNormalHints (display, connection->window, &place);
        XWMHints hints{};
        hints.flags = InputHint;
        // With `InputHint` set to `True`, the window manager may give this window the keyboard.
        hints.input = True;
        XSetWMHints (display, connection->window, &hints);

        if (maker == Maker::thisProcess)
        {
            // Xlib takes format-32 property data as an array of `long`, which is why the id is
            // held in a `long`.
            const auto process = (long) getpid();
            XChangeProperty (display, connection->window, XInternAtom (display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (&process), 1);
            char machine[256]{};
            // Passing one byte less than the zeroed array keeps a terminating zero even if the
            // name is cut short.
            gethostname (machine, sizeof (machine) - 1);
            XChangeProperty (display, connection->window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (machine), (int) std::strlen (machine));
        }

        // Only key presses are selected, so they are the events the count drains.
        XSelectInput (display, connection->window, KeyPressMask);
        XMapWindow (display, connection->window);
        // Syncing here means the server has created and mapped the window before the constructor
        // returns.
        XSync (display, False);
    }

    OtherProgramWindow::~OtherProgramWindow()
    {
        if (connection->display == nullptr)
            return;

        XDestroyWindow (connection->display, connection->window);
        XCloseDisplay (connection->display);
    }

    unsigned long OtherProgramWindow::getId() const noexcept
    {
        return connection->window;
    }

    int OtherProgramWindow::getKeysReceived() const
    {
        auto* const display = connection->display;

        if (display == nullptr)
            return 0;

        // Syncing first brings every event the server has already sent into the queue before
        // `XPending` is checked.
        XSync (display, False);

        // Events other than key presses are read and discarded.
        while (XPending (display) > 0)
        {
            XEvent event{};
            XNextEvent (display, &event);

            if (event.type == KeyPress)
                ++connection->keys;
        }

        return connection->keys;
    }
} // namespace aurelle_host
