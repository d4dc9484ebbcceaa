/*
 * Gives tests a CanyonBloomProcessor with helpers that prepare it as a host would, set parameters
 * in their own units, read the processor's value slots and run a block of silence through it.
 * TestPlayHead is a transport whose tempo and position are reported only when a test sets them.
 */
#pragma once

#include "reverb/CanyonBloomProcessor.h"

#include <gtest/gtest.h>

#include <optional>

namespace aurelle_test
{
    // A host's transport, as the play head reports it to the processor.
    struct TestPlayHead final : juce::AudioPlayHead
    {
        std::optional<double> bpm;
        bool playing = false;
        std::optional<double> ppq;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            // An unset optional leaves the field absent, so the processor sees no tempo at all
            // rather than zero.
            if (bpm)
                info.setBpm (*bpm);
            info.setIsPlaying (playing);
            if (ppq)
                info.setPpqPosition (*ppq);
            return info;
        }
    };

    // A product processor prepared the way a host activates it.
    class ProcessorFixture : public ::testing::Test
    {
    protected:
        canyon_bloom::CanyonBloomProcessor processor;

        void prepare (double sampleRate = 48000.0, int blockSize = 480)
        {
            // This runs first so that the rate and block size are already reported while
            // prepareToPlay runs.
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        juce::RangedAudioParameter& parameter (const char* id)
        {
            auto* p = processor.getValueTreeState().getParameter (id);
            // A mistyped id fails the test here instead of dereferencing null.
            if (p == nullptr)
                throw std::runtime_error (std::string ("no parameter ") + id);
            return *p;
        }

        // Sets a parameter in its own units, as a host's automation would.
        void set (const char* id, float value)
        {
            auto& p = parameter (id);
            // Maps the plain value onto the parameter's normalised range, so on a linear range
            // from 0 to 100, a value of 25 becomes 0.25.
            p.setValueNotifyingHost (p.convertTo0to1 (value));
        }

        float slot (const char* id) { return processor.getValuePointer (id)->load(); }

        void processSilence (int numSamples, int numChannels = 2)
        {
            juce::AudioBuffer<float> buffer (numChannels, numSamples);
            // A new AudioBuffer's samples are not initialised, so clearing it is what makes the
            // block silence.
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
    };
}
