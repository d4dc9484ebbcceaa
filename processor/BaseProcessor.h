#pragma once

#include "platform/XErrorRouting.h"
#include "processor/DeliveryGate.h"
#include "processor/EditControllerRefresh.h"
#include "processor/HostValueRefresh.h"
#include "processor/Program.h"
#include "processor/ProgramChangeNotice.h"
#include "processor/StateFormat.h"
#include "processor/UserPresetStore.h"
#include "processor/VaryClock.h"
#include "processor/VaryEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ambient
{
    // The framework's processor: owns the parameters and their state tree, the Vary engine and
    // clock, one value slot per parameter for the product's signal code, the programs, the
    // randomiser's settings and the undo history. Products derive from it and implement
    // processAudio.
    class BaseProcessor : public juce::AudioProcessor,
                          public juce::ChangeBroadcaster,
                          private juce::AudioProcessorParameter::Listener
    {
    public:
        BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                       const juce::String& tagline,
                       std::uint32_t accentColour,
                       std::vector<Program> factoryPrograms,
                       double tailSeconds);
        ~BaseProcessor() override;

        static BusesProperties makeBusesProperties();

        //==============================================================================
        const juce::String getName() const override;
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using juce::AudioProcessor::processBlock;
        using juce::AudioProcessor::processBlockBypassed;
        double getTailLengthSeconds() const override { return tailSeconds; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override { return true; }

        int getNumPrograms() override;
        int getCurrentProgram() override;
        void setCurrentProgram (int index) override;
        const juce::String getProgramName (int index) override;
        void changeProgramName (int, const juce::String&) override {}

        void getStateInformation (juce::MemoryBlock& destData) override;
        void setStateInformation (const void* data, int sizeInBytes) override;

        bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

        // Kept in step with the host's listeners: a block after a restore tells them once more
        // what each parameter holds (see HostValueRefresh), and a program switch brings JUCE's
        // VST3 edit controller up to date before the host is asked to re-read it (see
        // ProgramChangeNotice). A host's thread that adds or removes one waits for a delivery of
        // the message thread's that may be calling the listeners (see DeliveryGate).
        void addListener (juce::AudioProcessorListener* listener) override;
        void removeListener (juce::AudioProcessorListener* listener) override;

        // What the message thread has under way for the host and the editors (tests watch it).
        const DeliveryGate& getDeliveryGate() const noexcept { return deliveries; }

        // The editors' change message, from the message loop through the delivery gate. It hides
        // juce::ChangeBroadcaster's own: that one's callback can still be running on the message
        // thread while a host destroys the processor on its thread.
        void sendChangeMessage();

        //==============================================================================
        // The product's audio, called at the end of every block that has at least two channels.
        virtual void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
        virtual void writeExtraState (juce::ValueTree&) {}
        virtual void readExtraState (const juce::ValueTree&) {}
        virtual void programApplied (int) {}

        //==============================================================================
        // The atomic the product reads one parameter from once per block: the value slot (Vary
        // applied) of a continuous parameter, the state tree's raw value of a switch or choice,
        // or null for an unknown id.
        std::atomic<float>* getValuePointer (const juce::String& parameterID);

        const juce::String& getTagline() const noexcept { return tagline; }
        std::uint32_t getAccentColour() const noexcept { return accentColour; }
        juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
        VaryEngine& getVary() noexcept { return vary; }
        const VaryEngine& getVary() const noexcept { return vary; }
        const std::vector<Program>& getPrograms() const noexcept { return programs; }

        // The first performance-counter bits never give the xorshift generator its one dead state.
        static std::uint32_t seedFromCounter (std::uint64_t counter) noexcept;

        // Randomising skips these parameter ids.
        void excludeFromRandomize (const juce::String& parameterID) { excludedFromRandomize.insert (parameterID); }

        //==============================================================================
        // Preset trees, plug-in state, undo history, randomiser and user presets. Everything
        // here runs on the message thread except getStateInformation / setStateInformation,
        // which run on whatever thread the host uses.

        // The current settings as a preset tree: parameters, "EXTRA" and "VARY", without the
        // random amount and the preset name.
        juce::ValueTree createPresetTree();
        // Makes the processor match a preset tree; parameters it does not name go to defaults.
        void applyPresetTree (const juce::ValueTree& tree);
        static bool isSameState (const juce::ValueTree& first, const juce::ValueTree& second);

        void pushHistory();
        void performUndoableAction (const std::function<void()>& action);
        void undo();
        void redo();
        bool canUndo();
        bool canRedo() const noexcept;
        int getHistorySize() const noexcept { return static_cast<int> (history.size()); }
        int getHistoryIndex() const noexcept { return historyIndex; }

        bool isRandomizable (const juce::String& parameterID) const;
        float getRandomAmount() const;
        void setRandomAmount (float amount);
        static void randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& generator);
        void randomize();
        void randomizeSection (const juce::StringArray& parameterIDs);

        // The name the preset bar shows. A host may restore the state on its own thread, so the
        // name and the program index are read and written under stateLock.
        juce::String getCurrentPresetName() const;
        void setCurrentPresetName (const juce::String& name);

        static juce::File getUserPresetFolder();
        static std::vector<UserPreset> getUserPresets();
        bool loadUserPreset (const juce::File& file);
        // Saves the current settings under the naming rules; on success the preset takes the
        // typed name and a change message follows. A failure changes nothing and says why.
        UserPresetSaveResult saveUserPreset (const juce::String& name, const juce::String& category);

        // Posts the recording of the first undo snapshot, taken on the message thread if nothing
        // else has started the history by then (so a second call changes nothing). Call it once
        // the most-derived object is complete; the constructor does it itself when it runs on the
        // message thread.
        void recordInitialStateWhenConstructed();

    private:
        // First, so it outlives everything below: JUCE's X connection and the platform layer's
        // meet windows a host has just destroyed, and their errors can arrive after the editor
        // has gone; while the instance lives they stay away from the host's X error handler,
        // which in a GTK 2 host ends the program.
        platform::XErrorRouting xErrorRouting;

        juce::ValueTree copyLiveState();
        // The restore itself: false, with nothing changed, when the chunk is not ours.
        bool restoreState (const void* data, int sizeInBytes);
        // Before a restored tree goes live: a child with a value for every parameter, the value
        // it holds once the restore has brought it to its implied normalised value.
        void giveEveryParameterItsValue (juce::ValueTree& restored, const std::vector<float>& implied) const;
        float valueAfterRestore (size_t index, float target) const;
        void replaceExtraAndVary (juce::ValueTree& tree);
        void restartHistory();

        // Held while the live tree is copied, replaced or its root properties are touched, and
        // around currentProgram and currentPresetName: a host may save or restore on its own
        // thread while the message thread works. The audio thread never takes it.
        mutable juce::CriticalSection stateLock;

    protected:
        // The Vary block step: new draws at step boundaries of the host tempo, the 30 ms glide,
        // and the offsets published for the knobs.
        void advanceVary (int numSamples) noexcept;

        // A host's sample rate that is not a positive finite number is never used: prepareToPlay
        // takes the rate through acceptSampleRate, which keeps the last usable one (44100 Hz
        // until the host gives one), and the block step counts at the same.
        static bool isUsableSampleRate (double rate) noexcept;
        double acceptSampleRate (double hostRate) noexcept;
        double getUsableSampleRate() const noexcept;

    private:
        // The input as the block reads it: every non-finite sample silenced, a mono input copied
        // to the second channel, any other channel past the inputs cleared.
        void takeInput (juce::AudioBuffer<float>& buffer) noexcept;
        // Each continuous parameter's value slot: its value with the current Vary offset.
        void updateValueSlots() noexcept;

    private:
        void parameterValueChanged (int parameterIndex, float newValue) override;
        void parameterGestureChanged (int, bool) override {}

        VaryEngine vary;
        // Closed first in the destructor: nothing queued for the message thread runs after it.
        DeliveryGate deliveries;
        std::atomic<bool> changeMessagePosted{ false };
        EditControllerRefresh editControllerRefresh;
        ProgramChangeNotice programChangeNotice{ *this, editControllerRefresh, deliveries };
        HostValueRefresh hostValueRefresh;
        VaryOffsets varyOffsets;
        std::uint32_t rngState = 0;
        std::vector<std::atomic<float>*> rawValues;
        std::vector<std::unique_ptr<std::atomic<float>>> variedValues;
        std::vector<juce::RangedAudioParameter*> rangedParameters;
        // What each slot was last worked out from: a block that brings the same value, depth and
        // offset again stores the same result without converting through the parameter's range
        // (pow, log and exp for a skewed one). Audio thread only.
        struct SlotSource
        {
            float value, depth, offset, result;
        };
        std::vector<SlotSource> slotSources;
        VaryClock clock;
        double lastSampleRate = 0.0;
        std::atomic<double> lastUsableSampleRate{ 44100.0 };
        bool varyAtRest = true; // offsets, from and to all 0
        bool offsetsHeld = false; // the glide has ended and its final offsets are written

    protected:
        juce::AudioProcessorValueTreeState valueTreeState;
        juce::String tagline;
        std::uint32_t accentColour = 0;
        std::vector<Program> programs;
        int currentProgram = 0;
        juce::String currentPresetName{ state_format::defaultPresetName };
        double tailSeconds = 0.0;
        std::set<juce::String> excludedFromRandomize;
        std::vector<juce::ValueTree> history;
        int historyIndex = -1;
        juce::Random random;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (BaseProcessor)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
    };
}
