#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace ambient
{
    // What the processor leaves JUCE's message thread to do later (the program notice and the
    // controllers' refresh, the follow-up of a restore, the first undo snapshot, a change message
    // for the editors) runs through one gate, and so does every change of the processor's
    // listeners.
    //
    // A host adds, removes and terminates listeners, and destroys the processor, on a thread of its
    // own while the message thread works. JUCE 7.0.5 reads its listener list without its lock when
    // it tells the listeners and calls each one outside it, and a juce::Timer or AsyncUpdater
    // stopped off the message thread can still be inside its callback. So a change waits for a
    // delivery in flight on another thread and holds off new ones until it is done; once the gate
    // is closed, a delivery still queued runs nothing.
    //
    // A queued delivery keeps only the gate's own state alive, never its owner: the owner closes
    // the gate before anything its deliveries use is destroyed.
    class DeliveryGate final
    {
    public:
        DeliveryGate();
        ~DeliveryGate();

        // Any thread. Runs the delivery on JUCE's message thread, as a message of its own or once
        // the delay has passed, unless the gate is closed by then.
        void post (std::function<void()> delivery, int delayMilliseconds = 0);

        // Any thread but the audio thread. Waits for a delivery in flight on another thread, then
        // runs the change while none can start. On the thread of the delivery in flight (a host
        // that terminates a listener from inside the call a delivery made) it runs at once.
        void change (const std::function<void()>& changeToMake);

        // Waits as a change does; from then on nothing posted runs. Closing again does nothing.
        void close();

        // For tests: deliveries under way, and changes (or closes) waiting for one to end.
        int getDeliveriesInFlight() const;
        int getWaitingChanges() const;

    private:
        struct State;
        std::shared_ptr<State> state;

        JUCE_DECLARE_NON_COPYABLE (DeliveryGate)
    };
} // namespace ambient
