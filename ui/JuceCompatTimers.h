#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Timing helpers that newer JUCE releases provide and 7.0.5 lacks: a timer that calls a
// function (juce::TimedCallback) and a vertical-blank attachment whose callback receives the
// frame's timestamp (7.0.5's juce::VBlankAttachment passes none). Both run their callbacks on
// the message thread and never call them once destroyed.
namespace vt
{
    /** A juce::Timer that calls a function instead of asking for a subclass. The function may be
        replaced at any time; an empty one makes the ticks do nothing. */
    class TimedCallback final : private juce::Timer
    {
    public:
        TimedCallback() = default;
        explicit TimedCallback (std::function<void()> callbackToUse);

        // Stops the timer before the function is released; a tick that is already due is then
        // dropped, not delivered.
        ~TimedCallback() override;

        using juce::Timer::getTimerInterval;
        using juce::Timer::isTimerRunning;
        using juce::Timer::startTimer;
        using juce::Timer::startTimerHz;
        using juce::Timer::stopTimer;

        std::function<void()> callback;

    private:
        void timerCallback() override;

        JUCE_DECLARE_NON_COPYABLE (TimedCallback)
        JUCE_DECLARE_NON_MOVEABLE (TimedCallback)
    };

    /** Calls a function on every vertical blank of the display that shows the component, with the
        time of that blank in seconds on the high-resolution clock
        (juce::Time::getMillisecondCounterHiRes × 0.001). The clock is read inside the callback,
        as close to the blank as JUCE 7.0.5 lets us get. It follows the component onto and off
        screen; without a window it delivers nothing. On Linux JUCE's vertical blank is a timer at
        the display's refresh rate that runs only while the component is in a real window. */
    class TimestampedVBlankAttachment final
    {
    public:
        /** The component must outlive the attachment. */
        TimestampedVBlankAttachment (juce::Component& owner, std::function<void (double timestampSeconds)> callback);
        ~TimestampedVBlankAttachment();

    private:
        std::function<void (double)> callback;
        juce::VBlankAttachment attachment; // declared last, so it detaches before the callback goes

        JUCE_DECLARE_NON_COPYABLE (TimestampedVBlankAttachment)
        JUCE_DECLARE_NON_MOVEABLE (TimestampedVBlankAttachment)
    };
} // namespace vt
