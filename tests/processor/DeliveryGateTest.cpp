/*
 * Tests DeliveryGate, which runs posted callbacks on the JUCE message thread while other threads
 * may change listeners or close it. Each test posts work and then pumps the message loop with the
 * support helpers until a flag set inside a callback turns true, within a fixed limit. One
 * parameterised test starts a host thread during a delivery and checks that its change or close
 * waits for the delivery to end. Further tests show that a change made inside a delivery runs at
 * once and that nothing queued runs after close. The last shows that deliveries run on the message
 * thread in posting order, with a delay honoured.
 */
#include "processor/DeliveryGate.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using aurelle_test::pumpMessagesPostedSoFar;
using aurelle_test::pumpMessagesUntil;

namespace
{
    // Limit for every wait in this file, in milliseconds, so a broken gate fails a test instead of
    // hanging it.
    constexpr int patienceMilliseconds = 10000;

    enum class Teardown
    {
        change,
        close
    };

    struct GateCase
    {
        const char* name;
        Teardown teardown;
    };

    // Lets gtest print a case by its name in test names and failure messages.
    void PrintTo (const GateCase& c, std::ostream* os) { *os << c.name; }

    class DeliveryGateBesideAHost : public ::testing::TestWithParam<GateCase>
    {
    };

    // Until the other thread has finished or waits at the gate.
    bool finishedOrWaiting (const ambient::DeliveryGate& gate, const std::atomic<bool>& finished)
    {
        const auto end = juce::Time::getMillisecondCounter() + patienceMilliseconds;
        // Spins until the host thread either returns or is counted by getWaitingChanges, and gives
        // false once the limit passes, which the caller reports as a failure.
        while (!finished && gate.getWaitingChanges() == 0)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
} // namespace

// A host's thread that changes the listeners, or tears the owner down, while a delivery is under
// way waits until it is over, and no delivery starts while it changes them.
TEST_P (DeliveryGateBesideAHost, aTeardownOnAnotherThreadWaitsForTheDeliveryInFlight)
{
    ambient::DeliveryGate gate;
    std::atomic<bool> finished{ false };
    // Starts true, so only the delivery's own reading can make the expectation below pass.
    bool finishedDuringTheDelivery = true;
    bool delivered = false;
    std::thread host;

    gate.post ([&]
               {
                   // The host thread starts inside the delivery, so its close or change is made
                   // while this delivery is still in flight.
                   host = std::thread ([&]
                                       {
                                           if (GetParam().teardown == Teardown::close)
                                               gate.close();
                                           else
                                               gate.change ([] {});
                                           finished = true; });
                   // Holds the delivery open until the host thread is blocked at the gate; had the
                   // host's call gone through instead, finished would read true here.
                   EXPECT_TRUE (finishedOrWaiting (gate, finished));
                   finishedDuringTheDelivery = finished.load();
                   delivered = true; });

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return delivered; },
                                    patienceMilliseconds));
    // Joined only after the delivery has ended, which is when the host's change or close may
    // proceed.
    host.join();
    EXPECT_FALSE (finishedDuringTheDelivery) << "the host's thread went on while the delivery was under way";
    // Both counters return to zero: the delivery was counted out and the waiting change was let
    // through.
    EXPECT_EQ (gate.getDeliveriesInFlight(), 0);
    EXPECT_EQ (gate.getWaitingChanges(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Teardowns,
    DeliveryGateBesideAHost,
    ::testing::Values (GateCase{ "aListenerRemoved", Teardown::change },
                       GateCase{ "theOwnerDestroyed", Teardown::close }),
    [] (const ::testing::TestParamInfo<GateCase>& info)
    { return std::string (info.param.name); });

// A host that removes a listener from inside a call the delivery made, on the delivery's own
// thread, cannot wait for that delivery to end.
TEST (DeliveryGate, aChangeOnTheDeliverysOwnThreadRunsAtOnce)
{
    ambient::DeliveryGate gate;
    bool changed = false;
    bool delivered = false;

    gate.post ([&]
               {
                   // Runs on the delivering thread itself, so changed must already be set by the
                   // time delivered is.
                   gate.change ([&]
                                { changed = true; });
                   delivered = true; });

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return delivered; },
                                    patienceMilliseconds));
    EXPECT_TRUE (changed);
}

TEST (DeliveryGate, nothingQueuedRunsOnceTheGateIsClosed)
{
    int deliveries = 0;
    // Held by shared pointer so the timer callback still writes to live memory even if it fires
    // after this test has returned.
    auto markerRan = std::make_shared<bool> (false);

    {
        ambient::DeliveryGate gate;
        gate.post ([&]
                   { ++deliveries; });
        gate.post ([&]
                   { ++deliveries; },
                   10);
        // Closes from a thread other than the message thread while the immediate and the 10 ms
        // post are still queued; the post after close and the gate's destruction follow.
        std::thread ([&]
                     { gate.close(); })
            .join();
        gate.post ([&]
                   { ++deliveries; });
    }

    // JUCE's timers come due in order: one posted later with a longer delay runs after them.
    juce::Timer::callAfterDelay (30, [markerRan]
                                 { *markerRan = true; });
    ASSERT_TRUE (pumpMessagesUntil ([markerRan]
                                    { return *markerRan; },
                                    patienceMilliseconds));
    // Then runs anything else already queued, so a delivery that slipped through would have had
    // its chance to count.
    ASSERT_TRUE (pumpMessagesPostedSoFar (patienceMilliseconds));
    EXPECT_EQ (deliveries, 0);
}

TEST (DeliveryGate, anOpenGateDeliversOnTheMessageThreadInTheOrderPosted)
{
    ambient::DeliveryGate gate;
    std::vector<int> order;
    std::vector<bool> onMessageThread;
    // Records each callback's tag and whether it ran on the message thread.
    const auto record = [&] (int which)
    {
        order.push_back (which);
        onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    };

    // Posts from a worker thread; 3 is posted second but with a 10 ms delay, so 2, posted after it
    // without delay, must run before it.
    std::thread ([&]
                 {
                     gate.post ([&]
                                { record (1); });
                     gate.post ([&]
                                { record (3); },
                                10);
                     gate.post ([&]
                                { record (2); }); })
        .join();

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return order.size() == 3; },
                                    patienceMilliseconds));
    EXPECT_EQ (order, (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ (onMessageThread, (std::vector<bool>{ true, true, true }));
}
