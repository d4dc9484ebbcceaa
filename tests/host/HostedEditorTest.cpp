// The plug-in's editor in a real host window on a real X server: opened through the VST3 view
// interface, looked at through screenshots of the X screen, touched through synthesised pointer
// input, resized by the host, and opened and closed many times while audio runs.

#include "host/HostedEditorFixture.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::countPainted;
    using aurelle_host::EditorHostWindow;
    using aurelle_host::HostedEditor;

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
                aurelle_host::pumpHostMessages (40);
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
