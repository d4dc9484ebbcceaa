/*
 * Checks the plug-in's saved state as a VST3 host stores it: the layout of the component chunk, a
 * round trip into the same instance and into a fresh one, and the host's program list. Each test
 * edits the instance prepared by the fixture and calls `process` after each group of edits, so
 * that the edits have reached the plug-in before anything is saved or read.
 */
#include "host/HostedStateFixture.h"

using namespace aurelle_host;

TEST_F (HostedState, theComponentStateIsOurChunkWithTheFrameworksBypassBlockBehindIt)
{
    // The program is processed before `Size` is set, so the program's values land first and 77
    // overrides them.
    plugin->setCurrentProgram (4);
    process (*plugin);
    set (*plugin, "Size", "77");
    process (*plugin);

    const auto chunk = componentState (save (*plugin));
    // The 9 bytes are the four-byte tag, the four-byte length and the closing zero byte.
    ASSERT_GT (chunk.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (chunk.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");

    // The length sits at bytes 4 to 7 and the XML starts at byte 8. A length of 300 puts the XML
    // at bytes 8 to 307 and the zero byte at 308.
    const auto length = readLittleEndian32 (chunk, 4);
    // The comparison is strict, so the byte at `8 + length` exists to be read.
    ASSERT_LT (8u + length, chunk.getSize());
    EXPECT_EQ (bytes[8 + length], 0);
    const auto text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (length));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS "));
    // `containsAnyOf` fails on either a carriage return or a newline, so the XML must be on one
    // line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("preset"), 4);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Velvet Hall");
    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_NEAR (static_cast<double> (tree.getChildWithProperty ("id", "size")["value"]), 77.0, 1e-3);
    // The `VARY` child must be the last child of the tree.
    EXPECT_TRUE (tree.getChild (tree.getNumChildren() - 1).hasType ("VARY"));

    // Whatever follows our zero byte is the framework's own business, ending in its marker.
    const std::string marker = "JUCEPrivateData";
    // `getSize() - 9 - length` is what follows the zero byte, and it must be large enough for the
    // marker to end it.
    ASSERT_GE (chunk.getSize() - 9 - length, marker.size());
    EXPECT_EQ (std::string (bytes + chunk.getSize() - marker.size(), marker.size()), marker);
}

TEST_F (HostedState, aProjectReopensWithEverythingAsSaved)
{
    plugin->setCurrentProgram (8); // Tape Drone Hold
    process (*plugin);
    set (*plugin, "Size", "33");
    set (*plugin, "High Cut", "4500");
    set (*plugin, "Space", "Plate");
    // Bypass is switched on here and checked again in the fresh instance.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    process (*plugin);

    const auto saved = save (*plugin);
    const auto savedValues = values (*plugin);

    // Change everything, then restore into the same instance.
    plugin->setCurrentProgram (2);
    process (*plugin);
    set (*plugin, "Size", "90");
    bypass->setValueNotifyingHost (0.0f);
    process (*plugin);
    // Without this difference, the restore below would match trivially.
    ASSERT_NE (values (*plugin), savedValues);

    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    process (*plugin);
    EXPECT_EQ (values (*plugin), savedValues);
    EXPECT_EQ (plugin->getCurrentProgram(), 8);
    // Only the component chunks are compared byte for byte, not the whole host state.
    EXPECT_EQ (componentState (save (*plugin)), componentState (saved));

    // And into a fresh instance, as a reopened project would.
    auto reopened = aurelle_host::loadBuiltPlugin (sampleRate, blockSize);
    ASSERT_NE (reopened.instance, nullptr) << reopened.error;
    // The fixture prepares only its own instance, so the reopened one repeats those steps.
    reopened.instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    reopened.instance->prepareToPlay (sampleRate, blockSize);
    reopened.instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    process (*reopened.instance);
    EXPECT_EQ (values (*reopened.instance), savedValues);
    EXPECT_EQ (reopened.instance->getBypassParameter()->getValue(), 1.0f);
    EXPECT_EQ (componentState (save (*reopened.instance)), componentState (saved));
}

TEST_F (HostedState, theHostsProgramListSwitchesFactoryPrograms)
{
    // There are nine programs, indexed 0 to 8.
    ASSERT_EQ (plugin->getNumPrograms(), 9);
    EXPECT_EQ (plugin->getProgramName (0), "Init");
    EXPECT_EQ (plugin->getProgramName (5), "Glass Plate");
    EXPECT_EQ (plugin->getProgramName (8), "Tape Drone Hold");

    // Both parameters are moved away from their defaults, so the program switch has to reset them.
    set (*plugin, "Early Refl.", "90");
    set (*plugin, "Output", "-12");
    process (*plugin);
    plugin->setCurrentProgram (5);
    process (*plugin);

    EXPECT_EQ (plugin->getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (parameter (*plugin, "Early Refl.").getValue(), 0.0f);
    // The range -24 to 12 dB spans 36 dB, and 0 dB lies 24 dB above the minimum, so its normalised
    // value is 24/36, about 0.6667.
    EXPECT_NEAR (parameter (*plugin, "Output").getValue(), 24.0f / 36.0f, 1e-4f); // 0 dB on -24..12
    EXPECT_EQ (parameter (*plugin, "Space").getCurrentValueAsText(), "Plate");

    // Adding 8 skips the tag and the length. Reading without a length stops at the chunk's zero
    // byte, which ends the XML.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (componentState (save (*plugin)).getData()) + 8));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Glass Plate");
}
