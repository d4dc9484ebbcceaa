/*
 * Drives and inspects the test's X display through one Xlib connection of its own. It grabs screen
 * pixels into JUCE images, fakes pointer and key input through the XTest extension, and queries
 * windows (titles, areas, stacking, parents, focus) and the window manager's root properties. Each
 * method first checks that the display opened, and most wrap their requests in a scoped handler
 * that ignores X errors, since windows may vanish between lookup and use. Focus changes are
 * counted by selecting FocusIn on chosen windows and draining the event queue whenever a count is
 * read, so watchFocusOf must come before the focus change it should see.
 */
#include "host/XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <map>

// Xlib's macros collide with JUCE and the standard library names below.
#undef Bool
#undef None
#undef Status

namespace aurelle_host
{
    // Holds the Xlib connection and, per watched window id, how many FocusIn events readEvents has
    // seen for it.
    struct XScreen::Connection
    {
        Display* display = nullptr;
        std::map<unsigned long, int> focusIns;
    };

    XScreen::XScreen() :
        connection (std::make_unique<Connection>())
    {
        // XOpenDisplay with nullptr opens the display named by the DISPLAY environment variable; a
        // null result makes every method do nothing or return an empty answer.
        connection->display = XOpenDisplay (nullptr);

        if (connection->display != nullptr)
        {
            int eventBase = 0, errorBase = 0, major = 0, minor = 0;
            // Without XTest, moveTo, press, release, type and pressKey do nothing.
            testExtension = XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor) != 0;
        }
    }

    XScreen::~XScreen()
    {
        if (connection->display != nullptr)
            XCloseDisplay (connection->display);
    }

    bool XScreen::isOpen() const noexcept
    {
        return connection->display != nullptr;
    }

    juce::Rectangle<int> XScreen::getScreenBounds() const
    {
        if (!isOpen())
            return {};

        auto* display = connection->display;
        const auto screen = DefaultScreen (display);
        return { 0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen) };
    }

    juce::Image XScreen::grab (juce::Rectangle<int> area) const
    {
        const auto clipped = area.getIntersection (getScreenBounds());

        if (clipped.isEmpty())
            return {};

        auto* display = connection->display;
        // XSync first, so drawing already requested on this connection reaches the server before
        // the pixels are read.
        XSync (display, 0);
        auto* image = XGetImage (display, DefaultRootWindow (display), clipped.getX(), clipped.getY(),
                                 (unsigned int) clipped.getWidth(), (unsigned int) clipped.getHeight(), AllPlanes, ZPixmap);

        if (image == nullptr)
            return {};

        // Sized to the clipped area, so positions in the result are relative to that area's
        // corner, not the screen's.
        juce::Image result (juce::Image::RGB, clipped.getWidth(), clipped.getHeight(), false, juce::SoftwareImageType());
        {
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

            // The screen's visual gives the position of each channel in a pixel value.
            const auto channel = [] (unsigned long value, unsigned long mask)
            {
                if (mask == 0)
                    return (juce::uint8) 0;
                while ((mask & 1) == 0)
                {
                    mask >>= 1;
                    value >>= 1;
                }
                // Shifts until the mask's lowest bit is set, then scales that field to 0..255:
                // with mask 0xF800 and value 0xF800 the field is 31 of 31, giving 255; with mask
                // 0xFF0000 and value 0x7F1234 it is 0x7F, giving 127.
                return (juce::uint8) ((value & mask) * 255 / mask);
            };

            for (int y = 0; y < clipped.getHeight(); ++y)
                for (int x = 0; x < clipped.getWidth(); ++x)
                {
                    const auto value = XGetPixel (image, x, y);
                    pixels.setPixelColour (x, y,
                                           juce::Colour (channel (value, image->red_mask), channel (value, image->green_mask),
                                                         channel (value, image->blue_mask)));
                }
        }

        // The XImage is freed only after its pixels are copied into the JUCE image.
        XDestroyImage (image);
        return result;
    }

    void XScreen::moveTo (juce::Point<int> position) const
    {
        if (!testExtension)
            return;

        // Screen -1 means the pointer's current screen; XFlush sends the event at once since no
        // reply is awaited.
        XTestFakeMotionEvent (connection->display, -1, position.x, position.y, CurrentTime);
        XFlush (connection->display);
    }

    void XScreen::press() const
    {
        if (!testExtension)
            return;

        // Button 1 down; release sends button 1 up, and click runs move, press and release in that
        // order.
        XTestFakeButtonEvent (connection->display, 1, 1, CurrentTime);
        XFlush (connection->display);
    }

    void XScreen::release() const
    {
        if (!testExtension)
            return;

        XTestFakeButtonEvent (connection->display, 1, 0, CurrentTime);
        XFlush (connection->display);
    }

    void XScreen::click (juce::Point<int> position) const
    {
        moveTo (position);
        press();
        release();
    }

    void XScreen::type (const juce::String& text) const
    {
        if (!testExtension)
            return;

        // Each character becomes a one-letter keysym name, with space spelled out as "space"; a
        // character with no such keysym gets keycode 0 in pressKey and is skipped.
        for (const auto character : text)
        {
            const char name[2]{ (char) character, 0 };
            pressKey (character == ' ' ? "space" : name);
        }
    }

    void XScreen::pressKey (const char* keyName) const
    {
        if (!testExtension)
            return;

        auto* display = connection->display;
        // Press and release follow each other with no modifier held; a name the keyboard map lacks
        // gives keycode 0 and nothing is sent.
        const auto code = XKeysymToKeycode (display, XStringToKeysym (keyName));

        if (code == 0)
            return;

        XTestFakeKeyEvent (display, code, 1, CurrentTime);
        XTestFakeKeyEvent (display, code, 0, CurrentTime);
        XFlush (display);
    }

    namespace
    {
        // Windows come and go while the tests look at them (a window manager makes and drops its
        // own), and Xlib's default answer to a request about a window that has just gone is to end
        // the program. While one of these is in scope such errors are ignored: the request simply
        // finds nothing.
        class ScopedErrorTrap
        {
        public:
            explicit ScopedErrorTrap (Display* displayToTrap) :
                display (displayToTrap)
            {
                // Syncing before the swap lets errors from earlier requests reach the previous
                // handler; syncing again in the destructor makes errors from the trapped requests
                // arrive while the ignoring handler is still installed.
                XSync (display, 0);
                previous = XSetErrorHandler ([] (Display*, XErrorEvent*)
                                             { return 0; });
            }

            ~ScopedErrorTrap()
            {
                XSync (display, 0);
                XSetErrorHandler (previous);
            }

            ScopedErrorTrap (const ScopedErrorTrap&) = delete;
            ScopedErrorTrap& operator= (const ScopedErrorTrap&) = delete;

        private:
            Display* display;
            XErrorHandler previous = nullptr;
        };

        // The window's title: JUCE writes it to WM_NAME as UTF-8 text (XFetchName reads only
        // Latin-1 there), others to _NET_WM_NAME.
        juce::String titleOf (Display* display, ::Window window)
        {
            // _NET_WM_NAME is tried first and WM_NAME second; either is decoded as UTF-8 when it
            // holds 8-bit data, and the length 1024 counts 32-bit units. XInternAtom with 0
            // creates the atom if the server lacks it.
            for (const auto property : { XInternAtom (display, "_NET_WM_NAME", 0), (Atom) XA_WM_NAME })
            {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, remaining = 0;
                unsigned char* data = nullptr;
                juce::String title;

                if (XGetWindowProperty (display, window, property, 0, 1024, 0, AnyPropertyType, &type, &format, &count,
                                        &remaining, &data) == Success &&
                    data != nullptr && format == 8)
                    title = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
                if (data != nullptr)
                    XFree (data);

                if (title.isNotEmpty())
                    return title;
            }

            return {};
        }

        // A window-valued property of a window (0 when it has none or is gone).
        ::Window windowProperty (Display* display, ::Window window, const char* name)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            ::Window value = 0;

            // Asks for one item of type WINDOW; another type or count gives 0. Xlib returns 32-bit
            // items as longs, which is why the data reads as a ::Window.
            if (XGetWindowProperty (display, window, XInternAtom (display, name, 0), 0, 1, 0, XA_WINDOW, &type, &format,
                                    &count, &remaining, &data) == Success &&
                data != nullptr && count == 1)
                value = *reinterpret_cast<::Window*> (data);
            if (data != nullptr)
                XFree (data);
            return value;
        }

        ::Window rootWindowProperty (Display* display, const char* name)
        {
            return windowProperty (display, DefaultRootWindow (display), name);
        }

        // The window's parent (0 when it has none or is gone).
        ::Window parentOf (Display* display, ::Window window)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            // XQueryTree fails for a window that is gone, giving 0; the children list is freed
            // since only the parent is wanted.
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return 0;
            if (children != nullptr)
                XFree (children);
            return parent;
        }

        // Visits every window below the root, depth first, until the visitor says stop.
        bool visitWindows (Display* display, ::Window window, const std::function<bool (::Window)>& visit)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return false;

            bool stopped = false;
            // A visitor returning true stops the walk before that window's own children are
            // visited; children go from the bottom of each stack to the top.
            for (unsigned int i = 0; i < count && !stopped; ++i)
                stopped = visit (children[i]) || visitWindows (display, children[i], visit);

            if (children != nullptr)
                XFree (children);
            return stopped;
        }
    } // namespace

    unsigned long XScreen::findWindowTitled (const juce::String& title) const
    {
        if (!isOpen())
            return 0;

        auto* display = connection->display;
        // The trap ignores errors from windows that vanish mid-walk; the first window in
        // depth-first order whose title equals the argument is returned, or 0.
        const ScopedErrorTrap trap (display);
        ::Window found = 0;
        visitWindows (display, DefaultRootWindow (display), [&] (::Window window)
                      {
                          if (titleOf (display, window) != title)
                              return false;
                          found = window;
                          return true; });
        return found;
    }

    bool XScreen::isViewable (unsigned long window) const
    {
        if (!isOpen())
            return false;

        const ScopedErrorTrap trap (connection->display);
        XWindowAttributes attributes{};
        // IsViewable holds only for a mapped window whose ancestors are all mapped; a window that
        // is gone gives false.
        return isOpen() && window != 0 && XGetWindowAttributes (connection->display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    juce::Rectangle<int> XScreen::getWindowArea (unsigned long window) const
    {
        if (!isOpen())
            return {};

        const ScopedErrorTrap trap (connection->display);
        XWindowAttributes attributes{};
        if (!isOpen() || window == 0 || XGetWindowAttributes (connection->display, window, &attributes) == 0)
            return {};

        int x = 0, y = 0;
        ::Window child = 0;
        // Translates the window's own corner to root coordinates; the size is the window's inside
        // size, not counting a frame a window manager put around it.
        XTranslateCoordinates (connection->display, window, DefaultRootWindow (connection->display), 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

    unsigned long XScreen::getTransientFor (unsigned long window) const
    {
        if (!isOpen())
            return 0;

        const ScopedErrorTrap trap (connection->display);
        ::Window owner = 0;
        // 0 when the window has no WM_TRANSIENT_FOR hint or is gone.
        if (!isOpen() || window == 0 || XGetTransientForHint (connection->display, window, &owner) == 0)
            return 0;
        return owner;
    }

    int XScreen::getStackingPosition (unsigned long window) const
    {
        if (!isOpen() || window == 0)
            return -1;

        auto* display = connection->display;
        const ScopedErrorTrap trap (display);
        const auto rootWindow = DefaultRootWindow (display);

        // The window's ancestor right below the root: the window itself, or the frame a
        // reparenting window manager put around it.
        auto topLevel = window;
        // Climbs parents until the next one is the root, e.g. a client inside a frame gives the
        // frame; a gone window stops the climb since parentOf returns 0.
        for (auto parent = parentOf (display, topLevel); parent != 0 && parent != rootWindow; parent = parentOf (display, topLevel))
            topLevel = parent;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        // The index among the root's children, 0 at the bottom: with children A, B, F and the
        // window inside F it is 2, and -1 when not found.
        int position = -1;

        // XQueryTree lists the root's children from the bottom of the stack to the top.
        if (XQueryTree (display, rootWindow, &root, &parent, &children, &count) != 0)
            for (unsigned int i = 0; i < count; ++i)
                if (children[i] == topLevel)
                    position = (int) i;

        if (children != nullptr)
            XFree (children);
        return position;
    }

    bool XScreen::hasWindowManager() const
    {
        if (!isOpen())
            return false;

        // The root's property outlives the window manager that set it; the window it names is the
        // manager's own and names itself the same way for as long as the manager runs.
        auto* display = connection->display;
        const ScopedErrorTrap trap (display);
        const auto check = rootWindowProperty (display, "_NET_SUPPORTING_WM_CHECK");
        return check != 0 && windowProperty (display, check, "_NET_SUPPORTING_WM_CHECK") == check;
    }

    bool XScreen::waitUntilWindowsAreManaged (int timeoutMilliseconds) const
    {
        if (!isOpen())
            return false;

        // Openbox announces itself before it takes windows in, and a window mapped in between is
        // never shown. So a small window of the test's own goes up, afresh every half second
        // until one is framed: from then on the manager takes each new window.
        auto* display = connection->display;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            // A 1 by 1 window with no border.
            const auto probe = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
            XMapWindow (display, probe);
            XFlush (display);

            bool framed = false;
            // Up to 50 checks 10 ms apart, about half a second per probe, cut short by the overall
            // deadline.
            for (int i = 0; i < 50 && !framed && juce::Time::getMillisecondCounter() < end; ++i)
            {
                juce::Thread::sleep (10);
                framed = isFramed (probe);
            }

            // Destroyed and synced each round so no probe is left on screen; false when no probe
            // was framed before the timeout.
            XDestroyWindow (display, probe);
            XSync (display, 0);

            if (framed)
                return true;
        }

        return false;
    }

    bool XScreen::isFramed (unsigned long window) const
    {
        if (!isOpen() || window == 0)
            return false;

        const ScopedErrorTrap trap (connection->display);
        const auto parent = parentOf (connection->display, window);
        // Framed means reparented, with a parent other than the root; a gone window has parent 0
        // and is not framed.
        return parent != 0 && parent != DefaultRootWindow (connection->display);
    }

    void XScreen::activate (unsigned long window) const
    {
        if (!isOpen() || window == 0)
            return;

        auto* display = connection->display;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "_NET_ACTIVE_WINDOW", 0);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: the window manager does as it is told
        event.xclient.data.l[1] = CurrentTime;
        // A _NET_ACTIVE_WINDOW request is sent to the root with the substructure masks, where the
        // window manager receives it.
        XSendEvent (display, DefaultRootWindow (display), 0, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush (display);
    }

    unsigned long XScreen::getActiveWindow() const
    {
        // Read from the root's _NET_ACTIVE_WINDOW property; 0 when it is not set.
        return isOpen() ? rootWindowProperty (connection->display, "_NET_ACTIVE_WINDOW") : 0;
    }

    void XScreen::setTransientFor (unsigned long window, unsigned long owner) const
    {
        if (!isOpen() || window == 0)
            return;

        const ScopedErrorTrap trap (connection->display);
        XSetTransientForHint (connection->display, window, owner);
    }

    unsigned long XScreen::getInputFocus() const
    {
        if (!isOpen())
            return 0;

        ::Window focus = 0;
        int revert = 0;
        // Xlib may report None or PointerRoot instead of a window; the revert mode is discarded.
        XGetInputFocus (connection->display, &focus, &revert);
        return focus;
    }

    unsigned long XScreen::getWindowAt (juce::Point<int> position) const
    {
        if (!isOpen())
            return 0;

        const ScopedErrorTrap trap (connection->display);
        const auto rootWindow = DefaultRootWindow (connection->display);
        ::Window within = rootWindow;

        // Each step descends from the root into the child under the point, up to 64 levels; the
        // deepest window containing the point is returned, or 0 when only the root does.
        for (int depth = 0; depth < 64; ++depth)
        {
            ::Window child = 0;
            int childX = 0, childY = 0;
            if (!XTranslateCoordinates (connection->display, rootWindow, within, position.x, position.y, &childX, &childY, &child) || child == 0)
                break;
            within = child;
        }

        return within == rootWindow ? 0 : within;
    }

    void XScreen::watchFocusOf (unsigned long window)
    {
        if (!isOpen())
            return;

        const ScopedErrorTrap trap (connection->display);
        // Replaces this connection's event mask for the window with focus changes only, and resets
        // the count to 0 so only later FocusIns are counted.
        XSelectInput (connection->display, window, FocusChangeMask);
        connection->focusIns[window] = 0;
    }

    int XScreen::getFocusInCount (unsigned long window) const
    {
        // Drains events first so the count includes focus changes up to now; an unwatched window
        // gives 0.
        readEvents();
        const auto found = connection->focusIns.find (window);
        return found != connection->focusIns.end() ? found->second : 0;
    }

    void XScreen::readEvents() const
    {
        if (!isOpen())
            return;

        // XSync makes the server handle every request sent so far, so the events they caused are
        // queued before the drain; all queued events are read, and all but FocusIn on watched
        // windows are dropped.
        XSync (connection->display, False);

        while (XPending (connection->display) > 0)
        {
            XEvent event{};
            XNextEvent (connection->display, &event);

            if (event.type == FocusIn)
                if (const auto found = connection->focusIns.find (event.xfocus.window); found != connection->focusIns.end())
                    ++found->second;
        }
    }

    void XScreen::setInputFocus (unsigned long window) const
    {
        if (!isOpen())
            return;

        const ScopedErrorTrap trap (connection->display);
        // RevertToParent: if the window later goes away, focus passes to its parent.
        XSetInputFocus (connection->display, window, RevertToParent, CurrentTime);
    }

    bool XScreen::isWithin (unsigned long window, unsigned long ancestor) const
    {
        if (!isOpen())
            return false;

        const ScopedErrorTrap trap (connection->display);
        const auto rootWindow = DefaultRootWindow (connection->display);

        // Starts at window itself, so a window counts as within itself; the walk stops at the root
        // or after 64 steps, so the root never counts as an ancestor.
        for (int depth = 0; window != 0 && window != rootWindow && depth < 64; ++depth, window = parentOf (connection->display, window))
            if (window == ancestor)
                return true;

        return false;
    }

    void XScreen::sync() const
    {
        // Waits until the server has handled every request so far, keeping any queued events.
        if (isOpen())
            XSync (connection->display, 0);
    }
} // namespace aurelle_host
