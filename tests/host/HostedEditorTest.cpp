// The plug-in's editor in a real host window on a real X server: opened through the VST3 view
// interface, looked at through screenshots of the X screen, touched through synthesised pointer
// input, resized by the host, and opened and closed many times while audio runs.

#include "host/HostedEditorFixture.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::countPainted;
    using aurelle_host::differingPixels;
    using aurelle_host::EditorHostWindow;
    using aurelle_host::HostedEditor;

    // Where the Size knob's centre lies in the editor: in the product's layout the centre of its
    // "size" cell (80, 125.5, 112, 104 design units, knob top 4 and diameter 60) at the editor's
    // scale; in the framework's generic grid the first cell's knob.
    juce::Point<int> sizeKnobCentre (juce::Rectangle<int> editorArea)
    {
        if (editorArea.getWidth() * 336 == editorArea.getHeight() * 872)
        {
            const auto scale = (float) editorArea.getWidth() / 872.0f;
            return (juce::Point<float> (80.0f + 56.0f, 125.5f + 4.0f + 30.0f) * scale).roundToInt();
        }
        return { 190, 115 };
    }

    TEST_F (HostedEditor, opensThroughTheViewInARealWindowThatTheScreenShows)
    {
        const auto window = openEditor (*plugin);
        ASSERT_NE (window->getEditor(), nullptr);

        const auto area = window->getScreenArea();
        EXPECT_GT (area.getWidth(), 100);
        EXPECT_GT (area.getHeight(), 100);

        // The X screen itself, not the editor's own rendering: the plug-in's embedded window is painted.
        const auto image = screenshot (*window, "open");
        ASSERT_TRUE (image.isValid());
        EXPECT_GT (countPainted (image), image.getWidth() * image.getHeight() / 2);

        // Around the window the screen stays as the bare server left it.
        const auto outside = screen.grab ({ area.getRight() + 20, area.getY(), 40, 40 });
        EXPECT_EQ (countPainted (outside), 0);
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
        const auto start = area.getPosition() + sizeKnobCentre (area);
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
        aurelle_host::pumpHostMessagesUntil ([&]
                                             { return host.gestureEndsOf ("Size") > 0; },
                                             2000);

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

        size->setValueNotifyingHost (0.95f);
        const auto automated = waitForStableScreen (*window);
        screenshot (*window, "automated");
        EXPECT_GT (differingPixels (atDefaults, automated), 50);

        plugin->setStateInformation (savedState.getData(), (int) savedState.getSize());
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
        aurelle_host::pumpHostMessagesUntil ([&]
                                             { return window->getScreenArea().getWidth() >= 2 * atOne.getWidth() - 2; },
                                             3000);
        const auto atTwo = window->getScreenArea();
        EXPECT_NEAR (atTwo.getWidth(), 2 * atOne.getWidth(), 2);
        EXPECT_NEAR (atTwo.getHeight(), 2 * atOne.getHeight(), 2);

        const auto image = waitForStableScreen (*window);
        screenshot (*window, "content-scale-2");
        EXPECT_GT (countPainted (image), image.getWidth() * image.getHeight() / 2);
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
        aurelle_host::pumpHostMessages (100);
        EXPECT_GT (audio->getBlocksProcessed(), before);
        const auto window = openEditor (*plugin);
        EXPECT_GT (countPainted (screenshot (*window, "after-cycles")), 0);
    }
} // namespace
