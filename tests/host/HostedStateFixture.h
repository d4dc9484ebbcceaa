/*
 * Loads the built plug-in through JUCE's VST3 hosting and prepares it for stereo at 48 kHz in
 * 512-sample blocks, then gives each test helpers to set parameters by their display text, run a
 * few blocks, save state and read the plug-in's own chunk back out of the host's state. The
 * members `loaded` and `plugin` are initialised in declaration order, so `plugin` reads an
 * instance that already exists. If loading failed, `plugin` is null and `SetUp` stops the test
 * with `loaded.error`.
 */
#pragma once

#include "host/PluginHost.h"

#include <gtest/gtest.h>

// The built plug-in loaded and activated through JUCE's VST3 hosting, with the calls a host
// makes around saving and restoring a project.
namespace aurelle_host
{
    inline constexpr double sampleRate = 48000.0;
    inline constexpr int blockSize = 512;

    inline void pumpMessages (int milliseconds = 100)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // The plug-in's own part of a host's saved state: JUCE's host keeps the component state
    // base64-encoded under "IComponent".
    inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock bytes;
        // A blob that is not JUCE's binary XML, or that has no `IComponent` child, leaves the
        // block empty.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
            if (const auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());
        return bytes;
    }

    // This needs four readable bytes at `offset`. For example, bytes `2C 01 00 00` give 300.
    inline juce::uint32 readLittleEndian32 (const juce::MemoryBlock& block, size_t offset)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData()) + offset;
        return static_cast<juce::uint32> (b[0]) | (static_cast<juce::uint32> (b[1]) << 8) | (static_cast<juce::uint32> (b[2]) << 16) | (static_cast<juce::uint32> (b[3]) << 24);
    }

    class HostedState : public ::testing::Test
    {
    protected:
        aurelle_host::LoadedPlugin loaded = aurelle_host::loadBuiltPlugin (sampleRate, blockSize);
        juce::AudioPluginInstance* plugin = loaded.instance.get();

        void SetUp() override
        {
            // A failed assertion here ends `SetUp`, and the test body then does not run.
            ASSERT_NE (plugin, nullptr) << loaded.error;
            plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            plugin->prepareToPlay (sampleRate, blockSize);
            pumpMessages();
        }

        juce::AudioProcessorParameter& parameter (juce::AudioProcessor& processor, const char* name)
        {
            auto* p = aurelle_host::findParameterByName (processor, name);
            // Throwing fails the test with the missing name, rather than dereferencing null.
            if (p == nullptr)
                throw std::runtime_error (std::string ("host sees no parameter ") + name);
            return *p;
        }

        void set (juce::AudioProcessor& processor, const char* name, const juce::String& text)
        {
            auto& p = parameter (processor, name);
            // The text becomes a normalised 0..1 value, which is set the way host automation would
            // set it.
            p.setValueNotifyingHost (p.getValueForText (text));
        }

        // A few blocks, so that edits reach the plug-in the way a playing host delivers them.
        void process (juce::AudioProcessor& processor)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int i = 0; i < 4; ++i)
            {
                // Clearing each time means one block's output is never fed back as the next
                // block's input.
                buffer.clear();
                processor.processBlock (buffer, midi);
            }
            // This lets asynchronous notifications raised during processing be delivered before
            // the caller saves or reads values.
            pumpMessages();
        }

        juce::MemoryBlock save (juce::AudioProcessor& processor)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        std::vector<float> values (juce::AudioProcessor& processor)
        {
            std::vector<float> v;
            // The values follow the order of `getParameters()`, so two vectors from the same
            // plug-in compare element by element.
            for (auto* p : processor.getParameters())
                v.push_back (p->getValue());
            return v;
        }
    };
}
