// The editor's keeping of the keyboard for the host, in a host window with the editor embedded in
// it as a window of its own: on Windows, where JUCE moves the focus into the plug-in's window when
// a clicked control takes it (the Linux side, where JUCE's window takes it on every press, is
// tried in a real host on the X screen), and on both, an open entry keeping the keys it is given.

#include "editors/HostKeyboard.h"
#include "platform/KeyboardFocus.h"
#include "tests/support/HostWindowWithPluginWindow.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace
{
    // A host's window with the plug-in's window embedded in it and the editor inside that, as
    // JUCE's wrapper puts it in a host.
    struct EditorInHost : aurelle_test::HostWindowWithPluginWindow
    {
        EditorInHost() :
            HostWindowWithPluginWindow ({ 40, 40, 320, 200 })
        {
            pluginWindow.addAndMakeVisible (editor);
            editor.setBounds (pluginWindow.getLocalBounds());
        }

        juce::Component editor;
    };

#if JUCE_WINDOWS
    // With a button in the editor that takes the keyboard focus on a click, as JUCE's buttons do
    // unless told otherwise.
    struct HostWithEmbeddedEditor : EditorInHost
    {
        HostWithEmbeddedEditor()
        {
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

    // A window of the host's that is not the one the editor is embedded in (a host reading its
    // keys in a window of its own), made the plain way, not by JUCE.
    struct HostKeysWindow
    {
        HostKeysWindow() :
            handle (CreateWindowExW (0, L"STATIC", L"host keys", WS_POPUP | WS_VISIBLE, 400, 40, 120, 60, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr))
        {
        }

        ~HostKeysWindow()
        {
            if (handle != nullptr)
                DestroyWindow (handle);
        }

        HWND handle;
    };

    TEST (HostKeyboard, aClickGivesTheKeyboardBackToTheHostsWindowSeenWithItThoughTheThreadHadNoneSince)
    {
        AURELLE_REQUIRE_DISPLAY();
        HostWithEmbeddedEditor shown;
        HostKeysWindow hostKeys;
        ASSERT_NE (hostKeys.handle, nullptr);
        ambient::HostKeyboard keyboard (shown.editor);
        platform::KeyboardFocus focus;
        auto* const editorWindow = static_cast<HWND> (shown.editor.getWindowHandle());
        const auto at = MAKELPARAM (20, 20);

        // The host's keys window has the keyboard as the pointer comes in.
        SetForegroundWindow (hostKeys.handle);
        SetFocus (hostKeys.handle);
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return GetFocus() == hostKeys.handle; },
                                                      10000));
        SendMessageW (editorWindow, WM_MOUSEMOVE, 0, at);
        aurelle_test::pumpMessagesFor (20);

        // Then no window of the thread has it (another program's has), and the pointer leaves
        // and comes back before the click.
        SetFocus (nullptr);
        ASSERT_EQ (GetFocus(), nullptr);
        SendMessageW (editorWindow, WM_MOUSELEAVE, 0, 0);
        aurelle_test::pumpMessagesFor (20);
        shown.clickTheButton();

        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return focus.getFocusedWindow() == hostKeys.handle; },
                                                      10000))
            << "the keyboard went to " << focus.getFocusedWindow() << ", not the host's keys window " << hostKeys.handle << " (the editor's parent is " << shown.host.getWindowHandle() << ")";
    }
#endif

    // With an editor that takes the keyboard focus itself, as the plug-in's does, and an amount a
    // double-click lets the user type.
    struct HostWithEntry : EditorInHost
    {
        HostWithEntry()
        {
            editor.setWantsKeyboardFocus (true);
            editor.addAndMakeVisible (amount);
            amount.setBounds (10, 10, 100, 24);
            amount.setEditable (false, true);
            amount.setText ("30 %", juce::dontSendNotification);
        }

        juce::Label amount;
    };

    TEST (HostKeyboard, anOpenEntryKeepsTheKeysWhenItsWindowHandsTheFocusBackToTheEditor)
    {
        AURELLE_REQUIRE_DISPLAY();
        HostWithEntry shown;
        ambient::HostKeyboard keyboard (shown.editor);
        auto* const peer = shown.pluginWindow.getPeer();
        ASSERT_NE (peer, nullptr);

        // The editor had JUCE's focus when its window last lost the keyboard (a click on an empty
        // part of it, the keyboard given back to the host), and then the user opens the entry.
        shown.editor.grabKeyboardFocus();
        ASSERT_TRUE (shown.editor.hasKeyboardFocus (false)) << "the editor's window did not take the keyboard";
        peer->handleFocusLoss();
        shown.amount.showEditor();
        auto* const entry = shown.amount.getCurrentTextEditor();
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry->hasKeyboardFocus (false));

        // The window's focus-in arrives only now, as it can from a host or after an earlier press:
        // JUCE hands its focus back to the editor, away from the open entry.
        peer->handleFocusGain();
        ASSERT_FALSE (entry->hasKeyboardFocus (false)) << "JUCE left the focus with the entry by itself";

        // Once that is handled the entry has the keys again: what is typed goes into it and Return
        // keeps it.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return entry->hasKeyboardFocus (false); },
                                                      10000))
            << "the keys typed next go to the editor";
        peer->handleKeyPress (juce::KeyPress ('4', {}, '4'));
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return shown.amount.getText() == "4" && shown.amount.getCurrentTextEditor() == nullptr; },
                                                      10000))
            << "the amount reads \"" << shown.amount.getText() << "\"";
    }

    // A control the editor's window hands JUCE's focus to as it gets the keyboard (the first that
    // takes the focus, when none had it) rings itself; once the keyboard is the host's again, no
    // control may keep JUCE's focus and its ring, as if the plug-in still had the keys.
    TEST (HostKeyboard, aControlHoldsNoFocusOnceTheKeyboardIsBackWithTheHost)
    {
        AURELLE_REQUIRE_DISPLAY();
        EditorInHost shown;
        juce::ComboBox type;
        type.addItem ("Chamber", 1);
        shown.editor.addAndMakeVisible (type);
        type.setBounds (10, 10, 120, 24);
        ambient::HostKeyboard keyboard (shown.editor);
        platform::KeyboardFocus focus;
        auto* const peer = shown.pluginWindow.getPeer();
        ASSERT_NE (peer, nullptr);

        // The window's focus-in, handled after the keyboard has gone back to the host.
        peer->handleFocusGain();
        ASSERT_TRUE (type.hasKeyboardFocus (true)) << "JUCE gave its focus to no control";

        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return !type.hasKeyboardFocus (true) && !focus.isWithin (focus.getFocusedWindow(), shown.pluginWindow.getWindowHandle()); },
                                                      10000))
            << "the box keeps JUCE's focus while the keyboard is with window " << focus.getFocusedWindow();
    }
} // namespace
