/*
 * Hosts a VST3 module through its interfaces alone. The constructor opens the library, enters it,
 * and creates the first audio module class from the factory. It then initialises that component
 * and its edit controller with no host context and connects them, stopping with an error message
 * at the first step that fails. Each kept interface pointer holds a reference, which the
 * destructor releases in reverse order after stopping processing and terminating both halves.
 * Audio runs on one buffer of silence, and state passes through an in-memory IBStream.
 */
#include "host/DirectPlugin.h"

#include "host/OwnedByTheTest.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <cstring>

namespace aurelle_host
{
    using namespace Steinberg;

    namespace
    {
        // A successful queryInterface adds a reference, so each non-null result must be released.
        // A null object, or any result but kResultOk, gives nullptr.
        template <typename Interface>
        Interface* queryFrom (FUnknown* object)
        {
            void* found = nullptr;
            if (object == nullptr || object->queryInterface (Interface::iid.toTUID(), &found) != kResultOk)
                return nullptr;
            return static_cast<Interface*> (found);
        }

        template <typename Interface>
        void releaseAndClear (Interface*& object)
        {
            if (object != nullptr)
                object->release();
            object = nullptr;
        }

        // A host's stream over bytes in memory, read from the start or written at the end.
        // Owned by the caller, on its stack.
        struct MemoryStream final : public OwnedByTheTest<IBStream>
        {
            MemoryStream() = default;
            explicit MemoryStream (const juce::MemoryBlock& bytes) :
                data (bytes) {}

            tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
            {
                // Copies what remains, at most numBytes: with 10 bytes at position 8, a request
                // for 5 copies 2, and the next read copies 0 yet still returns kResultOk.
                const auto count = juce::jlimit<int64> (0, static_cast<int64> (data.getSize()) - position, numBytes);
                if (count > 0)
                    std::memcpy (buffer, static_cast<const char*> (data.getData()) + position, static_cast<size_t> (count));
                position += count;
                if (numBytesRead != nullptr)
                    *numBytesRead = static_cast<int32> (count);
                return kResultOk;
            }

            tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
            {
                // Truncates at the position before appending, so writing after a seek back drops
                // the old tail: 10 bytes, position 4 and a 3-byte write leave 7.
                data.setSize (static_cast<size_t> (position), true);
                data.append (buffer, static_cast<size_t> (numBytes));
                position += numBytes;
                if (numBytesWritten != nullptr)
                    *numBytesWritten = numBytes;
                return kResultOk;
            }

            tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
            {
                const auto size = static_cast<int64> (data.getSize());
                auto base = size; // kIBSeekEnd
                if (mode == kIBSeekSet)
                    base = 0;
                else if (mode == kIBSeekCur)
                    base = position;
                // Clamped to the data: from position 4, kIBSeekCur with -6 lands on 0, not -2. An
                // unknown mode measures from the end.
                position = juce::jlimit<int64> (0, size, base + pos);
                if (result != nullptr)
                    *result = position;
                return kResultTrue;
            }

            tresult PLUGIN_API tell (int64* pos) override
            {
                if (pos != nullptr)
                    *pos = position;
                return kResultTrue;
            }

            juce::MemoryBlock data;
            int64 position = 0;
        };
    } // namespace

    DirectPlugin::DirectPlugin (const juce::File& module)
    {
        using EntryFunction = bool (*) (void*);
        using FactoryFunction = IPluginFactory*(PLUGIN_API*) ();

        // Each failure records error and returns, leaving later pointers null so the destructor
        // releases only what was made.
        if (!library.open (module.getFullPathName()))
        {
            error = "cannot load " + module.getFullPathName();
            return;
        }

        // ModuleEntry is optional; without it, or when it returns false, entered stays false and
        // ModuleExit is never called.
        if (auto entry = (EntryFunction) library.getFunction ("ModuleEntry"))
            entered = entry (library.getNativeHandle());

        auto getFactory = (FactoryFunction) library.getFunction ("GetPluginFactory");
        factory = getFactory != nullptr ? getFactory() : nullptr;

        if (factory == nullptr)
        {
            error = "the module has no factory";
            return;
        }

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, "Audio Module Class") == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid.toTUID(), (void**) &component);
        }

        TUID controllerClass{};
        // The chain short-circuits, so each step runs only after every earlier one succeeded. The
        // controller's class ID comes from the component.
        if (component == nullptr || component->initialize (nullptr) != kResultOk || component->getControllerClassId (controllerClass) != kResultOk || factory->createInstance (controllerClass, Vst::IEditController::iid.toTUID(), (void**) &controller) != kResultOk || controller == nullptr || controller->initialize (nullptr) != kResultOk)
        {
            error = "cannot make the component and its edit controller";
            return;
        }

        processor = queryFrom<Vst::IAudioProcessor> (component);

        // The two halves find each other through their connection points, as in any host.
        componentPoint = queryFrom<Vst::IConnectionPoint> (component);
        controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);
        // Both directions are connected so either half can message the other; a missing point is
        // recorded as an error, yet what was made is kept.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
        else
        {
            error = "the component and its controller cannot be connected";
        }
    }

    DirectPlugin::~DirectPlugin()
    {
        // Stops processing and deactivates before anything is disconnected or released, the
        // reverse of startProcessing.
        if (processing)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        releaseAndClear (componentPoint);
        releaseAndClear (controllerPoint);

        // Going through terminateController keeps a controller the test already terminated from
        // being terminated twice.
        terminateController();
        releaseAndClear (controller);

        releaseAndClear (processor);
        if (component != nullptr)
            component->terminate();
        releaseAndClear (component);
        releaseAndClear (factory);

        if (entered)
            if (auto exit = (bool (*)()) library.getFunction ("ModuleExit"))
                exit();
    }

    void DirectPlugin::terminateController()
    {
        // The flag is set even without a controller, so every later call, the destructor's
        // included, does nothing.
        if (controller != nullptr && !controllerTerminated)
            controller->terminate();
        controllerTerminated = true;
    }

    bool DirectPlugin::startProcessing (double sampleRate, int blockSize)
    {
        // A repeated call returns true without redoing setup; with no IAudioProcessor it returns
        // false.
        if (processor == nullptr || processing)
            return processing;

        // Setup precedes bus activation and setActive, with setProcessing last, the VST3 start-up
        // order.
        Vst::ProcessSetup setup{ Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        if (processor->setupProcessing (setup) != kResultOk)
            return false;

        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

        if (component->setActive (true) != kResultOk)
            return false;

        processor->setProcessing (true);
        samplesPerBlock = blockSize;
        // Four block-sized channels, two inputs then two outputs: 2048 floats for a 512-sample
        // block.
        silence.assign (static_cast<size_t> (blockSize) * 4, 0.0f);
        processing = true;
        return true;
    }

    tresult DirectPlugin::process (Vst::IParameterChanges* input, Vst::IParameterChanges* output)
    {
        if (!processing)
            return kNotInitialized;

        // Cleared each call so whatever the plug-in wrote last time, in place or to outputs, is
        // gone and every input block is silence.
        std::fill (silence.begin(), silence.end(), 0.0f);
        const auto block = static_cast<size_t> (samplesPerBlock);
        // With 512 samples, inputs start at offsets 0 and 512 and outputs at 1024 and 1536; these
        // pointer arrays live only for this call.
        float* inputs[] = { silence.data(), silence.data() + block };
        float* outputs[] = { silence.data() + 2 * block, silence.data() + 3 * block };

        Vst::AudioBusBuffers in{};
        in.numChannels = 2;
        in.channelBuffers32 = inputs;
        Vst::AudioBusBuffers out{};
        out.numChannels = 2;
        out.channelBuffers32 = outputs;

        Vst::ProcessData data{};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = samplesPerBlock;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = input;
        data.outputParameterChanges = output;
        return processor->process (data);
    }

    juce::MemoryBlock DirectPlugin::saveComponentState()
    {
        MemoryStream stream;
        if (component != nullptr)
            component->getState (&stream);
        return stream.data;
    }

    bool DirectPlugin::restoreState (const juce::MemoryBlock& state)
    {
        if (component == nullptr || controller == nullptr)
            return false;

        // Separate streams let each half read from the start of the same bytes; a shared one would
        // leave the controller where the component stopped.
        MemoryStream forComponent (state);
        MemoryStream forController (state);
        const auto restored = component->setState (&forComponent) == kResultOk;
        // What the controller answers is its own affair (JUCE's reads the component, and the
        // SDK's base class it returns from says kNotImplemented).
        controller->setComponentState (&forController);
        // Only the component's answer counts.
        return restored;
    }
} // namespace aurelle_host
