#include "processor/BaseProcessor.h"

#include "editors/GenericEditor.h"
#include "platform/Platform.h"
#include "processor/InputGuard.h"
#include "processor/TempoDivision.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ambient
{
    namespace
    {
        constexpr std::uint32_t seedMix = 0x5bd1e995u;
        constexpr std::uint32_t fallbackSeed = 0x9e3779b9u;
        constexpr double varyGlideSeconds = 0.03;
    }

    std::uint32_t BaseProcessor::seedFromCounter (std::uint64_t counter) noexcept
    {
        const auto low = static_cast<std::uint32_t> (counter & 0xffffffffu);
        return low == seedMix ? fallbackSeed : (low ^ seedMix);
    }

    BaseProcessor::BusesProperties BaseProcessor::makeBusesProperties()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    BaseProcessor::BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                                  const juce::String& taglineToUse,
                                  std::uint32_t accent,
                                  std::vector<Program> factoryPrograms,
                                  double tail) :
        juce::AudioProcessor (makeBusesProperties()),
        rngState (seedFromCounter (platform::readHighResolutionCounter())),
        valueTreeState (*this, nullptr, state_format::stateType, std::move (layout)),
        tagline (taglineToUse),
        accentColour (accent),
        tailSeconds (tail)
    {
        for (auto& offset : varyOffsets)
            offset.store (0.0f, std::memory_order_relaxed);

        clock.reset();

        programs.push_back ({ state_format::defaultPresetName, {} });
        for (auto& program : factoryPrograms)
            programs.push_back (std::move (program));

        for (const auto* id : { "output", "gain", "volume", "mix" })
            excludeFromRandomize (id);

        valueTreeState.state.setProperty (state_format::randomAmountAttribute,
                                          static_cast<double> (state_format::defaultRandomAmount), nullptr);

        vary.rebuild (*this);

        const auto& parameters = getParameters();
        rawValues.reserve (static_cast<size_t> (parameters.size()));
        variedValues.reserve (static_cast<size_t> (parameters.size()));
        rangedParameters.reserve (static_cast<size_t> (parameters.size()));
        // NaN values compare unequal, so the first block works every slot out.
        slotSources.assign (static_cast<size_t> (parameters.size()),
                            { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f });

        for (auto* parameter : parameters)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            auto* raw = ranged != nullptr ? valueTreeState.getRawParameterValue (ranged->getParameterID()) : nullptr;

            rawValues.push_back (raw);
            variedValues.push_back (std::make_unique<std::atomic<float>> (raw != nullptr ? raw->load() : 0.0f));
            rangedParameters.push_back (ranged);

            if (ranged != nullptr)
                ranged->addListener (this);
        }

        // Until the host prepares us, behave as a host at its most common defaults would.
        setRateAndBufferSizeDetails (44100.0, 1024);

        // On the message thread the posted call cannot run before the most-derived constructor
        // has returned. JUCE's Linux VST3 client constructs us on the host's thread while its own
        // message thread runs, where the call could reach a half-built object: there whoever
        // creates the processor records the initial state once it is complete.
        if (juce::MessageManager::existsAndIsCurrentThread())
            recordInitialStateWhenConstructed();
    }

    BaseProcessor::~BaseProcessor()
    {
        // The host may destroy us on its thread while the message thread delivers something.
        deliveries.close();

        for (auto* ranged : rangedParameters)
            if (ranged != nullptr)
                ranged->removeListener (this);

        // A weak reference an editor or a test keeps finds us gone.
        masterReference.clear();
    }

    const juce::String BaseProcessor::getName() const
    {
        return JucePlugin_Name;
    }

    juce::AudioProcessorEditor* BaseProcessor::createEditor()
    {
        return new GenericEditor (*this);
    }

    bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
    {
        if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
            return false;

        const auto input = layouts.getMainInputChannelSet();
        if (input.isDisabled())
            return false;

        return input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono();
    }

    void BaseProcessor::addListener (juce::AudioProcessorListener* listener)
    {
        deliveries.change ([this, listener]
                           {
            juce::AudioProcessor::addListener (listener);
            hostValueRefresh.listenerAdded (listener);
            editControllerRefresh.listenerAdded (listener); });
    }

    void BaseProcessor::removeListener (juce::AudioProcessorListener* listener)
    {
        deliveries.change ([this, listener]
                           {
            editControllerRefresh.listenerRemoved (listener);
            hostValueRefresh.listenerRemoved (listener);
            juce::AudioProcessor::removeListener (listener); });
    }

    void BaseProcessor::sendChangeMessage()
    {
        // Several before the delivery make one, as juce::ChangeBroadcaster's do.
        if (!changeMessagePosted.exchange (true))
            deliveries.post ([this]
                             {
                changeMessagePosted = false;
                sendSynchronousChangeMessage(); });
    }

    std::atomic<float>* BaseProcessor::getValuePointer (const juce::String& parameterID)
    {
        if (const auto index = vary.indexOf (parameterID); index >= 0 && index < static_cast<int> (variedValues.size()))
            return variedValues[static_cast<size_t> (index)].get();

        return valueTreeState.getRawParameterValue (parameterID);
    }

    void BaseProcessor::parameterValueChanged (int parameterIndex, float newValue)
    {
        if (parameterIndex < 0 || parameterIndex >= static_cast<int> (variedValues.size()))
            return;

        auto* ranged = rangedParameters[static_cast<size_t> (parameterIndex)];
        if (ranged == nullptr)
            return;

        // JUCE's VST3 wrapper passes a host's NaN on to the listeners after the parameter has
        // refused it; the parameter's own value stands.
        const auto normalised = std::isnan (newValue) ? ranged->getValue() : newValue;
        const auto value = vary.variedValue (parameterIndex, ranged->convertFrom0to1 (normalised), varyOffsets);
        variedValues[static_cast<size_t> (parameterIndex)]->store (value, std::memory_order_relaxed);
    }

    //==============================================================================
    void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const juce::ScopedNoDenormals noDenormals;

        // Before anything that returns early. The wrapper has applied this block's automation by
        // now, so what the host is told is the value after it.
        hostValueRefresh.sendIfRequested (*this);
        programChangeNotice.blockStarting();

        takeInput (buffer);

        if (buffer.getNumChannels() < 2)
            return;

        advanceVary (buffer.getNumSamples());
        updateValueSlots();

        processAudio (buffer, midi);
    }

    void BaseProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
    {
        // A host that bypasses the plug-in still sends what the wrapper was told last.
        hostValueRefresh.sendIfRequested (*this);
        programChangeNotice.blockStarting();

        // JUCE's own bypassed block would clear the second channel of a mono input; the input
        // passes as the unbypassed block takes it. (No latency to match: the reverb reports none.)
        takeInput (buffer);
    }

    void BaseProcessor::takeInput (juce::AudioBuffer<float>& buffer) noexcept
    {
        const int numSamples = buffer.getNumSamples();
        const int numChannels = buffer.getNumChannels();
        const int numInputs = getTotalNumInputChannels();

        silenceNonFiniteSamples (buffer, numInputs);

        if (numInputs == 1 && numChannels > 1)
        {
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        }
        else
        {
            for (int channel = numInputs; channel < juce::jmin (getTotalNumOutputChannels(), numChannels); ++channel)
                buffer.clear (channel, 0, numSamples);
        }
    }

    void BaseProcessor::updateValueSlots() noexcept
    {
        // Locals, because the compiler must assume each atomic store below could change a member.
        const auto count = juce::jmin (variedValues.size(), rawValues.size());
        const auto* const raws = rawValues.data();
        const auto* const slots = variedValues.data();

        // Every offset is 0: each slot holds its parameter's value as it stands.
        if (varyAtRest)
        {
            for (size_t j = 0; j < count; ++j)
                if (const auto* raw = raws[j])
                    slots[j]->store (raw->load (std::memory_order_relaxed), std::memory_order_relaxed);
            return;
        }

        auto* const sources = slotSources.data();
        for (size_t j = 0; j < count; ++j)
        {
            const auto* raw = raws[j];
            if (raw == nullptr)
                continue;

            const auto index = static_cast<int> (j);
            const auto value = raw->load (std::memory_order_relaxed);
            const auto depth = vary.getDepth (index);
            const auto offset = j < varyOffsets.size() ? varyOffsets[j].load (std::memory_order_relaxed) : 0.0f;
            auto& source = sources[j];

            // Stored on every block all the same, so a slot a parameter change wrote from another
            // thread with an older offset lasts one block at most.
            if (!(value == source.value && depth == source.depth && offset == source.offset))
                source = { value, depth, offset, vary.variedValue (index, value, depth, offset) };
            slots[j]->store (source.result, std::memory_order_relaxed);
        }
    }

    bool BaseProcessor::isUsableSampleRate (double rate) noexcept
    {
        return rate > 0.0 && std::isfinite (rate);
    }

    double BaseProcessor::acceptSampleRate (double hostRate) noexcept
    {
        if (isUsableSampleRate (hostRate))
            lastUsableSampleRate.store (hostRate, std::memory_order_relaxed);

        return lastUsableSampleRate.load (std::memory_order_relaxed);
    }

    double BaseProcessor::getUsableSampleRate() const noexcept
    {
        const auto rate = getSampleRate();
        return isUsableSampleRate (rate) ? rate : lastUsableSampleRate.load (std::memory_order_relaxed);
    }

    namespace
    {
        // The step a position in beats falls in, while a double still counts the steps one by one
        // (below 2^52 of them, where the conversion to the 64-bit index is also defined); a
        // position that is not a finite number, or beyond that, is none.
        std::optional<std::int64_t> stepAt (double beats, double stepBeats) noexcept
        {
            constexpr double largestStep = 4503599627370496.0; // 2^52
            const auto step = std::floor (beats / stepBeats);

            if (!(std::abs (step) < largestStep))
                return std::nullopt;

            return static_cast<std::int64_t> (step);
        }
    }

    void BaseProcessor::advanceVary (int numSamples) noexcept
    {
        const auto sampleRate = getUsableSampleRate();

        if (sampleRate != lastSampleRate)
        {
            lastSampleRate = sampleRate;
            clock.restart (sampleRate);
            offsetsHeld = false;
        }

        if (vary.getActiveCount() <= 0)
        {
            // Once cleared they stay cleared until a step draws again; most blocks of most
            // sessions pass here, so the 768 stores are not repeated.
            if (!varyAtRest)
            {
                for (auto& offset : varyOffsets)
                    offset.store (0.0f, std::memory_order_relaxed);
                clock.clearOffsets();
                varyAtRest = true;
                offsetsHeld = false;
            }
            clock.glide = 1.0f;
            return;
        }

        varyAtRest = false;

        // A tempo that is not a finite number is none; a host that plays without a position the
        // steps can be counted from leaves Vary on its own clock, as a stopped one does.
        double bpm = 120.0;
        bool playing = false;
        std::optional<double> ppq;

        if (auto* host = getPlayHead())
        {
            if (const auto position = host->getPosition())
            {
                if (const auto tempo = position->getBpm(); tempo && std::isfinite (*tempo))
                    bpm = juce::jlimit (20.0, 999.0, *tempo);
                playing = position->getIsPlaying();
                if (const auto hostPpq = position->getPpqPosition())
                    ppq = *hostPpq;
            }
        }

        const auto row = juce::jlimit (0, numTempoDivisions - 1, vary.getRateIndex());
        const auto stepBeats = getTempoDivisions()[static_cast<size_t> (row)].beats;

        const auto clockBeats = clock.samplePosition / clock.sampleRate * bpm / 60.0;
        clock.samplePosition += numSamples;

        auto step = playing && ppq ? stepAt (*ppq, stepBeats) : std::nullopt;
        if (!step)
            step = stepAt (clockBeats, stepBeats);

        if (step && *step != clock.lastStep)
        {
            clock.lastStep = *step;

            for (size_t k = 0; k < clock.from.size(); ++k)
                clock.from[k] = varyOffsets[k].load (std::memory_order_relaxed);

            const auto limit = juce::jmin (vary.size(), maxVaryParameters);
            for (int j = 0; j < limit; ++j)
            {
                if (vary.getDepth (j) > 0.0f)
                {
                    auto x = rngState;
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    rngState = x;
                    clock.to[static_cast<size_t> (j)] = static_cast<float> (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
                }
                else
                {
                    clock.to[static_cast<size_t> (j)] = 0.0f;
                }
            }

            clock.glide = 0.0f;
        }

        if (clock.glide < 1.0f)
        {
            clock.glide = juce::jmin (clock.glide + static_cast<float> (numSamples / (clock.sampleRate * varyGlideSeconds)), 1.0f);
            offsetsHeld = false;
        }

        // Between the end of one glide and the next draw every offset stays what it is.
        if (offsetsHeld)
            return;
        offsetsHeld = clock.glide >= 1.0f;

        // Only the listed parameters can have a target; the offsets past them were cleared with
        // the clock and stay 0, so they are not rewritten on every block.
        const auto listed = juce::jmin (vary.size(), maxVaryParameters);
        for (int j = 0; j < listed; ++j)
        {
            const auto k = static_cast<size_t> (j);
            const auto offset = (clock.to[k] - clock.from[k]) * clock.glide + clock.from[k];
            varyOffsets[k].store (offset, std::memory_order_relaxed);
            vary.publishLiveOffset (j, offset);
        }
    }
}
