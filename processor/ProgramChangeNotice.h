#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{
    // Tells the host that the current program changed (JUCE's restartComponent), without making
    // that call into a host that is still inside the call that changed it. A host that chooses a
    // program through its program parameter on its message thread (Ardour does, with its own lock
    // held around the call) is still inside that call when the plug-in applies the program, and
    // JUCE 7.0.5's VST3 wrapper, told of the change then, still reads the parameter's old value
    // and calls the host's restartComponent at once: a host whose restartComponent takes the same
    // lock (Ardour before 8.7) waits on itself for ever. So on the message thread the notice is
    // delivered from the message loop once the call has returned: a switch the host made through
    // its parameter then finds the value stored and asks nothing more, and one the host did not
    // make (the preset bar, the preset menu) reaches it as before, a message later. On any other
    // thread the wrapper defers the host's restart to the message thread itself, and the notice
    // goes at once, while the program parameter still reads the old value: that is what makes the
    // wrapper ask such a host to read the new settings back.
    //
    // Only the notice is held back. While the program is applied on the message thread, every
    // parameter's beginEdit, performEdit and endEdit still reach the host from inside its call, as
    // they should: that is how the host gets the program's values, and Ardour takes them without
    // the lock it holds around its program call.
    class ProgramChangeNotice final : private juce::AsyncUpdater
    {
    public:
        explicit ProgramChangeNotice (juce::AudioProcessor& processorToWatch);
        ~ProgramChangeNotice() override;

        // Any thread; on the message thread, several posts before the delivery make one notice.
        void post();

    private:
        void handleAsyncUpdate() override;

        juce::AudioProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE (ProgramChangeNotice)
    };
} // namespace ambient
