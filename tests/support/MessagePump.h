#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// The plug-in is built without JUCE's modal loops (a plug-in must never run one inside a host),
// so MessageManager::runDispatchLoopUntil does not exist in its JUCE. JUCE's own dispatch of one
// system-queue message is what that loop is made of; the tests drive it directly.
namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace aurelle_test
{
    // Lets posted messages, timers and window events run for a while, as the host's message loop
    // would between two calls. Must be called on the message thread.
    inline void pumpMessagesFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, milliseconds));
        do
        {
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
                if (juce::Time::getMillisecondCounter() >= end)
                    return;
            }
            juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounter() < end);
    }

    // Pumps until the condition holds or the time is up; returns the condition's last value.
    template <typename Condition>
    bool pumpMessagesUntil (Condition&& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, timeoutMilliseconds));
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return condition();
            pumpMessagesFor (5);
        }
        return true;
    }

    // Runs the message loop until a message posted now has been handled, so everything posted
    // before it has come round once.
    inline bool pumpMessagesPostedSoFar (int timeoutMilliseconds)
    {
        auto markerRan = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([markerRan]
                                         { *markerRan = true; });
        return pumpMessagesUntil ([markerRan]
                                  { return *markerRan; },
                                  timeoutMilliseconds);
    }
}
