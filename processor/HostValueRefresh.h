#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace ambient
{
    // After a state restore, tells the host once more what every parameter holds, from the next
    // audio block. JUCE 7.0.5's VST3 wrapper keeps, per parameter, the last value a plug-in told
    // it from a thread other than its message thread, and sends each one marked since the last
    // block to the host as the plug-in's own output change at the end of the next process call.
    // It drops whatever it is told during a restore (its inSetState). So a program the host chose
    // off the message thread just before restoring (Ardour does on reopening a session) leaves
    // the program's values queued, and the host takes them as changes the plug-in made after the
    // restore and writes them back over it. Telling the wrapper again from the audio block makes
    // the restored value (or whatever the parameter holds by then) the last one told before the
    // send.
    //
    // The wrapper hears a value through its AudioProcessorListener. JUCE reaches listeners only
    // through notifications that take its listener locks, so the audio block calls the listeners
    // it has seen added directly; their removal waits until no block is inside them.
    class HostValueRefresh final
    {
    public:
        HostValueRefresh() = default;

        // Mirror juce::AudioProcessor::addListener / removeListener (never on the audio thread).
        // After listenerRemoved returns, no block calls that listener again.
        void listenerAdded (juce::AudioProcessorListener* listener) noexcept;
        void listenerRemoved (juce::AudioProcessorListener* listener) noexcept;

        // Any thread, once the restored values are in the parameters and the wrapper's setState
        // has returned, or returns before a block can see the request.
        void request() noexcept;

        // Audio thread, at the start of a block: allocates nothing and takes no lock. (JUCE
        // 7.0.5's VST3 wrapper, told a value, asks whether it runs on the message thread, which
        // takes JUCE's own brief lock, as it does for any value a plug-in sets off that thread.)
        // On the message thread it waits for a block off it, since there the wrapper would call
        // the host's performEdit from inside its process call.
        void sendIfRequested (juce::AudioProcessor& processor) noexcept;

    private:
        // The VST3 wrapper adds one listener; a host of the plain processor may add a few.
        static constexpr size_t capacity = 8;

        std::array<std::atomic<juce::AudioProcessorListener*>, capacity> listeners{};
        std::atomic<bool> requested{ false };
        std::atomic<bool> sending{ false };

        JUCE_DECLARE_NON_COPYABLE (HostValueRefresh)
    };
} // namespace ambient
