#pragma once

#include "processor/DeliveryGate.h"
#include "processor/EditControllerRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace ambient
{
    // Tells the host that the current program changed (JUCE's restartComponent), from the message
    // loop, never from inside the call that changed it.
    //
    // A host that chooses a program through its program parameter on JUCE's message thread
    // (Ardour does, with its own lock held around the call) is still inside that call when the
    // plug-in applies the program; JUCE 7.0.5's VST3 wrapper, told of the change then, still reads
    // the parameter's old value and calls the host's restartComponent at once, and a host whose
    // restartComponent takes the same lock (Ardour before 8.7) waits on itself for ever. Delivered
    // once the call has returned, the notice finds the host's value stored and asks nothing more;
    // one for a switch the host did not make (the preset bar, the preset menu) reaches it as
    // before, a message later. Only the notice is held back: every parameter's beginEdit,
    // performEdit and endEdit still reach the host from inside its call, which is how it gets the
    // program's values.
    //
    // Off the message thread (a host's own thread while JUCE's message thread is its own), the
    // wrapper keeps the program's values for the next process call's output changes and its edit
    // controller still holds the old ones. Asking the host to re-read its values then (as the
    // wrapper would, told of the switch while the program parameter reads the old value) lets a
    // host that already heard the new values from a process call take the old ones back from the
    // controller and send them in again. So the notice waits for the message thread there too,
    // and the controllers read every value before anything is asked of the host. It also waits
    // until the host has finished a process call that told it the program's values (the start
    // of the next call shows it), or for a while if the host runs none: a host that compares the
    // values it re-reads with the ones it holds (Ardour 7) takes every difference as an edit of
    // the user's, and would mark the program it has just loaded as modified.
    //
    // The notice and its waiting go through the processor's delivery gate: the host may terminate
    // its controller, or destroy the processor, while one is due.
    class ProgramChangeNotice final
    {
    public:
        ProgramChangeNotice (juce::AudioProcessor& processorToWatch,
                             EditControllerRefresh& controllersToRefresh,
                             DeliveryGate& gateToPostThrough);

        // Around one switch, on whichever thread makes it: the notice follows once every value
        // is set, and none goes out while a switch on another thread is half applied. Several
        // switches before the delivery make one notice.
        void switchStarting() noexcept;
        void switchApplied();

        // Audio thread, at the start of every process call, bypassed or not: allocates nothing
        // and takes no lock.
        void blockStarting() noexcept { blocksStarted.fetch_add (1, std::memory_order_release); }

    private:
        // Message thread, inside the gate.
        void deliver();
        void post (int delayMilliseconds);
        bool hostHasHeardTheSwitch() const;

        juce::AudioProcessor& processor;
        EditControllerRefresh& controllers;
        DeliveryGate& gate;
        std::atomic<bool> posted{ false };
        std::atomic<int> switchesUnderWay{ 0 };
        std::atomic<bool> controllersLagBehind{ false };
        std::atomic<juce::uint32> blocksStarted{ 0 };
        std::atomic<juce::uint32> blocksAtSwitch{ 0 };
        std::atomic<juce::uint32> switchTime{ 0 };

        JUCE_DECLARE_NON_COPYABLE (ProgramChangeNotice)
    };
} // namespace ambient
