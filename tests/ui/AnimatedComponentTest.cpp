#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    TEST (AnimatedComponentFrameTime, FirstFrameIsASixtiethThenTheGapClampedToATenth)
    {
        struct Case
        {
            double lastFrameTime, timestamp, expected;
            const char* what;
        };
        const Case cases[]{
            { 0.0, 1234.5, 1.0 / 60.0, "first frame, whatever its timestamp" },
            { -1.0, 3.0, 1.0 / 60.0, "a last frame time not above 0 counts as none" },
            { 10.0, 10.016, 0.016, "one display frame" },
            { 10.0, 10.5, 0.1, "0.5 s apart" },
            { 10.0, 10.1, 0.1, "exactly the limit" },
            { 10.0, 9.9, 0.0, "the timestamp went backwards" },
            { 10.0, 10.0, 0.0, "the same timestamp twice" },
        };

        for (const auto& c : cases)
            EXPECT_NEAR (vt::frameTimeSince (c.lastFrameTime, c.timestamp), c.expected, 1e-12) << c.what;
    }

    // Records every update into a log that outlives it, so a late call would be seen.
    struct Recorder : vt::AnimatedComponent
    {
        explicit Recorder (std::vector<double>& logToUse) :
            log (logToUse) {}
        void update (double deltaSeconds) override { log.push_back (deltaSeconds); }
        std::vector<double>& log;
    };

    // Counts its paints and keeps the default update, which repaints.
    struct PaintCounter : vt::AnimatedComponent
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    int countOf (const std::vector<double>& log, double delta)
    {
        return (int) std::count (log.begin(), log.end(), delta);
    }

    TEST (AnimatedComponent, OffScreenTheFallbackUpdatesWithAThirtiethEvery33Milliseconds)
    {
        std::vector<double> log;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        Recorder component (log);
        component.setBounds (0, 0, 50, 20);
        aurelle_test::pumpMessagesFor (400);
        // A busy machine may deliver fewer in that time; none at all is the fault.
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return log.size() >= 4u; },
                                                      10000));
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // A late tick is not made up for, so the time that really passed (pumping can overrun
        // on a busy machine) holds at most one tick per 33 ms, plus the one already due when it
        // ended; a busy machine (a sanitizer build, other jobs) may deliver fewer, never none.
        EXPECT_GE (log.size(), 4u);
        EXPECT_LE ((double) log.size(), elapsed / 33.0 + 1.0) << "in " << elapsed << " ms";
        EXPECT_EQ (countOf (log, 1.0 / 30.0), (int) log.size()) << "every update comes from the fallback";
    }

    TEST (AnimatedComponent, OnScreenVerticalBlanksDriveUpdatesAndTheFallbackStaysSilent)
    {
        AURELLE_REQUIRE_DISPLAY();

        std::vector<double> log;
        Recorder component (log);
        component.setBounds (40, 40, 120, 60);
        const vt::test::ScopedDesktopWindow window (component);

        // The first vertical blank gives a sixtieth, whatever the fallback did before it.
        const auto blanksArrived = aurelle_test::pumpMessagesUntil ([&]
                                                                    { return countOf (log, 1.0 / 60.0) > 0; },
                                                                    5000);
#if JUCE_WINDOWS
        // Windows waits on the graphics driver's vertical blank, which an emulated display may never give.
        if (!blanksArrived)
            GTEST_SKIP() << "this display gives no vertical blanks";
#endif
        ASSERT_TRUE (blanksArrived);
        log.clear();
        aurelle_test::pumpMessagesFor (300);
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return log.size() >= 5u; },
                                                      10000));
        EXPECT_EQ (countOf (log, 1.0 / 30.0), 0);
        for (const auto delta : log)
        {
            EXPECT_GE (delta, 0.0);
            EXPECT_LE (delta, 0.1);
        }
    }

    TEST (AnimatedComponent, SubclassWithoutUpdateIsRepaintedEveryFrame)
    {
        AURELLE_REQUIRE_DESKTOP_REPAINTS();

        PaintCounter component;
        component.setBounds (40, 40, 120, 60);
        // Exposures of the window then draw the cached picture, so only repaint() reaches paint.
        component.setBufferedToImage (true);
        const vt::test::ScopedDesktopWindow window (component);
        aurelle_test::pumpMessagesFor (200);
        component.paints = 0;

        // Without update nothing else would ask this still component to paint again.
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return component.paints >= 5; },
                                                      10000))
            << component.paints << " paints";
    }

    TEST (AnimatedComponent, DestroyedWhileItsTimersAreDueCallsNothingAfterwards)
    {
        struct Case
        {
            bool onScreen;
            const char* what;
        };

        for (const auto& c : { Case{ false, "off screen: the fallback is due" }, Case{ true, "on screen: vertical blank and fallback due" } })
        {
            if (c.onScreen && !vt::test::hasDisplay())
                continue;

            std::vector<double> log;
            juce::Component window;
            window.setBounds (40, 40, 120, 60);
            auto component = std::make_unique<Recorder> (log);
            window.addAndMakeVisible (*component);
            component->setBounds (window.getLocalBounds());
            std::unique_ptr<vt::test::ScopedDesktopWindow> onDesktop;

            if (c.onScreen)
                onDesktop = std::make_unique<vt::test::ScopedDesktopWindow> (window);

            ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                          { return !log.empty(); },
                                                          10000))
                << c.what;

            // Blocking the message thread lets every timer come due without being delivered.
            juce::Thread::sleep (80);
            component.reset();
            const auto callsBefore = log.size();
            aurelle_test::pumpMessagesFor (200);

            EXPECT_EQ (log.size(), callsBefore) << c.what;
        }
    }
} // namespace
