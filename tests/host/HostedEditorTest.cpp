// The plug-in's editor in a real host window on a real X server: touched through synthesised
// pointer input, moved by host automation and state restores, resized and rescaled by the host,
// and opened and closed many times while audio runs (the first look at it, which the Windows
// build shares, is in HostedEditorScreenTest.cpp).

#include "host/EditorDesign.h"
#include "host/HostedEditorFixture.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::atDesign;
    using aurelle_host::countPainted;
    using aurelle_host::designHeight;
    using aurelle_host::designWidth;
    using aurelle_host::differingPixels;
    using aurelle_host::EditorHostWindow;
    using aurelle_host::expectTheDesignOnScreen;
    using aurelle_host::HostedEditor;

    // The centre of the Size knob: its "size" cell is (80, 125.5, 112, 104), the large knob's
    // circle 60 across from 4 units below the cell's top.
    juce::Point<int> sizeKnobCentre (juce::Rectangle<int> editorArea)
    {
        return atDesign (editorArea, 80.0f + 56.0f, 125.5f + 4.0f + 30.0f);
    }

    // The screen area of a rectangle of the design, for an editor shown in that screen area.
    juce::Rectangle<int> designArea (juce::Rectangle<int> editorArea, float x, float y, float width, float height)
    {
        return juce::Rectangle<int>::leftTopRightBottom (atDesign (editorArea, x, y).x, atDesign (editorArea, x, y).y,
                                                         atDesign (editorArea, x + width, y + height).x,
                                                         atDesign (editorArea, x + width, y + height).y);
    }

    // The Size knob's "size" cell on the screen: what moves there when its value moves.
    juce::Rectangle<int> sizeKnobArea (juce::Rectangle<int> editorArea)
    {
        return designArea (editorArea, 80.0f, 125.5f, 112.0f, 104.0f);
    }

    // The host's view of every parameter, in the plug-in's order.
    std::vector<float> parameterValues (juce::AudioProcessor& processor)
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    // How many parameters the host now sees away from the values it saw before.
    int parametersMovedFrom (juce::AudioProcessor& processor, const std::vector<float>& before, float tolerance)
    {
        const auto now = parameterValues (processor);
        int moved = 0;
        for (size_t i = 0; i < before.size() && i < now.size(); ++i)
            moved += std::abs (now[i] - before[i]) > tolerance ? 1 : 0;
        return moved;
    }

    TEST_F (HostedEditor, aPointerDragOnAControlReachesTheHostAsOneGestureWithEdits)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const auto window = openEditor (*plugin);
        const auto area = window->getScreenArea();
        aurelle_host::HostListener host (*plugin);
        auto* size = aurelle_host::findParameterByName (*plugin, "Size");
        ASSERT_NE (size, nullptr);
        const auto before = size->getValue();

        // The Size knob, dragged upwards in small steps as a hand would.
        const auto start = sizeKnobCentre (area);
        screen.moveTo (start);
        aurelle_host::pumpHostMessages (50);
        screen.press();
        aurelle_host::pumpHostMessages (50);
        for (int step = 1; step <= 10; ++step)
        {
            screen.moveTo (start - juce::Point<int> (0, 6 * step));
            aurelle_host::pumpHostMessages (20);
        }
        screen.release();
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return host.gestureEndsOf ("Size") > 0; },
                                                          10000))
            << "the drag's gesture never ended for the host";

        EXPECT_EQ (host.gestureStartsOf ("Size"), 1);
        EXPECT_EQ (host.gestureEndsOf ("Size"), 1);
        EXPECT_GT (host.changesOf ("Size"), 1);
        EXPECT_GT (size->getValue(), before);
        screenshot (*window, "after-drag");
    }

    TEST_F (HostedEditor, hostAutomationAndAStateRestoreMoveWhatTheScreenShows)
    {
        const auto window = openEditor (*plugin);
        auto* size = aurelle_host::findParameterByName (*plugin, "Size");
        ASSERT_NE (size, nullptr);

        juce::MemoryBlock savedState;
        plugin->getStateInformation (savedState);
        const auto atDefaults = waitForStableScreen (*window);

        // The editor follows the host on its own timer: what counts is that the Size knob moves
        // on the screen, however long a busy machine takes to get there.
        const auto knob = sizeKnobArea (window->getScreenArea());
        const auto knobAtDefaults = grabArea (knob);
        size->setValueNotifyingHost (0.95f);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return differingPixels (grabArea (knob), knobAtDefaults) > 50; },
                                                          10000))
            << "the Size knob did not move on the screen with the host's automation";
        const auto automated = waitForStableScreen (*window);
        screenshot (*window, "automated");
        EXPECT_GT (differingPixels (atDefaults, automated), 50);

        const auto knobAutomated = grabArea (knob);
        plugin->setStateInformation (savedState.getData(), (int) savedState.getSize());
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return differingPixels (grabArea (knob), knobAutomated) > 50; },
                                                          10000))
            << "the Size knob did not move on the screen with the restore";
        const auto restored = waitForStableScreen (*window);
        screenshot (*window, "restored");
        EXPECT_NEAR (size->getValue(), 0.4f, 1.0e-4f);
        EXPECT_GT (differingPixels (automated, restored), 50);
    }

    TEST_F (HostedEditor, aContentScaleOfTwoShowsTheEditorWithTwiceThePixels)
    {
        const auto window = openEditor (*plugin);
        const auto atOne = window->getScreenArea();

        window->setContentScale (2.0f);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return window->getScreenArea().getWidth() >= 2 * atOne.getWidth() - 2; },
                                                          10000));
        const auto atTwo = window->getScreenArea();
        EXPECT_NEAR (atTwo.getWidth(), 2 * atOne.getWidth(), 2);
        EXPECT_NEAR (atTwo.getHeight(), 2 * atOne.getHeight(), 2);

        // The window is that large before the plug-in has painted it all at the new scale.
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          {
                                                              const auto now = grabEditor (*window);
                                                              return countPainted (now) > now.getWidth() * now.getHeight() / 2; },
                                                          10000))
            << "the editor was not painted at twice the size";
        waitForStableScreen (*window);
        const auto image = screenshot (*window, "content-scale-2");
        EXPECT_GT (countPainted (image), image.getWidth() * image.getHeight() / 2);
        expectTheDesignOnScreen (image, 2.0f);
    }

    TEST_F (HostedEditor, aHostResizeKeepsTheLimitsAndTheAspectRatio)
    {
        const auto window = openEditor (*plugin);

        window->resizeTo (2 * designWidth, 2 * designHeight);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return window->getScreenArea().getWidth() == 2 * designWidth; },
                                                          10000));
        EXPECT_EQ (window->getScreenArea().getWidth(), 2 * designWidth);
        EXPECT_EQ (window->getScreenArea().getHeight(), 2 * designHeight);
        waitForStableScreen (*window);
        expectTheDesignOnScreen (screenshot (*window, "host-resize-2"), 2.0f);

        // Beyond the largest size, and in another shape: the plug-in answers with its own limits.
        // The plug-in may answer a size it does not allow with a request of its own a moment
        // later: the host sees its limits once that has arrived.
        const auto withinTheLargest = [&]
        {
            const auto now = window->getScreenArea();
            return now.getWidth() <= juce::roundToInt (2.5 * designWidth) && now.getHeight() <= juce::roundToInt (2.5 * designHeight) && std::abs ((double) now.getWidth() / now.getHeight() - (double) designWidth / designHeight) <= 0.01;
        };
        window->resizeTo (4000, 1000);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil (withinTheLargest, 10000));
        const auto clamped = window->getScreenArea();
        EXPECT_LE (clamped.getWidth(), juce::roundToInt (2.5 * designWidth));
        EXPECT_LE (clamped.getHeight(), juce::roundToInt (2.5 * designHeight));
        EXPECT_NEAR ((double) clamped.getWidth() / clamped.getHeight(), (double) designWidth / designHeight, 0.01);

        window->resizeTo (100, 100);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          {
                                                              const auto now = window->getScreenArea();
                                                              return now.getWidth() >= juce::roundToInt (0.6 * designWidth) - 1
                                                                     && now.getHeight() >= juce::roundToInt (0.6 * designHeight) - 1; },
                                                          10000));
        const auto smallest = window->getScreenArea();
        EXPECT_GE (smallest.getWidth(), juce::roundToInt (0.6 * designWidth) - 1);
        EXPECT_GE (smallest.getHeight(), juce::roundToInt (0.6 * designHeight) - 1);
        screenshot (*window, "host-resize-smallest");
    }

    TEST_F (HostedEditor, clicksOnFreezeNextPresetRandomAndUndoReachTheHost)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const auto window = openEditor (*plugin);
        const auto area = window->getScreenArea();
        aurelle_host::HostListener host (*plugin);
        const auto click = [&] (float x, float y)
        {
            clickAtDesign (area, x, y);
            aurelle_host::pumpHostMessages (200);
        };

        // Freeze: the switch in the "freeze" cell (252, 248.5, 104, 24), one complete gesture.
        auto* freeze = aurelle_host::findParameterByName (*plugin, "Freeze");
        ASSERT_NE (freeze, nullptr);
        click (304, 260);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return host.gestureEndsOf ("Freeze") > 0; },
                                                          10000));
        EXPECT_EQ (host.gestureStartsOf ("Freeze"), 1);
        EXPECT_EQ (host.gestureEndsOf ("Freeze"), 1);
        EXPECT_GT (freeze->getValue(), 0.5f);
        click (304, 260);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return freeze->getValue() < 0.5f; },
                                                          10000))
            << "a second click did not switch Freeze off";

        // The preset bar's Next (the lower arrow right of the name) moves to the first factory program.
        const auto programBefore = plugin->getCurrentProgram();
        click (318, 18);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return plugin->getCurrentProgram() != programBefore; },
                                                          10000));
        screenshot (*window, "next-preset");

        // Random changes parameters as the host sees them; Undo brings every one back.
        const auto before = parameterValues (*plugin);
        host.clear();
        click (609, 18);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return parametersMovedFrom (*plugin, before, 1.0e-4f) > 3; },
                                                          10000))
            << parametersMovedFrom (*plugin, before, 1.0e-4f) << " parameters moved";
        screenshot (*window, "random");

        // The random bar enables Undo on its own refresh; a user clicks it once it shows enabled.
        // Its arrow (the square at 538, 18) is drawn in cream then; greyed out, as Redo beside it
        // is here, nothing of it comes near half brightness.
        const auto undoButton = designArea (area, 530.0f, 10.0f, 16.0f, 16.0f);
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          {
                                                              const auto undo = grabArea (undoButton);
                                                              return aurelle_host::countBrighterThan (undo, undo.getBounds(), 128) >= 10; },
                                                          10000))
            << "the Undo button never showed enabled";
        click (538, 18);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return parametersMovedFrom (*plugin, before, 1.0e-3f) == 0; },
                                                          10000))
            << parametersMovedFrom (*plugin, before, 1.0e-3f) << " parameters not back after Undo";
        for (size_t i = 0; i < before.size(); ++i)
        {
            SCOPED_TRACE (plugin->getParameters()[(int) i]->getName (64));
            EXPECT_NEAR (plugin->getParameters()[(int) i]->getValue(), before[i], 1.0e-3f);
        }
        screenshot (*window, "undo");
    }

    TEST_F (HostedEditor, theHelpBarNamesWhatIsUnderThePointerAndASectionDiceRandomisesOnlyItsSection)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        const auto window = openEditor (*plugin);
        const auto area = window->getScreenArea();
        const auto helpBar = juce::Rectangle<int> (0, 310, designWidth, 26);
        const auto helpBarNow = [&]
        { return screen.grab (helpBar + area.getPosition()); };

        // Away from every control the bar shows the tagline; over the echogram its name and text.
        screen.moveTo (atDesign (area, 6, 40));
        const auto idle = waitForStableScreen ([&]
                                               { return helpBar + area.getPosition(); });
        screen.moveTo (atDesign (area, 200, 96));
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return differingPixels (idle, helpBarNow()) > 200; },
                                                          10000))
            << "the help bar did not change over the echogram";
        const auto overEchogram = waitForStableScreen ([&]
                                                       { return helpBar + area.getPosition(); });
        screenshot (*window, "help-over-echogram");
        EXPECT_GT (differingPixels (idle, overEchogram), 200);

        // The dice of "Space" (cell 342, 51, 18, 18) changes Size, Width and the space type only.
        std::map<juce::String, float> before;
        for (auto* parameter : plugin->getParameters())
            before[parameter->getName (64)] = parameter->getValue();

        const juce::StringArray spaceSection{ "Size", "Width", "Space" };
        clickAtDesign (area, 351, 60);
        // The dice moves its section's parameters in one go: once one has moved, all have.
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          {
                                                              for (const auto& name : spaceSection)
                                                                  if (std::abs (aurelle_host::findParameterByName (*plugin, name)->getValue() - before[name]) > 1.0e-4f)
                                                                      return true;
                                                              return false; },
                                                          10000))
            << "the dice moved nothing of its section";

        int changedInSection = 0;
        for (auto* parameter : plugin->getParameters())
        {
            const auto name = parameter->getName (64);
            const auto changed = std::abs (parameter->getValue() - before[name]) > 1.0e-4f;
            if (spaceSection.contains (name))
                changedInSection += changed ? 1 : 0;
            else if (name != "Program") // a randomised state is no longer a factory program
                EXPECT_FALSE (changed) << name.toStdString();
        }
        EXPECT_GE (changedInSection, 1);
        screenshot (*window, "space-dice");
    }

    TEST_F (HostedEditor, openResizeAndCloseFiftyTimesWithTwoInstancesWhileAudioRuns)
    {
        // A second instance, created and destroyed in every round right after its editor closes, with
        // its own audio running meanwhile.
        const auto before = audio->getBlocksProcessed();

        for (int round = 0; round < 50; ++round)
        {
            SCOPED_TRACE (round);
            auto other = loadPrepared();
            ASSERT_NE (other.instance, nullptr) << other.error;
            auto otherAudio = std::make_unique<aurelle_host::AudioThread> (*other.instance, sampleRate, blockSize);

            {
                EditorHostWindow first (*plugin, { 16, 16 });
                EditorHostWindow second (*other.instance, { 16, 760 });
                ASSERT_NE (first.getEditor(), nullptr);
                ASSERT_NE (second.getEditor(), nullptr);
                aurelle_host::pumpHostMessages (40);

                // The host asks for another size; the plug-in keeps its limits and aspect ratio.
                const auto size = first.getScreenArea();
                const auto factor = 1.0f + 0.25f * static_cast<float> (round % 4);
                first.resizeTo (juce::roundToInt (size.getWidth() * factor), juce::roundToInt (size.getHeight() * factor));
                second.resizeTo (juce::roundToInt (size.getWidth() / factor), juce::roundToInt (size.getHeight() / factor));
                aurelle_host::pumpHostMessages (150);
            }

            otherAudio.reset();
            other.instance.reset(); // destroyed right after its editor closed
            aurelle_host::pumpHostMessages (10);
        }

        // The first instance is alive and still processing after it all.
        const auto afterRounds = audio->getBlocksProcessed();
        EXPECT_GT (afterRounds, before);
        EXPECT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return audio->getBlocksProcessed() > afterRounds; },
                                                          10000))
            << "the first instance stopped processing";
        const auto window = openEditor (*plugin);
        EXPECT_GT (countPainted (screenshot (*window, "after-cycles")), 0);
    }
} // namespace
