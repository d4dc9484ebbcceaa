/*
 * Drives the reverb product's preset bar against real preset files. It covers stepping through
 * factory programs and user presets, the menu model and menu results, undo, folder opening through
 * an overridable opener, header and layout geometry, and the save dialog and error alerts. Each
 * fixture test gets its own temporary HOME, processor and bar, and writes user presets from the
 * processor's preset tree with a distinct "size" value. Tests that open windows need a display and
 * use a derived fixture. A final test checks that answers from the menu or the dialog change
 * nothing once the bar has been destroyed. On Windows these tests run only when
 * AURELLE_WINE_SANDBOX is "1", because the Documents folder does not follow HOME there.
 */
#include "editors/PresetBar.h"
#include "platform/FolderOpener.h"
#include "processor/StateTestSupport.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/RenderHarness.h"
#include "ui/ScopedDefaultLookAndFeel.h"

#include <gtest/gtest.h>

#include <vector>

#include <functional>
#include <memory>
#include <optional>

namespace
{
    using namespace aurelle_test;

    // A real product processor in a temporary HOME, with user presets written as real files.
    // Each preset carries its own "size", so the loaded entry can be told from its name twins.
    class PresetBarTest : public ::testing::Test
    {
    protected:
        // On Windows the test is skipped outside the sandbox, and inside it the preset folder is
        // emptied. On every platform, messages are pumped so that anything queued while the
        // fixture was built is delivered before the test starts.
        void SetUp() override
        {
#if JUCE_WINDOWS
            // The Documents folder comes from the shell, which a temporary HOME does not move:
            // only the test Wine prefix (scripts/wine-run.sh) has a scratch one.
            if (juce::SystemStats::getEnvironmentVariable ("AURELLE_WINE_SANDBOX", {}) != "1")
                GTEST_SKIP() << "only inside the test Wine prefix";

            // There the Documents folder persists between tests, so any presets an earlier test
            // left are removed first.
            folder().deleteRecursively();
#endif
            pumpMessages();
        }

        // Removes the tree two levels above the preset folder, so no preset files reach later
        // tests in the sandbox.
        void TearDown() override
        {
#if JUCE_WINDOWS
            if (juce::SystemStats::getEnvironmentVariable ("AURELLE_WINE_SANDBOX", {}) == "1")
                folder().getParentDirectory().getParentDirectory().deleteRecursively();
#endif
        }

        juce::File folder() const { return ambient::BaseProcessor::getUserPresetFolder(); }

        // Writes a preset at a path under the user folder; a subfolder becomes the preset's
        // category, and a file at the top level goes into "User". An ASSERT here returns only from
        // this helper, not from the test.
        void writePreset (const juce::String& relativePath, float size)
        {
            const auto file = folder().getChildFile (relativePath);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());

            // Starts from the current state and changes only the "size" entry, so each file
            // differs from presets with the same name.
            auto tree = processor.createPresetTree();
            for (auto child : tree)
                if (child.getProperty ("id").toString() == "size")
                    child.setProperty ("value", size, nullptr);

            ASSERT_TRUE (file.replaceWithText (ambient::UserPresetStore::toFileText (tree)));
        }

        // Reads "size" in the parameter's real units, the same units that writePreset stores.
        float size() { return realValue (*processor.getValueTreeState().getParameter ("size")); }

        // Declared before the processor and the bar, so the temporary HOME exists before they are
        // built and outlives them.
        ScopedTemporaryHome home;
        canyon_bloom::CanyonBloomProcessor processor;
        ambient::PresetBar bar{ processor };
    };

    TEST_F (PresetBarTest, previousFromInitLoadsTheLastEntry)
    {
        // From Init, one step back wraps to the last factory program, index 8.
        bar.step (-1);
        EXPECT_EQ (processor.getCurrentPresetName(), "Tape Drone Hold");
        EXPECT_EQ (processor.getCurrentProgram(), 8);

        writePreset ("Pads/Warm.vtpreset", 11.0f);
        writePreset ("Zed.vtpreset", 13.0f);
        // Back at program 0, a step back now lands on the last user preset: "Zed", at the top
        // level, is in "User", which sorts after "Pads".
        processor.setCurrentProgram (0);
        bar.step (-1);
        EXPECT_EQ (processor.getCurrentPresetName(), "Zed"); // category "User" sorts after "Pads"
        EXPECT_FLOAT_EQ (size(), 13.0f);
    }

    // The glyph a user reads is the step a click takes: the upward chevron goes back, the
    // downward one forward.
    TEST_F (PresetBarTest, previousAndNextShowTheChevronOfTheirStep)
    {
        EXPECT_EQ (bar.getPreviousButton().getIcon(), vt::IconButton::chevronUp);
        EXPECT_EQ (bar.getNextButton().getIcon(), vt::IconButton::chevronDown);
        EXPECT_EQ (bar.getSaveButton().getIcon(), vt::IconButton::save);

        bar.getPreviousButton().triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([this]
                                        { return processor.getCurrentPresetName() == "Tape Drone Hold"; },
                                        10000));
        bar.getNextButton().triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([this]
                                        { return processor.getCurrentPresetName() == "Init"; },
                                        10000));
    }

    // Next walks every entry once and comes back to "Init", Previous the same way backwards,
    // even through a user preset named like a program and one name in two adjacent categories.
    TEST_F (PresetBarTest, nextAndPreviousVisitEveryEntryThroughRepeatedNames)
    {
        writePreset ("Alpha/Pad.vtpreset", 11.0f);
        writePreset ("Beta/Pad.vtpreset", 13.0f);
        writePreset ("Velvet Hall.vtpreset", 17.0f);
        writePreset ("Zen.vtpreset", 19.0f);

        const auto list = bar.buildPresetList();
        // Nine factory programs plus four user presets make 13 entries, with "Init" first.
        ASSERT_EQ (list.size(), 13u);

        for (const auto delta : { 1, -1 })
        {
            SCOPED_TRACE (delta);
            processor.setCurrentProgram (0);
            int expected = 0;

            for (int i = 0; i < 13; ++i)
            {
                bar.step (delta);
                // Adding 13 before the modulo keeps the index non-negative for delta -1: from 0 it
                // gives (0 - 1 + 13) % 13 = 12, the last entry.
                expected = (expected + delta + 13) % 13;
                const auto& entry = list[static_cast<size_t> (expected)];
                ASSERT_EQ (processor.getCurrentPresetName(), entry.name) << i;

                // A factory entry is checked by its program index, a user entry by the size stored
                // in its file; that tells the two "Pad" presets apart, and "Velvet Hall" apart
                // from the program of that name.
                if (entry.isProgram())
                    EXPECT_EQ (processor.getCurrentProgram(), entry.programIndex);
                else
                    EXPECT_FLOAT_EQ (size(), ambient::UserPresetStore::readPresetFile (entry.file)
                                                 .getChildWithProperty ("id", "size")
                                                 .getProperty ("value"));
            }

            // Thirteen steps in either direction come back to the start.
            EXPECT_EQ (processor.getCurrentPresetName(), "Init");
        }
    }

    TEST_F (PresetBarTest, eachLoadIsOneUndoStepAndTheNameFollows)
    {
        writePreset ("Warm.vtpreset", 11.0f);
        const auto before = processor.getHistorySize();

        // Menu result ids are one above the list index, so result 10 picks entry 9, the first one
        // after the nine factory programs.
        bar.handleMenuResult (10, bar.buildPresetList()); // entry 9: the user preset
        EXPECT_EQ (processor.getCurrentPresetName(), "Warm");
        EXPECT_GT (processor.getHistorySize(), before);

        // The name button picks up the new name only after messages are pumped.
        pumpMessages();
        EXPECT_EQ (bar.getNameButton().getButtonText(), "Warm");

        // One undo undoes the whole load, so size returns to 40, its value before the preset was
        // loaded.
        processor.undo();
        EXPECT_FLOAT_EQ (size(), 40.0f);
    }

    TEST_F (PresetBarTest, menuModelTicksTheProgramAndTheUserPresetOfTheCurrentName)
    {
        writePreset ("Velvet Hall.vtpreset", 17.0f);
        writePreset ("Factory/Deep.vtpreset", 19.0f);
        processor.setCurrentProgram (4);

        const auto model = bar.buildMenuModel();

        // Nine factory items, with the current program 4 ticked.
        ASSERT_EQ (model.factory.size(), 9u);
        EXPECT_TRUE (model.factory[4].ticked);
        EXPECT_EQ (model.factory[4].text, "Velvet Hall");
        // "Factory" here is a user folder, not the factory list; it sorts before "User".
        ASSERT_EQ (model.categories.size(), 2u);
        EXPECT_EQ (model.categories[0].name, "Factory"); // a user category, under the "User" header
        EXPECT_EQ (model.categories[1].name, "User");
        // "Velvet Hall" is entry 10 (nine programs, then Factory/Deep), so its id is 11; it is
        // ticked because its name equals the current program's name.
        EXPECT_EQ (model.categories[1].items.front().id, 11);
        EXPECT_TRUE (model.categories[1].items.front().ticked);
    }

    TEST_F (PresetBarTest, menuResultsOutsideTheListChangeNothing)
    {
        const auto list = bar.buildPresetList();
        const auto history = processor.getHistorySize();

        // With no user presets, none of these results names an entry or an action, so nothing may
        // load and no history step may be added.
        for (const auto result : { 0, -1, 10, 9999, 10002 })
            bar.handleMenuResult (result, list);

        EXPECT_EQ (processor.getCurrentPresetName(), "Init");
        EXPECT_EQ (processor.getHistorySize(), history);
    }

    TEST_F (PresetBarTest, openPresetFolderCreatesItAndHandsItToTheOpenerAsOneArgument)
    {
        juce::Array<juce::File> opened;
        // While opener is in scope, folder openings go to this lambda, which records them instead
        // of launching a program.
        const platform::ScopedFolderOpenerOverride opener ([&] (const juce::File& f)
                                                           {
            opened.add (f);
            return juce::Result::ok(); });

        // A fresh HOME has no preset folder, so the menu action has to create it before handing it
        // over.
        ASSERT_FALSE (folder().exists());
        bar.handleMenuResult (ambient::PresetMenuModel::openFolderId, bar.buildPresetList());

        EXPECT_TRUE (folder().isDirectory());
        ASSERT_EQ (opened.size(), 1);
        EXPECT_EQ (opened[0], folder());
        // A successful opening raises no alert.
        EXPECT_EQ (bar.getErrorAlert(), nullptr);
    }

    TEST_F (PresetBarTest, headerArrangementIsRightAlignedAndIgnoresTheNameLength)
    {
        bar.setSize (300, 22);
        // Laid out right to left from 300: save is 22 wide at 278, then a 22 / 3 = 7 gap, next is
        // 14 wide at 257 and previous at 243, then a 22 / 4 = 5 gap, and the name fills 0 to 238.
        EXPECT_EQ (bar.getSaveButton().getBounds(), juce::Rectangle<int> (278, 0, 22, 22));
        EXPECT_EQ (bar.getNextButton().getBounds(), juce::Rectangle<int> (257, 0, 14, 22)); // gap 22 / 3 = 7
        EXPECT_EQ (bar.getPreviousButton().getBounds(), juce::Rectangle<int> (243, 0, 14, 22));
        EXPECT_EQ (bar.getNameButton().getBounds(), juce::Rectangle<int> (0, 0, 238, 22)); // gap 22 / 4 = 5

        // Loading a longer name moves nothing in this arrangement.
        processor.setCurrentProgram (8);
        pumpMessages();
        EXPECT_EQ (bar.getNameButton().getBounds(), juce::Rectangle<int> (0, 0, 238, 22));

        // At 30 wide save shifts left to 8, and the name button is left with zero width.
        bar.setSize (30, 22); // every piece takes what is left, down to nothing
        EXPECT_EQ (bar.getSaveButton().getBounds(), juce::Rectangle<int> (8, 0, 22, 22));
        EXPECT_EQ (bar.getNameButton().getWidth(), 0);
    }

    TEST_F (PresetBarTest, layoutArrangementCentresAGroupThatWidensWithTheName)
    {
        // Switches the bar to the centred arrangement, where the name button is as wide as its
        // text.
        bar.useLayout();
        bar.setSize (400, 22);

        const auto expectGroup = [this] (const juce::String& name)
        {
            SCOPED_TRACE (name);
            EXPECT_EQ (bar.getNameButton().getButtonText(), name);
            // The name width is the text width in the bar's name font plus 16, rounded; the group
            // adds three 22-wide buttons and a 5 gap, and is centred in 400 using integer
            // division.
            const auto nameWidth = juce::roundToInt (vt::getStringWidth (bar.getNameButton().getNameFont (22), name) + 16.0f);
            const auto group = nameWidth + 22 + 22 + 22 + 5;
            const auto start = (400 - group) / 2;

            EXPECT_EQ (bar.getPreviousButton().getBounds(), juce::Rectangle<int> (start, 0, 22, 22));
            EXPECT_EQ (bar.getNameButton().getBounds(), juce::Rectangle<int> (start + 22, 0, nameWidth, 22));
            EXPECT_EQ (bar.getNextButton().getBounds(), juce::Rectangle<int> (start + 22 + nameWidth, 0, 22, 22));
            EXPECT_EQ (bar.getSaveButton().getBounds(), juce::Rectangle<int> (start + group - 22, 0, 22, 22));
            // At a bar height of 22 the name font is 12.5 high.
            EXPECT_NEAR (bar.getNameButton().getNameFont (22).getHeight(), 12.5f, 1.0e-4f);
            return nameWidth;
        };

        const auto shortWidth = expectGroup ("Init");
        processor.setCurrentProgram (8);
        pumpMessages();
        EXPECT_GT (expectGroup ("Tape Drone Hold"), shortWidth);
    }

    //==============================================================================
    // The dialog and the alerts are windows of their own: these need the X server.
    class PresetBarDialogTest : public PresetBarTest
    {
    protected:
        // The display check comes before the base SetUp, so without a display nothing is built or
        // cleaned.
        void SetUp() override
        {
            AURELLE_REQUIRE_DISPLAY();
            PresetBarTest::SetUp();
        }

        // Opens the bar's save dialog and types the given name and category into its two text
        // editors.
        ambient::SaveDialog& openDialog (const juce::String& name, const juce::String& category)
        {
            bar.showSaveDialog();
            auto* dialog = bar.getSaveDialog();
            EXPECT_NE (dialog, nullptr);
            dialog->getTextEditor ("name")->setText (name);
            dialog->getTextEditor ("category")->setText (category);
            return *dialog;
        }

        // Whether the dialog went away after the click, as it does once it has taken the name.
        bool clickSave (const juce::String& name, const juce::String& category)
        {
            // Returns true only once the bar no longer holds a dialog within the wait, which
            // happens after it has taken the name.
            openDialog (name, category).triggerButtonClick ("Save");
            return pumpMessagesUntil ([this]
                                      { return bar.getSaveDialog() == nullptr; },
                                      10000);
        }
    };

    TEST_F (PresetBarDialogTest, dialogStartsWithTheCurrentNameAndUserInTheKitsFaces)
    {
        // The name field starts with program 2's name, "Wooden Study", and the category field with
        // "User".
        processor.setCurrentProgram (2);
        bar.showSaveDialog();
        auto* dialog = bar.getSaveDialog();
        ASSERT_NE (dialog, nullptr);

        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (dialog->getName(), "Save preset");
        EXPECT_EQ (dialog->getTextEditor ("name")->getText(), "Wooden Study");
        EXPECT_EQ (dialog->getTextEditor ("category")->getText(), "User");
        EXPECT_EQ (dialog->getTextEditor ("name")->getFont().getTypefacePtr(), vt::getUiTypeface());
        // The dialog shares the bar's popup look and feel, and its editors use the kit's typeface.
        EXPECT_EQ (&dialog->getLookAndFeel(), &bar.getPopupLookAndFeel());

        dialog->triggerButtonClick ("Cancel");
        EXPECT_TRUE (pumpMessagesUntil ([this]
                                        { return bar.getSaveDialog() == nullptr; },
                                        10000));
        EXPECT_EQ (bar.getSaveDialog(), nullptr);
        // Cancelling writes nothing; the preset folder is never even created.
        EXPECT_FALSE (folder().exists());
    }

    // Whatever gives the dialog's window the keyboard (its own opening, a window manager focusing
    // it, a click back into it), JUCE hands the focus on to the first component of the window's
    // traverser: that is the name, with its text selected, and not the Save button, which an
    // alert window otherwise puts first.
    TEST_F (PresetBarDialogTest, theKeyboardGoesToTheNameWithItsTextSelected)
    {
        AURELLE_REQUIRE_DISPLAY();
        processor.setCurrentProgram (4);
        bar.showSaveDialog();
        auto* dialog = bar.getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        auto* name = dialog->getTextEditor ("name");
        ASSERT_NE (name, nullptr);

        // The traverser names the name editor as the component that gets focus by default.
        const auto traverser = dialog->createKeyboardFocusTraverser();
        ASSERT_NE (traverser, nullptr);
        EXPECT_EQ (traverser->getDefaultComponent (dialog), name);

        // Focus is grabbed again on each pass of the wait, because the window may accept keyboard
        // focus only after the window system has shown it.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            dialog->grabKeyboardFocus();
                                            return name->hasKeyboardFocus (false); },
                                        10000));
        // The whole name is selected, so typing replaces it.
        EXPECT_EQ (name->getHighlightedRegion(), juce::Range<int> (0, name->getTotalNumChars()));
        EXPECT_EQ (name->getHighlightedText(), processor.getProgramName (4));

        dialog->triggerButtonClick ("Cancel");
        EXPECT_TRUE (pumpMessagesUntil ([this]
                                        { return bar.getSaveDialog() == nullptr; },
                                        10000));
    }

    TEST_F (PresetBarDialogTest, savesIntoTheCategoryFolderAndTakesTheTypedName)
    {
        struct Case
        {
            const char* name;
            const char* category;
            const char* relativePath;
        };
        // The name is trimmed; an empty category saves at the top level just like "User"; "user"
        // in lower case is a folder of its own; " Pads " is trimmed and the colon is dropped from
        // the file name, while the preset name keeps it ("Pad: 2").
        const Case cases[] = {
            { "  Bright Room ", "User", "Bright Room.vtpreset" },
            { "Empty", "", "Empty.vtpreset" },
            { "Lower", "user", "user/Lower.vtpreset" },
            { "Pad: 2", " Pads ", "Pads/Pad 2.vtpreset" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Counts the processor's change notifications during this case only.
            const ChangeCounter changes (processor);
            EXPECT_TRUE (clickSave (c.name, c.category));

            EXPECT_TRUE (folder().getChildFile (c.relativePath).existsAsFile());
            EXPECT_EQ (processor.getCurrentPresetName(), juce::String (c.name).trim());
            pumpMessages();
            EXPECT_GE (changes.count, 1);
            EXPECT_EQ (bar.getNameButton().getButtonText(), juce::String (c.name).trim());
        }
    }

    TEST_F (PresetBarDialogTest, refusesANameThatCleansToNothingAndKeepsTheDialogOpen)
    {
        // Each of these names leaves nothing usable for a file name once it is cleaned.
        for (const auto* name : { "", "  ", "///", "..", "?*:" })
        {
            SCOPED_TRACE (name);
            auto& dialog = openDialog (name, "User");
            // attemptSave is called directly, so the refusal does not depend on the button.
            dialog.attemptSave();
            pumpMessages();

            // The same dialog stays open and modal, and shows why the name was refused.
            EXPECT_EQ (bar.getSaveDialog(), &dialog);
            EXPECT_TRUE (dialog.isCurrentlyModal());
            EXPECT_TRUE (dialog.getRefusal().isNotEmpty());
            dialog.triggerButtonClick ("Cancel");
            EXPECT_TRUE (pumpMessagesUntil ([this]
                                            { return bar.getSaveDialog() == nullptr; },
                                            10000));
        }

        // No refused name wrote anything or changed the current preset.
        EXPECT_FALSE (folder().exists());
        EXPECT_EQ (processor.getCurrentPresetName(), "Init");
    }

    TEST_F (PresetBarDialogTest, aFailedWriteKeepsTheNameAndTheFolderAndSaysWhy)
    {
        // A folder where the preset file would go: the write cannot replace it.
        const auto blocker = folder().getChildFile ("Hall.vtpreset");
        // A directory holding a file stands where "Hall.vtpreset" would be written, so the write
        // cannot replace it.
        ASSERT_TRUE (blocker.createDirectory().wasOk());
        ASSERT_TRUE (blocker.getChildFile ("keep.txt").replaceWithText ("keep"));
        // Program 3, "Stone Cellar", is the name that must survive the failed save.
        processor.setCurrentProgram (3);
        pumpMessages();

        const ChangeCounter changes (processor);
        // The dialog still closes after the click; the failure shows up afterwards as an alert.
        EXPECT_TRUE (clickSave ("Hall", "User"));
        pumpMessages();

        EXPECT_EQ (processor.getCurrentPresetName(), "Stone Cellar");
        EXPECT_EQ (bar.getNameButton().getButtonText(), "Stone Cellar");
        // No change notifications were sent, and the blocking directory and its file are
        // untouched.
        EXPECT_EQ (changes.count, 0);
        EXPECT_TRUE (blocker.isDirectory());
        EXPECT_EQ (blocker.getChildFile ("keep.txt").loadFileAsString(), "keep");

        auto* alert = bar.getErrorAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Preset not saved");
        EXPECT_EQ (&alert->getLookAndFeel(), &bar.getPopupLookAndFeel());
    }

    TEST_F (PresetBarDialogTest, aFailingOpenerIsReportedInAnAlert)
    {
        // The override makes every opening fail with this message, which the bar must show to the
        // user.
        const platform::ScopedFolderOpenerOverride opener ([] (const juce::File&)
                                                           { return juce::Result::fail ("No program to open folders was found"); });

        bar.handleMenuResult (ambient::PresetMenuModel::openFolderId, bar.buildPresetList());

        ASSERT_NE (bar.getErrorAlert(), nullptr);
        // The alert is modal.
        EXPECT_TRUE (bar.getErrorAlert()->isCurrentlyModal());
    }

    TEST_F (PresetBarDialogTest, theMenuDrawsWithTheSharedLookInTheKitsFace)
    {
        // A host window for the bar, so the menu is shown on the desktop against a real parent.
        juce::Component window;
        window.setSize (400, 60);
        window.addAndMakeVisible (bar);
        bar.setBounds (0, 0, 300, 22);
        const vt::test::ScopedDesktopWindow desktop (window);

        bar.showMenu();

        // The menu window appears once the message loop has run its show request and the X
        // server has mapped the window; how long that takes depends on what ran before.
        juce::Component* menuWindow = nullptr;
        // Any showing desktop component other than the host window is taken to be the menu window.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                                                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->isShowing())
                                                    menuWindow = c;
                                            return menuWindow != nullptr; },
                                        10000));

        ASSERT_NE (menuWindow, nullptr);
        // The menu window uses the bar's popup look and feel, and its font uses the kit's
        // typeface.
        EXPECT_EQ (&menuWindow->getLookAndFeel(), &bar.getPopupLookAndFeel());
        EXPECT_EQ (menuWindow->getLookAndFeel().getPopupMenuFont().getTypefacePtr(), vt::getUiTypeface());

        // Closes the menu and lets the dismissal run, so no menu window stays open after the test.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);
    }

    // The menu and the save dialog answer after they were shown, and a host may close the editor
    // in between. Each answer is given twice: with the bar alive, where it acts (which also shows
    // that the keys chose what the case says), and with the bar destroyed after the choice and
    // before the answer arrives, where it must touch nothing.
    TEST (PresetBarLifetime, theBarClosesItsDialogAndDropsLateResults)
    {
        AURELLE_REQUIRE_DISPLAY();
#if JUCE_WINDOWS
        if (juce::SystemStats::getEnvironmentVariable ("AURELLE_WINE_SANDBOX", {}) != "1")
            GTEST_SKIP() << "only inside the test Wine prefix";
#endif
        // Keys go to the menu on top: the menu, then the sub-menu once it is open.
        const auto pressKeys = [] (const std::vector<int>& keys)
        {
            // Each key goes to whatever is modal at that moment, so once rightKey opens the
            // sub-menu, the later keys go to it.
            for (const auto key : keys)
                if (auto* top = juce::Component::getCurrentlyModalComponent())
                    top->keyPressed (juce::KeyPress (key));
        };

        // Shows the menu and chooses with the keys; the menu's window is what answers. The keys
        // are copied: an initializer list's items live only as long as the expression that made it.
        const auto chooseInMenu = [pressKeys] (std::initializer_list<int> keyList)
        {
            // Returns a chooser that shows the menu, keeps its modal window as the component that
            // will answer later, and then presses the keys.
            return [pressKeys, keys = std::vector<int> (keyList)] (ambient::PresetBar& bar)
            {
                bar.showMenu();
                auto* menu = juce::Component::getCurrentlyModalComponent();
                pressKeys (keys);
                return menu;
            };
        };

        // What the processor, the opener and the modal stack show once the answer has arrived.
        struct Effects
        {
            juce::String presetName;
            int foldersOpened = 0;
            bool saveDialogOpen = false;
            bool presetFolderExists = false;
        };

        // One case: its description, the chooser, the result the answering window must report, and
        // the check of effects for the run where the bar stays alive.
        struct LateResult
        {
            const char* what;
            std::function<juce::Component*(ambient::PresetBar&)> choose; // leaves the answer pending
            int answer;
            std::function<bool (const Effects&, canyon_bloom::CanyonBloomProcessor&)> acted;
        };

        using juce::KeyPress;
        // Menu ids are one above the list index, so answer 2 loads program index 1; "Open preset
        // folder" is the last item and is reached with a single upKey.
        const LateResult results[] = {
            // The menu: the "Factory" header, the factory sub-menu, a separator, "Save as...",
            // "Open preset folder" (no user presets in a fresh HOME).
            { "the second factory program", chooseInMenu ({ KeyPress::downKey, KeyPress::rightKey, KeyPress::downKey, KeyPress::returnKey }), 2,
              [] (const Effects& e, canyon_bloom::CanyonBloomProcessor& p)
              { return e.presetName == p.getProgramName (1); } },
            { "Save as...", chooseInMenu ({ KeyPress::downKey, KeyPress::downKey, KeyPress::returnKey }), ambient::PresetMenuModel::saveAsId,
              [] (const Effects& e, canyon_bloom::CanyonBloomProcessor&)
              { return e.saveDialogOpen; } },
            { "Open preset folder", chooseInMenu ({ KeyPress::upKey, KeyPress::returnKey }), ambient::PresetMenuModel::openFolderId,
              [] (const Effects& e, canyon_bloom::CanyonBloomProcessor&)
              { return e.foldersOpened == 1 && e.presetFolderExists; } },
            { "Save in the dialog", [] (ambient::PresetBar& bar) -> juce::Component*
              {
                  // Here the dialog itself is the answering window; attemptSave gives it the
                  // answer, but the answer is delivered later.
                  bar.showSaveDialog();
                  auto* dialog = bar.getSaveDialog();
                  // Returning nullptr makes the ASSERT_NE after the choice end this case.
                  if (dialog == nullptr)
                      return nullptr;
                  dialog->getTextEditor ("name")->setText ("Late");
                  dialog->attemptSave();
                  return dialog; },
              ambient::SaveDialog::saveResult,
              [] (const Effects& e, canyon_bloom::CanyonBloomProcessor&)
              { return e.presetName == "Late" && e.presetFolderExists; } },
        };

        // Each case runs twice: once with the bar kept, and once with the bar destroyed after the
        // choice but before the answer arrives.
        for (const auto& late : results)
            for (const auto barGoneFirst : { false, true })
            {
                SCOPED_TRACE (testing::Message() << late.what << (barGoneFirst ? ", the bar gone first" : ", the bar alive"));

                // Everything is rebuilt for each run (HOME, processor, opener, window and bar), so
                // one run's files and windows do not carry into the next.
                ScopedTemporaryHome home;
#if JUCE_WINDOWS
                // There the Documents folder comes from the shell, not from HOME: every case
                // starts without the preset folder an earlier one made.
                ambient::BaseProcessor::getUserPresetFolder().getParentDirectory().getParentDirectory().deleteRecursively();
#endif
                canyon_bloom::CanyonBloomProcessor processor;
                pumpMessages();
                // The history size before any answer, compared again when the bar is gone.
                const auto history = processor.getHistorySize();

                int foldersOpened = 0;
                const platform::ScopedFolderOpenerOverride opener ([&] (const juce::File&)
                                                                   {
                    ++foldersOpened;
                    return juce::Result::ok(); });

                juce::Component window;
                window.setSize (400, 100);
                // Held by unique_ptr so it can be destroyed in the middle of a run.
                auto bar = std::make_unique<ambient::PresetBar> (processor);
                window.addAndMakeVisible (*bar);
                bar->setBounds (0, 0, 300, 22);
                const vt::test::ScopedDesktopWindow desktop (window);

                auto* answering = late.choose (*bar);
                ASSERT_NE (answering, nullptr);
                // SafePointer becomes null once the answering component is deleted, which shows
                // whether destroying the bar closed its dialog.
                const juce::Component::SafePointer<juce::Component> answeringWindow (answering);
                const auto answeringIsTheDialog = dynamic_cast<ambient::SaveDialog*> (answering) != nullptr;

                // Told in the same delivery as the bar's own handler. Shared, so that an answer
                // that never came cannot write into this loop later.
                const auto answer = std::make_shared<std::optional<int>>();
                // A second callback on the same modal component records the result. The optional
                // is shared with the lambda, so a late call writes into storage the lambda keeps
                // alive rather than into this run.
                juce::ModalComponentManager::getInstance()->attachCallback (
                    answering, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                    { *answer = result; }));

                if (barGoneFirst)
                {
                    // A dialog owned by the bar must go at once, while a menu window remains and
                    // still answers.
                    bar.reset();
                    if (answeringIsTheDialog)
                        EXPECT_EQ (answeringWindow, nullptr) << "the bar closes its dialog";
                }

                // The answer arrives in both runs; what differs is whether anything acts on it.
                ASSERT_TRUE (pumpMessagesUntil ([answer]
                                                { return answer->has_value(); },
                                                10000));
                EXPECT_EQ (**answer, late.answer);

                Effects effects;
                effects.presetName = processor.getCurrentPresetName();
                effects.foldersOpened = foldersOpened;
                effects.presetFolderExists = ambient::BaseProcessor::getUserPresetFolder().exists();
                // Scans every modal component for a save dialog that the answer may have opened.
                auto& modal = *juce::ModalComponentManager::getInstance();
                for (int i = 0; i < modal.getNumModalComponents(); ++i)
                    effects.saveDialogOpen = effects.saveDialogOpen || dynamic_cast<ambient::SaveDialog*> (modal.getModalComponent (i)) != nullptr;

                if (barGoneFirst)
                {
                    // With the bar gone, the answer changed nothing: no load, no history step, no
                    // folder opened or created, no dialog.
                    EXPECT_EQ (effects.presetName, "Init");
                    EXPECT_EQ (processor.getHistorySize(), history);
                    EXPECT_EQ (effects.foldersOpened, 0);
                    EXPECT_FALSE (effects.saveDialogOpen);
                    EXPECT_FALSE (effects.presetFolderExists);

                    // A dialog that a dropped answer opened anyway must not outlive this case.
                    for (int i = modal.getNumModalComponents(); --i >= 0;)
                        if (auto* dialog = dynamic_cast<ambient::SaveDialog*> (modal.getModalComponent (i)))
                            delete dialog;
                }
                else
                {
                    // With the bar alive the answer acted, which also shows that the keys reached
                    // the item the case names.
                    EXPECT_TRUE (late.acted (effects, processor));
                }
            }

#if JUCE_WINDOWS
        // Removes what the last run wrote into the persistent Documents folder.
        ambient::BaseProcessor::getUserPresetFolder().getParentDirectory().getParentDirectory().deleteRecursively();
#endif
    }
}

namespace
{
    using namespace aurelle_test;

    // Pictures of the menu, the save dialog and an error alert for a person to look at: set
    // AURELLE_UI_DUMP_DIR to keep them.
    TEST (PresetBarPictures, menuDialogAndAlert)
    {
        AURELLE_REQUIRE_DISPLAY();
        // Only writes pictures when a dump directory is set; otherwise there is nothing to check.
        if (juce::SystemStats::getEnvironmentVariable ("AURELLE_UI_DUMP_DIR", {}).isEmpty())
            GTEST_SKIP() << "set AURELLE_UI_DUMP_DIR to write the pictures";
#if JUCE_WINDOWS
        GTEST_SKIP() << "writes presets into the Documents folder, which a temporary HOME does not move on Windows";
#endif

        // The temporary HOME comes first, then the kit's look and feel, installed as the default
        // for this test's scope.
        ScopedTemporaryHome home;
        const vt::ScopedDefaultLookAndFeel kitLook;
        canyon_bloom::CanyonBloomProcessor processor;
        pumpMessages();

        const auto folder = ambient::BaseProcessor::getUserPresetFolder();
        // Two presets in "Pads" and one named like a factory program, so the menu pictures show a
        // category and a repeated name.
        for (const auto* path : { "Pads/Warm Pad.vtpreset", "Pads/Glass Pad.vtpreset", "Velvet Hall.vtpreset" })
        {
            folder.getChildFile (path).getParentDirectory().createDirectory();
            folder.getChildFile (path).replaceWithText (ambient::UserPresetStore::toFileText (processor.createPresetTree()));
        }

        processor.setCurrentProgram (4);
        juce::Component window;
        window.setSize (400, 60);
        ambient::PresetBar bar (processor);
        window.addAndMakeVisible (bar);
        bar.setBounds (50, 10, 300, 22);
        const vt::test::ScopedDesktopWindow desktop (window);

        bar.showMenu();
        pumpMessages (30);

        // Every showing desktop component other than the host window is saved under the name
        // "menu".
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->isShowing())
                vt::test::dumpImage (c->createComponentSnapshot (c->getLocalBounds()), "menu");

        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);

        bar.showSaveDialog();
        vt::test::dumpImage (bar.getSaveDialog()->createComponentSnapshot (bar.getSaveDialog()->getLocalBounds()), "save");
        // "///" is refused, so the "refused" picture shows the dialog still open with its reason.
        bar.getSaveDialog()->getTextEditor ("name")->setText ("///");
        bar.getSaveDialog()->attemptSave();
        vt::test::dumpImage (bar.getSaveDialog()->createComponentSnapshot (bar.getSaveDialog()->getLocalBounds()), "refused");
        bar.getSaveDialog()->triggerButtonClick ("Cancel");
        pumpMessages (50);

        // A failing opener makes the folder action raise the error alert captured last.
        const platform::ScopedFolderOpenerOverride opener ([] (const juce::File&)
                                                           { return juce::Result::fail ("No program to open folders was found (xdg-open is missing)"); });
        bar.handleMenuResult (ambient::PresetMenuModel::openFolderId, bar.buildPresetList());
        vt::test::dumpImage (bar.getErrorAlert()->createComponentSnapshot (bar.getErrorAlert()->getLocalBounds()), "alert");
    }
}
