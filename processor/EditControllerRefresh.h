#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <vector>

namespace Steinberg::Vst
{
    class IEditController;
}

namespace ambient
{
    // Brings JUCE 7.0.5's VST3 edit controllers up to date with the processor before the host is
    // asked to read the parameter values again. A value a plug-in sets off JUCE's message thread
    // reaches the wrapper's controller only as an output change of the next process call, which
    // a host need not pass back to the controller (Ardour does only while the plug-in's window is
    // open); a host that answers a re-read by sending the controller's values as changes would
    // put the old settings back. The wrapper's own setComponentState reads every value from the
    // processor into the controller, the program from getCurrentProgram, and then asks the host
    // to re-read them, without telling the host of each value as an edit (a host marks a preset
    // it has just loaded as modified on such edits); it ignores the stream it is handed.
    //
    // The controller is found among the processor's listeners: JUCE's VST3 controller is the one
    // that is an IEditController.
    class EditControllerRefresh final
    {
    public:
        EditControllerRefresh() = default;

        // Mirror juce::AudioProcessor::addListener / removeListener.
        void listenerAdded (juce::AudioProcessorListener* listener);
        void listenerRemoved (juce::AudioProcessorListener* listener);

        bool hasControllers() const;

        // JUCE's message thread only, outside any call from the host, as a delivery of the
        // processor's gate: a host terminating a controller meanwhile waits there until the
        // refresh is over, as JUCE's terminate drops the processor the refresh reads from. No
        // reference is taken instead: on Linux the VST3 SDK's reference count reads its result
        // apart from the atomic step, so a release here beside the host's last one could free the
        // controller twice.
        void refresh();

    private:
        mutable std::mutex lock;
        std::vector<Steinberg::Vst::IEditController*> controllers;

        JUCE_DECLARE_NON_COPYABLE (EditControllerRefresh)
    };
} // namespace ambient
