// The editor's keeping of the keyboard for the host, in a host window with the editor embedded in
// it as a window of its own: on Windows, where JUCE moves the focus into the plug-in's window when
// a clicked control takes it (the Linux side, where JUCE's window takes it on every press, is
// tried in a real host on the X screen).

#include "editors/HostKeyboard.h"
#include "platform/KeyboardFocus.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace
{
#if JUCE_WINDOWS
    // A host's window holding an editor's window, with a button in the editor that takes the
    // keyboard focus on a click, as JUCE's buttons do unless told otherwise.
    struct HostWithEmbeddedEditor
    {
        HostWithEmbeddedEditor()
        {
            host.setBounds (40, 40, 320, 200);
            host.addToDesktop (0);
            host.setVisible (true);

            editor.setBounds (0, 0, 320, 200);
            editor.addToDesktop (0, host.getWindowHandle());
            editor.setVisible (true);
            editor.addAndMakeVisible (button);
            button.setBounds (10, 10, 100, 30);
            button.onClick = [this]
            { ++clicks; };
        }

        // The user's mouse over the button and a click on it, as the window system delivers them.
        void clickTheButton()
        {
            auto* const window = static_cast<HWND> (editor.getWindowHandle());
            const auto at = MAKELPARAM (20, 20);
            const auto clicksBefore = clicks;
            SendMessageW (window, WM_MOUSEMOVE, 0, at);
            aurelle_test::pumpMessagesFor (20);
            SendMessageW (window, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW (window, WM_LBUTTONUP, 0, at);
            EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                          { return clicks > clicksBefore; },
                                                          10000));
        }

        juce::Component host, editor;
        juce::TextButton button{ "Freeze" };
        int clicks = 0;
    };

    TEST (HostKeyboard, aClickOnAControlThatTakesTheFocusLeavesTheKeyboardWithTheHostsWindow)
    {
        AURELLE_REQUIRE_DISPLAY();
        HostWithEmbeddedEditor shown;
        platform::KeyboardFocus focus;
        auto* const hostWindow = shown.host.getWindowHandle();
        auto* const editorWindow = shown.editor.getWindowHandle();

        const auto giveTheHostTheKeyboard = [&]
        {
            SetForegroundWindow (static_cast<HWND> (hostWindow));
            focus.giveTo (hostWindow);
            return aurelle_test::pumpMessagesUntil ([&]
                                                    { return focus.getFocusedWindow() == hostWindow; },
                                                    10000);
        };

        // Without the editor keeping it, the button's click takes the keyboard into its window.
        ASSERT_TRUE (giveTheHostTheKeyboard());
        shown.clickTheButton();
        ASSERT_TRUE (focus.isWithin (focus.getFocusedWindow(), editorWindow)) << "JUCE kept the keyboard where it was by itself";

        // With it, the keyboard is back with the host's window once the click is handled.
        ambient::HostKeyboard keyboard (shown.editor);
        shown.button.giveAwayKeyboardFocus();
        ASSERT_TRUE (giveTheHostTheKeyboard());
        shown.clickTheButton();
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return focus.getFocusedWindow() == hostWindow; },
                                                      10000));
    }
#endif
} // namespace
