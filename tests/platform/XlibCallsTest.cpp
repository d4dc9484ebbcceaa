/*
 * Checks the upward walk through X11 window ancestors against real windows on a display. The
 * fixture loads Xlib, opens a display and builds a chain of small windows under the root, each
 * nested in the one before. It then walks upward from a chosen window with AncestorWalk, recording
 * each window visited and whether the walk reported reaching a top-level window. SetUp skips every
 * test when the library, either loaded function or the display is unavailable. Destroying the
 * chain's outermost window, in TearDown or between cases, removes the whole chain, since X
 * destroys a window's subwindows with it.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
#include "platform/XlibCalls.h"

#include <algorithm>
#include <vector>

namespace
{
    using platform::x11::AncestorWalk;

    // A chain of windows on a connection of the plug-in's own, each the parent of the next, the
    // first a child of the root; made through the library JUCE loads, as the platform layer does.
    class WindowChain : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // openDisplay is only tried once the loader and both function pointers are present. A
            // skip leaves display null, so the TearDown that gtest still runs closes nothing.
            if (!x.isComplete() || createWindow == nullptr || destroyWindow == nullptr || (display = x.openDisplay (nullptr)) == nullptr)
                GTEST_SKIP() << "needs an X display";
        }

        void TearDown() override
        {
            if (display != nullptr)
            {
                // Destroying the outermost window also destroys every window nested in it, so one
                // call clears the chain.
                if (!chain.empty())
                    destroyWindow (display, chain.front());
                x.closeDisplay (display);
            }
        }

        void makeChain (int length)
        {
            // Each new 8 by 8 window is created inside the previous one. With a length of 3 the
            // chain holds a child of the root, its child and that child's child, and chain.back()
            // is the deepest.
            auto parent = DefaultRootWindow (display);

            for (int i = 0; i < length; ++i)
                chain.push_back (parent = createWindow (display, parent, 0, 0, 8, 8, 0, 0, 0));
        }

        struct Walked
        {
            std::vector<::Window> windows;
            bool endedAtTopLevel = false;
        };

        Walked walkFrom (::Window start)
        {
            // Visits windows from start upward, start included, until get() returns 0, which the
            // loop takes as the end of the walk.
            Walked walked;
            AncestorWalk walk (x, display, start);

            for (; walk.get() != 0; walk.up())
                walked.windows.push_back (walk.get());

            walked.endedAtTopLevel = walk.endedAtTopLevel();
            return walked;
        }

        // The chain from its innermost window up, as many as given.
        std::vector<::Window> innermostUp (size_t count) const
        {
            // Reversed so that entry 0 is the deepest window, the same order walkFrom records;
            // count is at most chain.size() wherever it is called here.
            return { chain.rbegin(), chain.rbegin() + (std::ptrdiff_t) count };
        }

        platform::x11::Xlib x;
        // Loaded by name from the same library as x; either may be null, which SetUp checks before
        // any test uses them.
        decltype (&::XCreateSimpleWindow) createWindow = x.load<decltype (&::XCreateSimpleWindow)> ("XCreateSimpleWindow");
        decltype (&::XDestroyWindow) destroyWindow = x.load<decltype (&::XDestroyWindow)> ("XDestroyWindow");
        Display* display = nullptr;
        std::vector<::Window> chain;
    };

    TEST_F (WindowChain, aWalkGoesUpToTheTopLevelWindowOrSixtyFourWindowsAtTheMost)
    {
        struct Case
        {
            int depth;
            size_t walked;
            bool endsAtTopLevel;
        };

        // A depth of 64 walks all 64 windows and still ends at the top level, while 65 stops after
        // 64 without reaching it, so the limit sits exactly at 64.
        for (const auto& c : { Case{ 1, 1, true }, Case{ 3, 3, true }, Case{ 64, 64, true }, Case{ 65, 64, false } })
        {
            SCOPED_TRACE (juce::String (c.depth) + " deep");
            makeChain (c.depth);

            const auto walked = walkFrom (chain.back());
            EXPECT_EQ (walked.windows.size(), c.walked);
            // Compares against as many innermost windows as were actually walked, so this checks
            // which windows were visited and in what order separately from the count above.
            EXPECT_EQ (walked.windows, innermostUp (std::min (c.walked, walked.windows.size())));
            EXPECT_EQ (walked.endedAtTopLevel, c.endsAtTopLevel);

            // Clearing between cases roots each depth's chain directly at the root window and
            // leaves TearDown nothing to destroy.
            destroyWindow (display, chain.front());
            chain.clear();
        }
    }

    TEST_F (WindowChain, aWalkFromAWindowThatHasGoneEndsAtItNotAtATopLevelWindow)
    {
        makeChain (2);
        const auto gone = chain.back();
        // Once the window is destroyed the server no longer knows it, so the walk records only the
        // start and does not report a top level; the parent still goes in TearDown.
        destroyWindow (display, gone);

        const auto walked = walkFrom (gone);
        EXPECT_EQ (walked.windows, std::vector<::Window> ({ gone }));
        EXPECT_FALSE (walked.endedAtTopLevel);
    }
} // namespace
#endif
