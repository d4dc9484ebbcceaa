#include "platform/WindowStacking.h"
#include "tests/support/HostWindowWithPluginWindow.h"
#include "tests/ui/RenderHarness.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace
{
    // Which window the window system keeps the given one in front of: its owner on Windows, the
    // window named by its WM_TRANSIENT_FOR on X11 (read through a connection of the test's own,
    // with libX11 loaded at run time as JUCE does).
    juce::pointer_sized_uint keptInFrontOf (void* window)
    {
#if JUCE_WINDOWS
        return reinterpret_cast<juce::pointer_sized_uint> (GetWindow (static_cast<HWND> (window), GW_OWNER));
#else
        using OpenDisplay = void* (*) (const char*);
        using GetTransientForHint = int (*) (void*, unsigned long, unsigned long*);
        using CloseDisplay = int (*) (void*);

        void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return 0;

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto getTransientFor = reinterpret_cast<GetTransientForHint> (dlsym (library, "XGetTransientForHint"));
        const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
        unsigned long owner = 0;

        if (openDisplay != nullptr && getTransientFor != nullptr && closeDisplay != nullptr)
            if (void* display = openDisplay (nullptr))
            {
                if (getTransientFor (display, reinterpret_cast<juce::pointer_sized_uint> (window), &owner) == 0)
                    owner = 0;
                closeDisplay (display);
            }

        dlclose (library);
        return owner;
#endif
    }

    // A host's window with a plug-in's editor embedded in it as a window of its own, the way a
    // host embeds a plug-in's view, and a component inside that editor.
    struct HostWindowWithEmbeddedEditor : aurelle_test::HostWindowWithPluginWindow
    {
        HostWindowWithEmbeddedEditor() :
            HostWindowWithPluginWindow ({ 40, 40, 320, 200 })
        {
            pluginWindow.addAndMakeVisible (bar);
            bar.setBounds (10, 10, 100, 20);
        }

        juce::Component bar;
    };

    TEST (WindowStacking, aDialogStaysInFrontOfTheHostWindowThatHoldsTheEditor)
    {
        AURELLE_REQUIRE_DISPLAY();
        HostWindowWithEmbeddedEditor shown;
        juce::Component dialog;
        dialog.setBounds (80, 80, 200, 120);
        dialog.addToDesktop (0);

        ASSERT_EQ (keptInFrontOf (dialog.getWindowHandle()), 0u);
        platform::keepInFrontOf (dialog, shown.bar);
        EXPECT_EQ (keptInFrontOf (dialog.getWindowHandle()), reinterpret_cast<juce::pointer_sized_uint> (shown.host.getWindowHandle()));
    }

    TEST (WindowStacking, withoutANativeWindowNothingChanges)
    {
        AURELLE_REQUIRE_DISPLAY();
        HostWindowWithEmbeddedEditor shown;
        juce::Component notShown, dialog;
        dialog.addToDesktop (0);

        platform::keepInFrontOf (dialog, notShown);
        EXPECT_EQ (keptInFrontOf (dialog.getWindowHandle()), 0u);
        platform::keepInFrontOf (notShown, shown.bar); // no window to keep in front: no effect, no failure
    }
} // namespace
