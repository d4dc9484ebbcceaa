/*
 * Adapts two JUCE mechanisms to plain functions: a timer that forwards each tick to a replaceable
 * function, and a vertical-blank attachment that stamps each blank with the high-resolution clock
 * in seconds.
 */
#include "ui/JuceCompatTimers.h"

namespace vt
{
    TimedCallback::TimedCallback (std::function<void()> callbackToUse) :
        callback (std::move (callbackToUse)) {}

    TimedCallback::~TimedCallback()
    {
        stopTimer();
    }

    void TimedCallback::timerCallback()
    {
        if (callback)
            callback();
    }

    TimestampedVBlankAttachment::TimestampedVBlankAttachment (juce::Component& owner,
                                                              std::function<void (double)> callbackToUse) :
        callback (std::move (callbackToUse)),
        attachment (&owner, [this]
                    {
        // An empty function turns each blank into a no-op, just as an empty one does each tick.
        if (callback)
            callback (juce::Time::getMillisecondCounterHiRes() * 0.001); })
    {
    }

    TimestampedVBlankAttachment::~TimestampedVBlankAttachment() = default;
} // namespace vt
