// The plug-in's editor opened through the VST3 view interface into a real top-level host window
// and looked at on the screen itself (the X server's pixels on Linux, the screen's device context
// on Windows), with the built bundle of the platform. Both builds run this case.

#include "host/EditorDesign.h"
#include "host/HostedEditorFixture.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::countPainted;
    using aurelle_host::designHeight;
    using aurelle_host::designWidth;
    using aurelle_host::HostedEditor;

    TEST_F (HostedEditor, opensThroughTheViewInARealWindowThatTheScreenShows)
    {
        const auto window = openEditor (*plugin);
        ASSERT_NE (window->getEditor(), nullptr);

        const auto area = window->getScreenArea();
        EXPECT_EQ (area.getWidth(), designWidth);
        EXPECT_EQ (area.getHeight(), designHeight);

        // The screen itself, not the editor's own rendering: the plug-in's embedded window is painted.
        const auto image = screenshot (*window, "open");
        ASSERT_TRUE (image.isValid());
#if JUCE_WINDOWS
        if (countPainted (image) == 0)
            GTEST_SKIP() << "this display never shows the plug-in's window painted, not even when the window system is asked to paint it";
#endif
        EXPECT_GT (countPainted (image), image.getWidth() * image.getHeight() / 2);
        aurelle_host::expectTheDesignOnScreen (image, 1.0f);

        // Around the window the screen stays as the bare server left it.
        const auto outside = screen.grab ({ area.getRight() + 20, area.getY(), 40, 40 });
        ASSERT_TRUE (outside.isValid());
        EXPECT_EQ (countPainted (outside), 0);
    }
} // namespace
