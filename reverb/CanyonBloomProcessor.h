#pragma once

#include "processor/BaseProcessor.h"
#include "reverb/ReverbCore.h"
#include "reverb/ReverbSettings.h"

#include <atomic>

namespace canyon_bloom
{
    // The reverb product: turns the fifteen parameters into one engine settings snapshot per
    // block, runs the engine, and adds width, dry/wet mix and output gain.
    class CanyonBloomProcessor : public ambient::BaseProcessor
    {
    public:
        CanyonBloomProcessor();
        ~CanyonBloomProcessor() override;

        void prepareToPlay (double sampleRate, int maximumBlockSize) override;
        double getTailLengthSeconds() const override;
        void reset() override;
        void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        juce::AudioProcessorEditor* createEditor() override;

        // The decay time the engine uses: the manual "decay" or the space's automatic one.
        float getEffectiveDecay() const noexcept;
        ReverbSettings makeSettings() const noexcept;

        // Meters for the echogram. The peaks only grow until the echogram swaps them with 0.
        std::atomic<float> inputPeak{ 0.0f };
        std::atomic<float> wetPeak{ 0.0f };
        std::atomic<int> blockCounter{ 0 };

    private:
        using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

        // The fifteen values one block is worked out from, each read once.
        struct Readings
        {
            float size, damping, width, freeze, mix, type, decayManual, decay, predelay, early, diffusion,
                highCut, lowCut, modulation, output;

            bool operator== (const Readings& other) const noexcept;
        };

        float read (const std::atomic<float>* value) const noexcept { return value->load (std::memory_order_relaxed); }
        Readings readParameters() const noexcept;
        static ReverbSettings makeSettings (const Readings& readings) noexcept;
        void applyReadings (const Readings& readings) noexcept;

        const std::atomic<float>* size;
        const std::atomic<float>* damping;
        const std::atomic<float>* width;
        const std::atomic<float>* freeze;
        const std::atomic<float>* mix;
        const std::atomic<float>* type;
        const std::atomic<float>* decayManual;
        const std::atomic<float>* decay;
        const std::atomic<float>* predelay;
        const std::atomic<float>* early;
        const std::atomic<float>* diffusion;
        const std::atomic<float>* highCut;
        const std::atomic<float>* lowCut;
        const std::atomic<float>* modulation;
        const std::atomic<float>* output;

        LinearSmoother mixSmoothed;
        LinearSmoother outputGainSmoothed;
        LinearSmoother widthSmoothed;

        ReverbCore core;
        // What the engine's settings and the smoothers' targets were last worked out from; most
        // blocks bring the same again, and working them out takes five pow calls.
        Readings applied{};
        bool hasApplied = false;
        // JUCE's client always prepares before processing; this keeps a host that does not from
        // reading delay lines that do not exist yet.
        bool prepared = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanyonBloomProcessor)
    };
}
