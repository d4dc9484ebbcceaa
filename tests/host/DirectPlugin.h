#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <vector>

// An instance of a VST3 module made through the VST3 interfaces themselves, as any host makes
// one: the module entered, the audio component and its edit controller created, initialised and
// connected. Objects are released in the reverse order of their making.
namespace aurelle_host
{
    class DirectPlugin
    {
    public:
        explicit DirectPlugin (const juce::File& module);
        ~DirectPlugin();

        DirectPlugin (const DirectPlugin&) = delete;
        DirectPlugin& operator= (const DirectPlugin&) = delete;

        // Empty when the component and its controller are made and connected.
        const juce::String& getError() const noexcept { return error; }

        Steinberg::Vst::IComponent* getComponent() const noexcept { return component; }
        Steinberg::Vst::IEditController* getController() const noexcept { return controller; }

        // Stereo in and out, 32-bit samples, active and processing, as a host starts its engine.
        bool startProcessing (double sampleRate, int blockSize);

        // One process call of silence, with the host's parameter changes for the block and a list
        // for the plug-in's own.
        Steinberg::tresult process (Steinberg::Vst::IParameterChanges* input, Steinberg::Vst::IParameterChanges* output);

        // The host's terminate of the edit controller, as a host makes it on removing the
        // plug-in, on the calling thread; the controller is released with the rest. Once only.
        void terminateController();

        // The component's state, and a restore the way a host reopens a session: the component's
        // setState, then the controller's setComponentState with the same bytes.
        juce::MemoryBlock saveComponentState();
        bool restoreState (const juce::MemoryBlock& state);

    private:
        juce::DynamicLibrary library;
        bool entered = false;
        bool processing = false;
        bool controllerTerminated = false;
        int samplesPerBlock = 0;
        std::vector<float> silence;
        juce::String error;
        Steinberg::IPluginFactory* factory = nullptr;
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
        Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    };
} // namespace aurelle_host
