/*
 * Tests the shared processor base through the fixture's processor. It covers which bus layouts are
 * accepted, the default buses, name and MIDI flags, and which parameter IDs get their own value
 * slot. It also checks how processBlock treats a mono input, a buffer with one channel,
 * zero-sample blocks and rate changes, and the exact outputs of seedFromCounter. Several tests
 * read blockCounter to tell whether a block went through processing.
 */
#include "support/ProcessorFixture.h"

using aurelle_test::ProcessorFixture;
using Layout = juce::AudioProcessor::BusesLayout;

namespace
{
    Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        // One input and one output bus, the only shape checkBusesLayoutSupported is asked about
        // here.
        Layout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }
}

TEST_F (ProcessorFixture, busRuleAcceptsStereoOrMonoInIntoStereoOut)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto none = juce::AudioChannelSet::disabled();

    // Only mono or stereo in with stereo out is accepted. A disabled input, a mono output, or a
    // set with three or more channels on either side is refused.
    const struct
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    } cases[] = {
        { stereo, stereo, true },
        { mono, stereo, true },
        { none, stereo, false },
        { stereo, mono, false },
        { mono, mono, false },
        { juce::AudioChannelSet::createLCR(), stereo, false },
        { stereo, juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (ProcessorFixture, defaultBusesAreOneStereoInputAndOutput)
{
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor.getName(), "Brightmere Aurelle");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
}

TEST_F (ProcessorFixture, valuePointersAreSlotsForContinuousAndRawValuesOtherwise)
{
    auto& state = processor.getValueTreeState();
    // Freeze, type and decayman are switches or a choice, so their pointer is the tree state's own
    // raw value; size is continuous and gets a separate slot; an unknown ID yields null.
    EXPECT_EQ (processor.getValuePointer ("freeze"), state.getRawParameterValue ("freeze"));
    EXPECT_EQ (processor.getValuePointer ("type"), state.getRawParameterValue ("type"));
    EXPECT_EQ (processor.getValuePointer ("decayman"), state.getRawParameterValue ("decayman"));
    EXPECT_NE (processor.getValuePointer ("size"), state.getRawParameterValue ("size"));
    EXPECT_EQ (processor.getValuePointer ("nonsense"), nullptr);
}

TEST_F (ProcessorFixture, monoInputIsCopiedToTheRightChannelBeforeProcessing)
{
    // Declares one input channel while the buffer below still has two, as a host hands a mono
    // input over.
    processor.setPlayConfigDetails (1, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    set ("mix", 0.0f);
    processor.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, std::sin (0.1f * static_cast<float> (i)));
        buffer.setSample (1, i, 123.0f); // whatever the host left there
    }
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Mix 0 leaves the dry signal, so both channels carry the mono input.
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), std::sin (0.1f * static_cast<float> (i)));
        // The right channel must equal the left exactly, so the 123.0 left in it was replaced by
        // the copied input before processing.
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
    }
}

TEST_F (ProcessorFixture, bufferWithOneChannelIsLeftAloneAndRunsNoVaryStep)
{
    prepare();
    // Gives size a nonzero vary depth, so a vary step, had one run, would show in its live offset.
    processor.getVary().setDepth (processor.getVary().indexOf ("size"), 0.5f);
    const auto blocksBefore = processor.blockCounter.load();

    juce::AudioBuffer<float> buffer (1, 32);
    buffer.clear();
    buffer.setSample (0, 3, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // With fewer than two channels the block is skipped entirely: the counter does not advance,
    // the sample keeps 0.5, the size offset stays 0 despite its depth, and the slot keeps the
    // default 40.
    EXPECT_EQ (processor.blockCounter.load(), blocksBefore);
    EXPECT_EQ (buffer.getSample (0, 3), 0.5f);
    EXPECT_EQ (processor.getVary().getLiveOffset (processor.getVary().indexOf ("size")), 0.0f);
    EXPECT_FLOAT_EQ (slot ("size"), 40.0f);
}

TEST_F (ProcessorFixture, withoutVaryEverySlotEqualsItsRawValueAfterABlock)
{
    prepare();
    set ("size", 73.0f);
    set ("highcut", 4321.0f);
    set ("output", -6.5f);
    processSilence (480);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        // Compared exactly rather than within a tolerance: with no vary depth set, each slot must
        // carry its raw value unchanged.
        EXPECT_EQ (slot (id.toRawUTF8()), processor.getValueTreeState().getRawParameterValue (id)->load()) << id;
    }
}

TEST_F (ProcessorFixture, zeroSampleBlocksAndRateChangesKeepWorking)
{
    // Three prepares at different rates and block sizes, one of 7 samples, with an empty block
    // among the calls; blockCounter must then read 3.
    prepare (44100.0, 512);
    processSilence (0);
    prepare (96000.0, 4096);
    processSilence (4096);
    prepare (22050.0, 7);
    processSilence (7);
    EXPECT_EQ (processor.blockCounter.load(), 3);
}

TEST (ProcessorSeed, counterBitsNeverSeedZero)
{
    // Pins exact outputs. The first two show that, for this low word, the counter's upper 32 bits
    // do not change the seed, and a zero counter still gives a nonzero seed.
    EXPECT_EQ (ambient::BaseProcessor::seedFromCounter (0x5bd1e995u), 0x9e3779b9u);
    EXPECT_EQ (ambient::BaseProcessor::seedFromCounter (0x123456785bd1e995ull), 0x9e3779b9u);
    EXPECT_EQ (ambient::BaseProcessor::seedFromCounter (0), 0x5bd1e995u);
    EXPECT_EQ (ambient::BaseProcessor::seedFromCounter (0xffffffff00000001ull), 0x5bd1e994u);
}
