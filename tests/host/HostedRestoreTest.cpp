#include "host/HostedStateFixture.h"

#include <cmath>

using namespace aurelle_host;

// A conformance tool's round: random normalised values (between steps for every switch and
// choice), save, other random values, restore, and every parameter must read back exactly what
// the saved state implies, as the host sees it.
namespace
{
    constexpr int ownParameters = 15; // then JUCE's bypass and program-change parameters

    bool isDiscrete (const juce::AudioProcessorParameter& p) { return p.getNumSteps() < 1000; }

    float randomNormalised (const juce::AudioProcessorParameter& p, juce::Random& random)
    {
        if (!isDiscrete (p))
            return random.nextFloat();

        const auto gaps = p.getNumSteps() - 1;
        return (static_cast<float> (random.nextInt (gaps)) + 0.1f + 0.8f * random.nextFloat()) / static_cast<float> (gaps);
    }

    // The plug-in's parameter ids in its parameter order, which is the host's order too; the
    // state keeps its children in another order.
    const char* const parameterIDs[ownParameters] = { "size", "damping", "width", "freeze", "mix",
                                                      "type", "decayman", "decay", "predelay", "early",
                                                      "diffusion", "highcut", "lowcut", "mod", "output" };

    // The state chunk's "value" of each parameter, in parameter order.
    std::vector<double> chunkValues (const juce::MemoryBlock& chunk)
    {
        std::vector<double> values;
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                                  static_cast<int> (readLittleEndian32 (chunk, 4)));
        if (const auto xml = juce::parseXML (text))
            for (const auto* id : parameterIDs)
                for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                    if (child->getStringAttribute ("id") == id)
                        values.push_back (child->getDoubleAttribute ("value"));
        return values;
    }

    // A host state whose component part has the attribute text edited, the length field and
    // JUCE's private block behind our chunk kept as they were.
    juce::MemoryBlock withEditedChunk (const juce::MemoryBlock& hostState, const juce::String& from, const juce::String& to)
    {
        const auto component = componentState (hostState);
        const auto length = readLittleEndian32 (component, 4);
        const auto* bytes = static_cast<const char*> (component.getData());
        const auto text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (length)).replace (from, to);
        const auto newLength = static_cast<juce::uint32> (text.getNumBytesAsUTF8());

        juce::MemoryBlock edited (bytes, 4);
        const char lengthBytes[4] = { static_cast<char> (newLength & 0xff), static_cast<char> ((newLength >> 8) & 0xff),
                                      static_cast<char> ((newLength >> 16) & 0xff), static_cast<char> ((newLength >> 24) & 0xff) };
        edited.append (lengthBytes, 4);
        edited.append (text.toRawUTF8(), newLength);
        edited.append (bytes + 8 + length, component.getSize() - 8 - length);

        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
        auto* element = xml->getChildByName ("IComponent");
        element->deleteAllTextElements();
        element->addTextElement (edited.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    class HostedRestore : public HostedState
    {
    protected:
        juce::Random random{ 424242 };

        void setEverythingAtRandom()
        {
            for (int i = 0; i < ownParameters; ++i)
            {
                auto* p = plugin->getParameters()[i];
                p->setValueNotifyingHost (randomNormalised (*p, random));
            }
            process (*plugin);
        }

        void expectOwnValues (const std::vector<float>& expected, const char* after)
        {
            for (int i = 0; i < ownParameters; ++i)
            {
                const auto* p = plugin->getParameters()[i];
                EXPECT_NEAR (p->getValue(), expected[static_cast<size_t> (i)], 1.0e-6f) << after << ": " << p->getName (64);
            }
        }
    };
}

TEST_F (HostedRestore, everyParameterReadsBackWhatTheSavedStateImplies)
{
    ASSERT_EQ (plugin->getParameters().size(), ownParameters + 2);

    // A continuous value is saved in its own units as a float, which near the start of a skewed
    // range holds the normalised value only to a few 1e-6. What it implies is what another
    // instance reads back from it; that one was never set between steps.
    auto reference = loadBuiltPlugin (sampleRate, blockSize);
    ASSERT_NE (reference.instance, nullptr) << reference.error;
    auto& other = *reference.instance;
    other.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    other.prepareToPlay (sampleRate, blockSize);

    for (int trial = 0; trial < 25; ++trial)
    {
        SCOPED_TRACE (trial);
        setEverythingAtRandom();
        const auto saved = save (*plugin);
        const auto setByHost = values (*plugin);
        other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        process (other);

        // A switch or choice is saved at its nearest step.
        const auto inChunk = chunkValues (componentState (saved));
        ASSERT_EQ (inChunk.size(), static_cast<size_t> (ownParameters));
        std::vector<float> implied;
        for (int i = 0; i < ownParameters; ++i)
        {
            const auto* p = plugin->getParameters()[i];
            const auto index = static_cast<size_t> (i);
            if (isDiscrete (*p))
            {
                const auto gaps = static_cast<float> (p->getNumSteps() - 1);
                const auto step = std::round (setByHost[index] * gaps);
                EXPECT_EQ (inChunk[index], static_cast<double> (step)) << p->getName (64);
                implied.push_back (step / gaps);
            }
            else
            {
                implied.push_back (other.getParameters()[i]->getValue());
                EXPECT_NEAR (implied.back(), setByHost[index], 1.0e-4f) << p->getName (64);
            }
        }

        setEverythingAtRandom();
        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        process (*plugin);
        expectOwnValues (implied, "restore");
    }
}

TEST_F (HostedRestore, aProgramSwitchLeavesNoValueBetweenSteps)
{
    for (const int program : { 0, 3, 8 })
    {
        SCOPED_TRACE (program);
        plugin->setCurrentProgram (program);
        process (*plugin);
        const auto expected = values (*plugin);
        // Through another program: a host sends no switch to the program already current.
        plugin->setCurrentProgram ((program + 1) % plugin->getNumPrograms());
        setEverythingAtRandom();
        plugin->setCurrentProgram (program);
        process (*plugin);
        expectOwnValues (expected, "program switch");
    }
}

TEST_F (HostedRestore, aProgramIndexPastTheListDoesNotBringInTheLastProgram)
{
    set (*plugin, "Size", "77");
    set (*plugin, "Space", "Room");
    process (*plugin);
    const auto saved = save (*plugin);
    const auto savedValues = values (*plugin);

    // The last program (Tape Drone Hold) would set other values.
    plugin->setCurrentProgram (2);
    process (*plugin);
    const auto edited = withEditedChunk (saved, "preset=\"0\"", "preset=\"99\"");
    plugin->setStateInformation (edited.getData(), static_cast<int> (edited.getSize()));
    process (*plugin);

    EXPECT_EQ (plugin->getCurrentProgram(), 8);
    for (int i = 0; i < ownParameters; ++i)
        EXPECT_NEAR (plugin->getParameters()[i]->getValue(), savedValues[static_cast<size_t> (i)], 1.0e-6f)
            << plugin->getParameters()[i]->getName (64);
}
