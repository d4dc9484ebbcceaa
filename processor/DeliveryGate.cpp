/*
 * Implements the gate as a shared State holding one mutex, one condition variable, the thread that
 * is delivering and a nesting depth. A posted delivery captures the State's shared pointer, not
 * the gate, so the State outlives the gate while the delivery is queued. When the delivery runs,
 * it waits until no delivery is under way on another thread, does nothing once the gate is closed,
 * and otherwise raises depth around the call. A change or a close takes the same lock once depth
 * is 0 or belongs to the calling thread, so no other thread can start a delivery while it runs; a
 * close only sets closed under that lock.
 */
#include "processor/DeliveryGate.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ambient
{
    struct DeliveryGate::State
    {
        void deliver (const std::function<void()>& delivery)
        {
            const auto thisThread = std::this_thread::get_id();

            {
                std::unique_lock hold (lock);
                // The message thread is the only one that delivers, but a host that moves it (by
                // attaching an editor to its own run loop) must not have two at once.
                deliveryEnded.wait (hold, [&]
                                    { return depth == 0 || deliveringThread == thisThread; });

                if (closed)
                    return;

                // Depth counts nested deliveries on one thread. A delivery that pumps messages, so
                // that another posted one runs inside it, raises depth to 2, and the thread is
                // cleared only when depth falls back to 0.
                deliveringThread = thisThread;
                ++depth;
            }

            delivery();

            {
                const std::lock_guard hold (lock);
                if (--depth == 0)
                    deliveringThread = {};
            }
            deliveryEnded.notify_all();
        }

        // With the lock held, once no delivery is under way on another thread.
        template <typename Function>
        void whenNoneInFlightElsewhere (Function&& function)
        {
            const auto thisThread = std::this_thread::get_id();
            std::unique_lock hold (lock);
            const auto mayGoOn = [&]
            { return depth == 0 || deliveringThread == thisThread; };

            if (!mayGoOn())
            {
                // waiting is only a count for getWaitingChanges; the predicate alone decides when
                // to go on.
                ++waiting;
                deliveryEnded.wait (hold, mayGoOn);
                --waiting;
            }
            function();
        }

        mutable std::mutex lock;
        std::condition_variable deliveryEnded;
        std::thread::id deliveringThread;
        int depth = 0;
        int waiting = 0;
        bool closed = false;
    };

    DeliveryGate::DeliveryGate() :
        state (std::make_shared<State>())
    {
    }

    DeliveryGate::~DeliveryGate()
    {
        close();
    }

    void DeliveryGate::post (std::function<void()> delivery, int delayMilliseconds)
    {
        auto run = [gate = state, delivery = std::move (delivery)]
        { gate->deliver (delivery); };

        if (delayMilliseconds > 0)
            juce::Timer::callAfterDelay (delayMilliseconds, std::move (run));
        else
            juce::MessageManager::callAsync (std::move (run));
    }

    void DeliveryGate::change (const std::function<void()>& changeToMake)
    {
        state->whenNoneInFlightElsewhere (changeToMake);
    }

    void DeliveryGate::close()
    {
        state->whenNoneInFlightElsewhere ([this]
                                          { state->closed = true; });
    }

    int DeliveryGate::getDeliveriesInFlight() const
    {
        const std::lock_guard hold (state->lock);
        return state->depth;
    }

    int DeliveryGate::getWaitingChanges() const
    {
        const std::lock_guard hold (state->lock);
        return state->waiting;
    }
} // namespace ambient
