// The keyboard after a user works the built bundle's editor with the mouse, in a host window under
// a real window manager: whatever was clicked, dragged or chosen from a menu, the window system's
// keyboard focus ends with the host's window and the next key reaches the host (a DAW's space bar
// starts its transport); only a text entry of the plug-in's keeps the keyboard, for as long as
// the user types into it.

#include "host/EditorDesign.h"
#include "host/HostedEditorFixture.h"
#include "host/HostedStateFixture.h"
#include "host/OtherProgramWindow.h"
#include "host/ScopedWindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
    using aurelle_host::atDesign;
    using aurelle_host::EditorHostWindow;
    using aurelle_host::pumpHostMessagesUntil;

    // Long enough for anything but a fault, on the slowest build on two busy cores.
    constexpr int deadline = 20000;

    unsigned long windowId (void* handle)
    {
        return (unsigned long) reinterpret_cast<juce::pointer_sized_uint> (handle);
    }

    class HostedKeyboard : public aurelle_host::HostedEditor
    {
    protected:
        void SetUp() override
        {
            HostedEditor::SetUp();
            ASSERT_TRUE (screen.hasTestExtension());
            ASSERT_TRUE (manager.isRunning()) << "openbox did not start on the display";

            window = std::make_unique<EditorHostWindow> (*plugin, juce::Point<int> (16, 16));
            host = windowId (window->getWindowHandle());
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.isFramed (host) && screen.isViewable (host); },
                                                deadline))
                << "the window manager did not take the host's window";
            waitForStableScreen (*window);
            area = window->getScreenArea();

            // The plug-in's own window, embedded in the host's: where the pointer input goes.
            pluginWindow = screen.getWindowAt (area.getCentre());
            ASSERT_NE (pluginWindow, 0u);
            ASSERT_NE (pluginWindow, host);
            ASSERT_TRUE (screen.isWithin (pluginWindow, host));
            screen.watchFocusOf (pluginWindow);

            window->takeKeyboard();
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return hostHasTheKeyboard(); },
                                                deadline))
                << "the host's window did not get the keyboard";
        }

        void TearDown() override
        {
            window.reset();
            HostedEditor::TearDown();
        }

        bool hostHasTheKeyboard() const
        {
            const auto focus = screen.getInputFocus();
            return screen.isWithin (focus, host) && !screen.isWithin (focus, pluginWindow);
        }

        bool pluginHasTheKeyboard() const
        {
            return screen.isWithin (screen.getInputFocus(), pluginWindow);
        }

        // JUCE 7.0.5's window takes the keyboard as it handles every button press, before the
        // editor sees the press: the press has been handled once that shows.
        void waitUntilThePressIsHandled (int focusInsBefore)
        {
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.getFocusInCount (pluginWindow) > focusInsBefore; },
                                                deadline))
                << "the plug-in's window never handled the press";
        }

        // The space bar and Return, as the user presses them next, with the pointer where it is:
        // both reach the host's window, and they are the first keys it receives since the keys
        // were last cleared, so that no key the user typed into the plug-in before (a menu's
        // arrows, Return or Escape, an entry's digits) reached the host. The space and Return
        // come after those keys, so once they have arrived any key meant for the plug-in that
        // went to the host has arrived too. Clears the keys for the next look.
        void expectTheKeysToReachTheHost()
        {
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return hostHasTheKeyboard(); },
                                                deadline))
                << "the keyboard stayed with window " << screen.getInputFocus() << " (the plug-in's is " << pluginWindow << ", the host's " << host << ")";

            screen.pressKey ("space");
            screen.pressKey ("Return");
            const auto& keys = window->getKeysReceived();
            const auto describe = [&]
            {
                juce::StringArray names;
                for (const auto& key : keys)
                    names.add (key.getTextDescription());
                return names.joinIntoString (", ");
            };
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return keys.size() >= 2 && keys.getLast().getKeyCode() == juce::KeyPress::returnKey; },
                                                deadline))
                << "the host received " << describe();
            EXPECT_EQ (keys.size(), 2) << "the host received " << describe() << " (only the space bar and Return were meant for it)";
            EXPECT_EQ (keys.getFirst().getKeyCode(), juce::KeyPress::spaceKey) << "the host received " << describe();
            window->clearKeysReceived();
        }

        juce::AudioProcessorParameter& parameter (const char* name)
        {
            auto* found = aurelle_host::findParameterByName (*plugin, name);
            EXPECT_NE (found, nullptr) << name;
            return found != nullptr ? *found : *plugin->getParameters()[0];
        }

        // The random amount as the plug-in's state keeps it.
        float randomAmount() const
        {
            juce::MemoryBlock hostState;
            plugin->getStateInformation (hostState);
            const auto state = aurelle_host::componentState (hostState);
            const std::string bytes (static_cast<const char*> (state.getData()), state.getSize());
            const std::string attribute = "randomAmount=\"";
            const auto from = bytes.find (attribute);
            return from == std::string::npos ? -1.0f : std::stof (bytes.substr (from + attribute.size()));
        }

        // The window a menu of the plug-in's opens in at a point of the screen, once it shows.
        unsigned long waitForMenuAt (juce::Point<int> position)
        {
            unsigned long menu = 0;
            pumpHostMessagesUntil ([&]
                                   {
                                       menu = screen.getWindowAt (position);
                                       return menu != 0 && !screen.isWithin (menu, host); },
                                   deadline);
            return screen.isWithin (menu, host) ? 0 : menu;
        }

        void doubleClickAtDesign (float x, float y)
        {
            screen.moveTo (atDesign (area, x, y));
            pumpHostMessagesUntil ([&]
                                   { return screen.getWindowAt (atDesign (area, x, y)) == pluginWindow; },
                                   deadline);
            // Back to back, so that the events' own times make them a double click however slowly
            // the plug-in gets round to them.
            screen.press();
            screen.release();
            screen.press();
            screen.release();
        }

        // Opens the random amount's entry as its user does, with a double click, and waits until
        // it has the keyboard. Under openbox on a slow build the second press, sent right behind
        // the first while the window manager holds the pointer for its click-to-focus, now and
        // then never reaches the plug-in's window: the window manager took both presses, the
        // plug-in saw one press and its release, and no grab was left on the pointer. The plug-in
        // then sees a single click and opens no entry. A user who sees no entry double-clicks
        // again, and so does the test once the plug-in has long handled one press and no other.
        bool openTheEntry()
        {
            constexpr int longAfterAPress = 5000;
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadline;
            auto focusIns = screen.getFocusInCount (pluginWindow);
            doubleClickAtDesign (665, 18);

            while (!pluginHasTheKeyboard() && juce::Time::getMillisecondCounter() < end)
            {
                pumpHostMessagesUntil ([&]
                                       { return pluginHasTheKeyboard(); },
                                       longAfterAPress);

                // Each press the plug-in's window handles gives it the keyboard for a moment.
                if (!pluginHasTheKeyboard() && screen.getFocusInCount (pluginWindow) == focusIns + 1)
                {
                    focusIns = screen.getFocusInCount (pluginWindow);
                    doubleClickAtDesign (665, 18);
                }
            }

            return pluginHasTheKeyboard();
        }

        aurelle_host::ScopedWindowManager manager{ screen };
        std::unique_ptr<EditorHostWindow> window;
        unsigned long host = 0, pluginWindow = 0;
        juce::Rectangle<int> area;
    };

    struct PointerCase
    {
        const char* name;
        std::function<void()> act;
    };

    TEST_F (HostedKeyboard, afterAClickADragOrAPresetStepTheHostHasTheKeyboardAndTheNextKeysReachIt)
    {
        auto& freeze = parameter ("Freeze");
        auto& size = parameter ("Size");
        const auto sizeKnob = [&]
        { return atDesign (area, 136, 159.5f); };

        const PointerCase cases[] = {
            { "a click on the Size knob", [&]
              { clickAtDesign (area, 136, 159.5f); } },
            { "a small drag of the Size knob", [&]
              {
                  const auto start = atDesign (area, 136, 159.5f);
                  const auto before = size.getValue();
                  screen.moveTo (start);
                  screen.press();
                  for (int step = 1; step <= 6; ++step)
                      screen.moveTo (start - juce::Point<int> (0, 3 * step));
                  screen.release();
                  EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                      { return size.getValue() > before; },
                                                      deadline));
              } },
            { "a click on Freeze", [&]
              {
                  const auto before = freeze.getValue();
                  clickAtDesign (area, 304, 260);
                  EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                      { return std::abs (freeze.getValue() - before) > 0.5f; },
                                                      deadline));
              } },
            { "a click on an empty part of the Space panel", [&]
              { clickAtDesign (area, 330, 200); } },
            { "a click on the preset bar's Next", [&]
              {
                  const auto before = plugin->getCurrentProgram();
                  clickAtDesign (area, 318, 18);
                  EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                      { return plugin->getCurrentProgram() != before; },
                                                      deadline));
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto focusIns = screen.getFocusInCount (pluginWindow);
            c.act();
            waitUntilThePressIsHandled (focusIns);

            // The keys are the host's, not a second press of what was clicked.
            const auto program = plugin->getCurrentProgram();
            const auto frozen = freeze.getValue();
            expectTheKeysToReachTheHost();
            EXPECT_EQ (plugin->getCurrentProgram(), program);
            EXPECT_EQ (freeze.getValue(), frozen);
        }

        screenshot (*window, "after-the-clicks");
    }

    // Some hosts take the keys in their own top-level window rather than in a window beside the
    // plug-in's (JUCE's own hosting keeps a small window of its own for them): the window system
    // then hands a key typed over the editor to the editor's window, which lets it through.
    TEST_F (HostedKeyboard, whenTheHostsOwnWindowHoldsTheKeyboardTheKeysTypedOverTheEditorReachIt)
    {
        const auto typeOverTheEditorWithTheHostWindowFocused = [&]
        {
            screen.setInputFocus (host);
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.getInputFocus() == host; },
                                                deadline));
            screen.moveTo (atDesign (area, 330, 200));
            expectTheKeysToReachTheHost();
        };

        typeOverTheEditorWithTheHostWindowFocused();

        // And so after a click, once the keyboard is back with the host (JUCE's hosting hands it
        // to its own small window when its window is given it, so the host window is asked again).
        const auto focusIns = screen.getFocusInCount (pluginWindow);
        clickAtDesign (area, 304, 260);
        waitUntilThePressIsHandled (focusIns);
        typeOverTheEditorWithTheHostWindowFocused();
    }

    struct MenuCase
    {
        const char* name;
        float x, y; // where the menu opens from, in design units
        float menuX, menuY; // a point that its menu covers
        bool byChoice; // closed by choosing the next item with the keys, else by Escape
    };

    TEST_F (HostedKeyboard, aMenuReadsItsKeysWhileOpenAndLeavesTheKeyboardWithTheHostOnceClosed)
    {
        auto& type = parameter ("Space");

        const MenuCase cases[] = {
            { "the type list closed by a choice", 135, 261, 135, 290, true },
            { "the type list closed by Escape", 135, 261, 135, 290, false },
            { "the preset menu closed by Escape", 292, 18, 292, 50, false },
            { "the Vary rate box closed by Escape", 480, 18, 480, 50, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto typeBefore = type.getValue();
            clickAtDesign (area, c.x, c.y);
            const auto menu = waitForMenuAt (atDesign (area, c.menuX, c.menuY));
            ASSERT_NE (menu, 0u) << "no menu opened";

            // Open, the plug-in has the keys the menu reads (its arrows, Return, Escape).
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return pluginHasTheKeyboard() || screen.isWithin (screen.getInputFocus(), menu); },
                                                deadline))
                << "the menu did not get the keyboard";

            screenshot (screen.getWindowArea (menu).getUnion (area), juce::String ("menu-") + (c.byChoice ? "choice" : "escape"));

            if (c.byChoice)
            {
                // The item below the current one (Hall, after Chamber), chosen with the keys
                // the open menu reads.
                screen.pressKey ("Down");
                screen.pressKey ("Return");
                EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                    { return type.getValue() != typeBefore; },
                                                    deadline));
                EXPECT_EQ (type.getCurrentValueAsText(), "Hall");
            }
            else
            {
                screen.pressKey ("Escape");
            }

            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return !screen.isViewable (menu); },
                                                deadline))
                << "the menu stayed open";
            // None of the keys the menu read reached the host; the next ones do.
            expectTheKeysToReachTheHost();

            if (!c.byChoice)
                EXPECT_EQ (type.getValue(), typeBefore);
        }
    }

    TEST_F (HostedKeyboard, theSaveDialogHasTheKeyboardWhileOpenAndGivesItBackAsItCloses)
    {
        // The save button right of Next; Escape cancels the dialog, saving nothing.
        clickAtDesign (area, 345, 18);
        unsigned long dialog = 0;
        ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                            {
                                                dialog = screen.findWindowTitled ("Save preset");
                                                return dialog != 0 && screen.isViewable (dialog) && screen.isWithin (screen.getInputFocus(), dialog); },
                                            deadline))
            << "the dialog did not get the keyboard";

        screen.pressKey ("Escape");
        ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                            { return screen.findWindowTitled ("Save preset") == 0; },
                                            deadline))
            << "the dialog stayed open";
        expectTheKeysToReachTheHost();
    }

    TEST_F (HostedKeyboard, theRandomAmountsEntryHasTheKeyboardUntilItEndsAndThenGivesItBack)
    {
        ASSERT_NEAR (randomAmount(), 0.3f, 1.0e-4f);

        // Return keeps what was typed; a click elsewhere keeps it too; Escape throws it away.
        struct EntryCase
        {
            const char* name;
            const char* typed;
            std::function<void()> end;
            float amountAfter;
        };

        const EntryCase cases[] = {
            { "ended by Return", "45", [&]
              { screen.pressKey ("Return"); },
              0.45f },
            { "ended by a click elsewhere", "6", [&]
              { clickAtDesign (area, 330, 200); },
              0.06f },
            { "ended by Escape", "9", [&]
              { screen.pressKey ("Escape"); },
              0.06f },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            ASSERT_TRUE (openTheEntry()) << "the entry did not take the keyboard";

            // What is typed goes into the entry, not to the host.
            screen.type (c.typed);
            c.end();
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return std::abs (randomAmount() - c.amountAfter) < 1.0e-4f && hostHasTheKeyboard(); },
                                                deadline))
                << "amount " << randomAmount() << ", keyboard with " << screen.getInputFocus();
            expectTheKeysToReachTheHost();
        }

        screenshot (*window, "after-the-entries");
    }

    // A user with another window beside the host's clicks it, crosses the editor to a knob and
    // clicks that. Another program's window never gets the keyboard back: the keys typed next are
    // the host's, as after a click anywhere else in the host's window. A window the host made
    // through a connection of its own is the host's, and gets it back as it had it.
    TEST_F (HostedKeyboard, aClickOnAKnobGivesTheKeyboardBackOnlyToAWindowOfTheHostsAndNeverToAnotherProgram)
    {
        using Maker = aurelle_host::OtherProgramWindow::Maker;

        struct OtherWindowCase
        {
            const char* name;
            Maker maker;
        };

        const OtherWindowCase cases[] = {
            { "another program's window", Maker::anotherProgram },
            { "a window of the host's own process, of another X connection", Maker::thisProcess },
        };

        const auto otherArea = juce::Rectangle<int> (area.getX() + 40, area.getBottom() + 80, 320, 160);
        const auto helpBar = juce::Rectangle<int> (area.getX(), atDesign (area, 0, 310).y, area.getWidth(), area.getBottom() - atDesign (area, 0, 310).y);
        const auto sizeKnob = atDesign (area, 136, 159.5f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            aurelle_host::OtherProgramWindow other (otherArea, c.maker);
            ASSERT_NE (other.getId(), 0u);
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.isFramed (other.getId()) && screen.isViewable (other.getId()) && screen.getWindowAt (otherArea.getCentre()) == other.getId(); },
                                                deadline))
                << "the window manager did not show the other window";

            screen.click (otherArea.getCentre());
            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.getInputFocus() == other.getId(); },
                                                deadline))
                << "the other window did not take the keyboard";

            // Up across the editor to the Size knob, in steps, as a hand moves the mouse; the help
            // bar naming the knob shows that the editor has handled the pointer over it.
            const auto idleHelp = waitForStableScreen ([&]
                                                       { return helpBar; });
            const auto start = otherArea.getCentre();

            for (int step = 1; step <= 12; ++step)
            {
                screen.moveTo (start + (sizeKnob - start) * step / 12);
                aurelle_host::pumpHostMessages (10);
            }

            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return aurelle_host::differingPixels (idleHelp, screen.grab (helpBar)) > 200; },
                                                deadline))
                << "the help bar never named the knob under the pointer";
            ASSERT_EQ (screen.getInputFocus(), other.getId()) << "the pointer crossing the editor took the keyboard from the other window";

            const auto focusIns = screen.getFocusInCount (pluginWindow);
            clickAtDesign (area, 136, 159.5f);
            waitUntilThePressIsHandled (focusIns);

            if (c.maker == Maker::anotherProgram)
            {
                expectTheKeysToReachTheHost();
                EXPECT_EQ (other.getKeysReceived(), 0) << "the other program received keys meant for the host";
                screenshot (screen.getWindowArea (other.getId()).getUnion (area), "other-program");
            }
            else
            {
                ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                    { return screen.getInputFocus() == other.getId(); },
                                                    deadline))
                    << "the keyboard went to window " << screen.getInputFocus() << ", not the host's window " << other.getId();
                window->clearKeysReceived();
                screen.pressKey ("space");
                screen.pressKey ("Return");
                EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                    { return other.getKeysReceived() >= 2; },
                                                    deadline))
                    << "the host's window received " << other.getKeysReceived() << " of the two keys";
                EXPECT_TRUE (window->getKeysReceived().isEmpty());
            }
        }
    }
} // namespace
