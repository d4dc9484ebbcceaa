#pragma once

#include "support/MessagePump.h"
#include "support/ProcessorFixture.h"
#include "support/TemporaryHome.h"

#include <cstdlib>
#include <optional>

namespace aurelle_test
{
    // Lets posted messages (restore follow-ups, the first history snapshot) run, as the host's
    // message loop would between two calls.
    inline void pumpMessages (int milliseconds = 30)
    {
        pumpMessagesFor (milliseconds);
    }

    inline float realValue (juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    // A state chunk built by hand from its documented layout: magic, little-endian length, text,
    // zero byte. The length field can be forced to anything.
    inline juce::MemoryBlock makeChunk (const juce::String& text,
                                        std::optional<juce::int32> lengthField = std::nullopt,
                                        const char* magic = "VC2!")
    {
        const auto utf8 = text.toRawUTF8();
        const auto textBytes = static_cast<juce::int32> (text.getNumBytesAsUTF8());
        const auto length = static_cast<juce::uint32> (lengthField.value_or (textBytes));

        juce::MemoryBlock block;
        block.append (magic, 4);
        const char lengthBytes[4] = { static_cast<char> (length & 0xff), static_cast<char> ((length >> 8) & 0xff),
                                      static_cast<char> ((length >> 16) & 0xff), static_cast<char> ((length >> 24) & 0xff) };
        block.append (lengthBytes, 4);
        block.append (utf8, static_cast<size_t> (textBytes));
        block.append ("", 1);
        return block;
    }

    inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    inline void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    struct ChangeCounter final : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) :
            broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    // A processor whose constructor-time history snapshot has been taken.
    class StateFixture : public ProcessorFixture
    {
    protected:
        void SetUp() override { pumpMessages(); }

        float value (const char* id) { return realValue (parameter (id)); }
    };
}
