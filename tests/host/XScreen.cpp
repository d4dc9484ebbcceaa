#include "host/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// Xlib's macros collide with JUCE and the standard library names below.
#undef Bool
#undef None
#undef Status

namespace aurelle_host
{
    struct XScreen::Connection
    {
        Display* display = nullptr;
    };

    XScreen::XScreen() :
        connection (std::make_unique<Connection>())
    {
        connection->display = XOpenDisplay (nullptr);

        if (connection->display != nullptr)
        {
            int eventBase = 0, errorBase = 0, major = 0, minor = 0;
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
        XSync (display, 0);
        auto* image = XGetImage (display, DefaultRootWindow (display), clipped.getX(), clipped.getY(),
                                 (unsigned int) clipped.getWidth(), (unsigned int) clipped.getHeight(), AllPlanes, ZPixmap);

        if (image == nullptr)
            return {};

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

        XDestroyImage (image);
        return result;
    }

    void XScreen::moveTo (juce::Point<int> position) const
    {
        if (!testExtension)
            return;

        XTestFakeMotionEvent (connection->display, -1, position.x, position.y, CurrentTime);
        XFlush (connection->display);
    }

    void XScreen::press() const
    {
        if (!testExtension)
            return;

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

    void XScreen::sync() const
    {
        if (isOpen())
            XSync (connection->display, 0);
    }
} // namespace aurelle_host
