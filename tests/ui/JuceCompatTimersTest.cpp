/*
 * Checks two timing helpers by pumping the message loop. One is a timer that runs a stored
 * function on each tick. The other is a vertical-blank attachment that passes a component's
 * callback a time in seconds. The timer case shows that an empty function makes ticks harmless and
 * that destroying the timer drops ticks that are already due. The attachment cases show that
 * nothing arrives off screen, and that on screen the stamps rise, fall within the test's own clock
 * readings, and stop once the attachment is destroyed.
 */
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/JuceCompatTimers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    TEST (TimedCallback, CallsItsFunctionUntilStoppedAndNothingOnceDestroyedWhileDue)
    {
        int calls = 0;
        auto timer = std::make_unique<vt::TimedCallback> ([&calls]
                                                          { ++calls; });
        timer->startTimer (10);
        EXPECT_TRUE (timer->isTimerRunning());
        EXPECT_EQ (timer->getTimerInterval(), 10);
        // Waits for three ticks and fails the test if they have not come within the 10000 limit.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return calls >= 3; },
                                                      10000));

        timer->callback = nullptr; // an empty function makes the ticks do nothing
        aurelle_test::pumpMessagesFor (40);
        timer->callback = [&calls]
        { ++calls; };
        const auto before = calls;
        juce::Thread::sleep (40); // due, not yet delivered
        // Destroyed after its ticks fell due but before the loop could deliver them, so calls must
        // stay at before.
        timer.reset();
        aurelle_test::pumpMessagesFor (100);

        EXPECT_EQ (calls, before);
    }

    TEST (TimestampedVBlankAttachment, OffScreenDeliversNothing)
    {
        juce::Component component;
        int calls = 0;
        const vt::TimestampedVBlankAttachment attachment (component, [&calls] (double)
                                                          { ++calls; });
        aurelle_test::pumpMessagesFor (150);
        EXPECT_EQ (calls, 0);
    }

    TEST (TimestampedVBlankAttachment, OnScreenDeliversRisingTimestampsOfTheHighResolutionClock)
    {
        AURELLE_REQUIRE_DISPLAY();

        juce::Component component;
        component.setBounds (40, 40, 60, 40);
        std::vector<double> stamps;
        auto attachment = std::make_unique<vt::TimestampedVBlankAttachment> (component, [&] (double t)
                                                                             { stamps.push_back (t); });
        // The same clock the stamps are expected to come from, in seconds, read before the window
        // exists so that no genuine stamp can precede it.
        const auto start = juce::Time::getMillisecondCounterHiRes() * 0.001;
        const vt::test::ScopedDesktopWindow window (component);
        const auto blanksArrived = aurelle_test::pumpMessagesUntil ([&]
                                                                    { return stamps.size() >= 3; },
                                                                    5000);
#if JUCE_WINDOWS
        // Windows waits on the graphics driver's vertical blank, which an emulated display may never give.
        if (!blanksArrived)
            GTEST_SKIP() << "this display gives no vertical blanks";
#endif
        // On other platforms a display that gives no blanks fails the test instead of skipping it.
        ASSERT_TRUE (blanksArrived);
        const auto end = juce::Time::getMillisecondCounterHiRes() * 0.001;

        EXPECT_GE (stamps.front(), start);
        EXPECT_LE (stamps.back(), end);
        for (size_t i = 1; i < stamps.size(); ++i)
            EXPECT_GT (stamps[i], stamps[i - 1]);

        attachment.reset();
        const auto count = stamps.size();
        aurelle_test::pumpMessagesFor (100);
        EXPECT_EQ (stamps.size(), count);
    }
} // namespace
