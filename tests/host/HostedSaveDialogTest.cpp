// The preset bar's save dialog of the built bundle, opened in a host by a click on the screen:
// typed at once, it takes the typed name and Return saves it as a user preset; and under a real
// window manager it stays in front of the editor's window when the host's main window is brought
// forward, as a click on it does.

#include "host/HostedEditorFixture.h"
#include "host/ScopedWindowManager.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::EditorHostWindow;
    using aurelle_host::pumpHostMessagesUntil;

    unsigned long windowId (void* handle)
    {
        return (unsigned long) reinterpret_cast<juce::pointer_sized_uint> (handle);
    }

    // A text editor in an alert window gets no focus outline from JUCE's V4 look; what shows that
    // the name holds the keys is its text selected with the full highlight (the look's copper at
    // 76 of 255 over the editor's raised grey). A selection without the focus is drawn at half
    // that, and before the focus arrives the name has no selection at all.
    const juce::Colour nameFieldBackground{ 0xff24252bu };
    const juce::Colour focusedSelection = nameFieldBackground.overlaidWith (juce::Colour (0xffc9783fu).withAlpha ((juce::uint8) 76));
    const juce::Colour dialogSurface{ 0xff17181cu };

    bool near (juce::Colour a, juce::Colour b)
    {
        const auto close = [] (juce::uint8 x, juce::uint8 y)
        { return std::abs ((int) x - (int) y) <= 4; };
        return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
    }

    // Whether a picture of the dialog's window shows the dialog itself (mostly its own surface,
    // not the editor beneath) with the name's text selected as a focused field shows it.
    bool showsTheNameFocusedAndSelected (const juce::Image& dialog)
    {
        if (!dialog.isValid())
            return false;

        const juce::Image::BitmapData pixels (dialog, juce::Image::BitmapData::readOnly);
        int surface = 0, selected = 0;
        for (int y = 0; y < dialog.getHeight(); ++y)
            for (int x = 0; x < dialog.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                surface += near (colour, dialogSurface) ? 1 : 0;
                selected += near (colour, focusedSelection) ? 1 : 0;
            }

        // "Init" selected is about 90 such pixels at the design's size.
        return surface > dialog.getWidth() * dialog.getHeight() / 4 && selected >= 40;
    }

    class HostedSaveDialog : public aurelle_host::HostedEditor
    {
    protected:
        // Where a preset of the category "User" goes, under the temporary home's Documents.
        juce::File userPresetFolder() const
        {
            return home.getFolder().getChildFile ("Documents/Velbrook Tones/Presets/Canyon Bloom");
        }

        // Clicks the preset bar's save button (right of Next) and returns the dialog's window once
        // the window system shows it and has given it the keyboard, and the dialog shows its name
        // holding the keys: the X focus in the dialog's window comes first, the plug-in's own
        // focus on the name a moment later, and a user types once the screen shows the latter.
        unsigned long openSaveDialog (const EditorHostWindow& window)
        {
            clickAtDesign (window.getScreenArea(), 345, 18);

            unsigned long dialog = 0;
            if (!pumpHostMessagesUntil ([&]
                                        {
                                            dialog = screen.findWindowTitled ("Save preset");
                                            return dialog != 0 && screen.isViewable (dialog)
                                                   && screen.isWithin (screen.getInputFocus(), dialog); },
                                        10000))
                return 0;

            if (!waitUntilTheNameHoldsTheKeys (dialog))
            {
                ADD_FAILURE() << "the save dialog never showed its name focused and selected";
                return 0;
            }

            return dialog;
        }

        bool waitUntilTheNameHoldsTheKeys (unsigned long dialog)
        {
            const auto shown = pumpHostMessagesUntil ([&]
                                                      { return showsTheNameFocusedAndSelected (screen.grab (screen.getWindowArea (dialog))); },
                                                      10000);
            if (!shown)
                screenshot (screen.getWindowArea (dialog), "name-without-focus");
            return shown;
        }

        // Types a name and Return into whatever has the keyboard, as a user does who does not
        // click first, and expects a preset of that name and the dialog gone.
        void expectTypingSaves (const juce::String& name)
        {
            screen.type (name);
            screen.pressKey ("Return");

            const auto saved = userPresetFolder().getChildFile (name + ".vtpreset");
            EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                { return saved.existsAsFile(); },
                                                10000))
                << "nothing saved as " << saved.getFullPathName();
            EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.findWindowTitled ("Save preset") == 0; },
                                                10000));
            EXPECT_FALSE (userPresetFolder().getChildFile ("Init.vtpreset").exists());
            EXPECT_TRUE (saved.loadFileAsString().contains ("<PARAMS"));
        }

        // Opens the editor under a window manager once the manager has framed its window: until
        // then the window may still move, and a click meant for it may find nothing there.
        std::unique_ptr<EditorHostWindow> openFramedEditor()
        {
            auto window = std::make_unique<EditorHostWindow> (*plugin, juce::Point<int> (16, 16));
            waitUntilFramed (window->getWindowHandle());
            waitForStableScreen (*window);
            return window;
        }

        void waitUntilFramed (void* handle)
        {
            const auto id = windowId (handle);
            EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                                { return screen.isFramed (id) && screen.isViewable (id); },
                                                10000))
                << "the window manager did not take the window";
        }

        aurelle_test::ScopedTemporaryHome home;
    };

    TEST_F (HostedSaveDialog, typingAtOnceReplacesTheNameAndReturnSavesThePreset)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const auto window = openEditor (*plugin);
        const auto editorArea = window->getScreenArea();
        const auto editorAlone = screen.grab (editorArea);
        const auto dialog = openSaveDialog (*window);
        ASSERT_NE (dialog, 0u) << "no save dialog with the keyboard focus on the screen";

        // The dialog shows once most of its area no longer shows the editor beneath it.
        const auto area = screen.getWindowArea (dialog);
        const auto beneath = editorAlone.getClippedImage (area.getIntersection (editorArea) - editorArea.getPosition());
        EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                            { return aurelle_host::differingPixels (screen.grab (area), beneath) > area.getWidth() * area.getHeight() / 2; },
                                            10000))
            << "the dialog's window shows the editor beneath it";
        screenshot (area, "opened");

        // The window system keeps it in front of the window that holds the editor.
        EXPECT_EQ (screen.getTransientFor (dialog), windowId (window->getWindowHandle()));

        expectTypingSaves ("hall two");
    }

    // A window manager focuses a new window when it maps it, and in whatever order with the
    // plug-in's own first focus: every time, the dialog opens whole over the editor and the name
    // is what the keys reach.
    TEST_F (HostedSaveDialog, underAWindowManagerTypingAtOnceSavesEveryTime)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const aurelle_host::ScopedWindowManager manager (screen);
        ASSERT_TRUE (manager.isRunning()) << "openbox did not start on the display";
        const auto window = openFramedEditor();

        // Eight rounds: where the name did not get the keys, that happened in about a third of them.
        for (const auto* name : { "room one", "room two", "room three", "room four", "room five", "room six", "room seven", "room eight" })
        {
            SCOPED_TRACE (name);
            // Back at "Init", so that the save button is where the design has it (the preset
            // bar centres itself on the name it shows). The host's program list is where a host
            // goes back; it reaches the plug-in only when the program changes.
            for (const auto program : { 1, 0 })
            {
                plugin->setCurrentProgram (program);
                ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                    { return plugin->getProgramName (plugin->getCurrentProgram()) == plugin->getProgramName (program); },
                                                    10000));
            }
            waitForStableScreen (*window);

            const auto dialog = openSaveDialog (*window);
            ASSERT_NE (dialog, 0u) << "no save dialog with the keyboard focus on the screen";
            const auto dialogArea = screen.getWindowArea (dialog);
            EXPECT_TRUE (window->getScreenArea().contains (dialogArea.getCentre()))
                << "the dialog opened at " << dialogArea.toString() << ", not over the editor at "
                << window->getScreenArea().toString();
            expectTypingSaves (name);
        }
    }

    // The host's main window, which its plug-in windows belong to.
    struct MainWindow final : juce::Component
    {
        MainWindow()
        {
            setOpaque (true);
            setBounds (0, 0, 1200, 700); // behind the editor's window, as a DAW's main window is
            addToDesktop (0);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3c5a78)); }
    };

    TEST_F (HostedSaveDialog, staysInFrontOfTheEditorsWindowWhenTheHostsMainWindowComesForward)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const aurelle_host::ScopedWindowManager manager (screen);
        ASSERT_TRUE (manager.isRunning()) << "openbox did not start on the display";

        const MainWindow main;
        waitUntilFramed (main.getWindowHandle());
        const auto window = openFramedEditor();
        const auto mainWindow = windowId (main.getWindowHandle());
        const auto editorWindow = windowId (window->getWindowHandle());
        // As DAWs do with their plug-in windows, so that they stay above the main window.
        screen.setTransientFor (editorWindow, mainWindow);

        const auto dialog = openSaveDialog (*window);
        ASSERT_NE (dialog, 0u) << "no save dialog with the keyboard focus on the screen";
        EXPECT_GT (screen.getStackingPosition (dialog), screen.getStackingPosition (editorWindow));

        // A click on the host's main window brings it and what belongs to it forward. Asked again
        // every half second, as a user clicks again: a window manager still busy with the dialog's
        // focus may let a request pass.
        juce::uint32 nextRequest = 0;
        ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                            {
                                                if (screen.getActiveWindow() == mainWindow)
                                                    return true;
                                                if (juce::Time::getMillisecondCounter() >= nextRequest)
                                                {
                                                    screen.activate (mainWindow);
                                                    nextRequest = juce::Time::getMillisecondCounter() + 500;
                                                }
                                                return false; },
                                            5000));
        screen.sync();
        aurelle_host::pumpHostMessages (200);

        EXPECT_GT (screen.getStackingPosition (editorWindow), screen.getStackingPosition (mainWindow));
        EXPECT_GT (screen.getStackingPosition (dialog), screen.getStackingPosition (editorWindow))
            << "the dialog went behind the editor's window";
        screenshot (screen.getScreenBounds().withSize (1200, 700), "main-window-forward");

        // Closed with Escape once it has the keyboard back.
        screen.activate (dialog);
        ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                            { return screen.isWithin (screen.getInputFocus(), dialog); },
                                            10000));
        ASSERT_TRUE (waitUntilTheNameHoldsTheKeys (dialog));
        screen.pressKey ("Escape");
        EXPECT_TRUE (pumpHostMessagesUntil ([&]
                                            { return screen.findWindowTitled ("Save preset") == 0; },
                                            10000));
    }
} // namespace
