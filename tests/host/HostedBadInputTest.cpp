// Bad input from a host through the built bundle in JUCE's VST3 hosting: samples that are not
// finite numbers, a mono input while the host bypasses the plug-in, numbers typed beyond the
// range into the host's parameter field, a play head whose tempo or position is no usable number,
// and a sample rate that is none. None of it may become bad output.

#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinite = std::numeric_limits<float>::infinity();

    class HostedBadInput : public ::testing::Test
    {
    protected:
        aurelle_host::LoadedPlugin loaded = aurelle_host::loadBuiltPlugin (sampleRate, blockSize);
        juce::AudioPluginInstance* plugin = loaded.instance.get();
        juce::MidiBuffer midi;

        void SetUp() override { ASSERT_NE (plugin, nullptr) << loaded.error; }

        juce::AudioProcessorParameter& parameter (const char* name)
        {
            auto* p = aurelle_host::findParameterByName (*plugin, name);
            if (p == nullptr)
                throw std::runtime_error (std::string ("host sees no parameter ") + name);
            return *p;
        }

        void set (const char* name, const juce::String& text)
        {
            auto& p = parameter (name);
            p.setValueNotifyingHost (p.getValueForText (text));
        }

        void start (int inputs = 2, double rate = sampleRate)
        {
            plugin->setPlayConfigDetails (inputs, 2, rate, blockSize);
            plugin->prepareToPlay (rate, blockSize);
        }

        // The input block by block through the plug-in; inputs beyond the first of a mono input
        // are what the host's buffer holds there before the call (here the same samples).
        juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input)
        {
            juce::AudioBuffer<float> output (2, input.getNumSamples());
            juce::AudioBuffer<float> block (2, blockSize);

            for (int start = 0; start < input.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, input.getNumSamples() - start);
                block.setSize (2, n, false, false, true);
                block.clear();
                for (int channel = 0; channel < input.getNumChannels(); ++channel)
                    block.copyFrom (channel, 0, input, channel, start, n);
                plugin->processBlock (block, midi);
                for (int channel = 0; channel < 2; ++channel)
                    output.copyFrom (channel, start, block, channel, 0, n);
            }
            return output;
        }

        static juce::AudioBuffer<float> noise (int channels, int length)
        {
            juce::AudioBuffer<float> buffer (channels, length);
            juce::Random random (2026);
            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);
            return buffer;
        }

        static int nonFiniteSamples (const juce::AudioBuffer<float>& buffer)
        {
            int count = 0;
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    count += std::isfinite (buffer.getSample (channel, i)) ? 0 : 1;
            return count;
        }

        static float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
        {
            float largest = 0.0f;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
            return largest;
        }
    };

    struct BadSample
    {
        const char* name;
        float value;
        int channel;
        const char* mix;
    };

    void PrintTo (const BadSample& c, std::ostream* os) { *os << c.name; }

    class HostedBadSamples : public HostedBadInput, public ::testing::WithParamInterface<BadSample>
    {
    };
} // namespace

// A sample that is not a finite number is heard as a silent one, at any mix: the output is that
// of the same input with 0 in its place, and the tail never carries it on.
TEST_P (HostedBadSamples, soundAsSilenceAndLeaveTheTailAsZeroWould)
{
    const auto& c = GetParam();
    const auto length = static_cast<int> (sampleRate * 2);
    const auto at = static_cast<int> (sampleRate * 0.2);

    auto clean = noise (2, length);
    clean.setSample (c.channel, at, 0.0f);
    auto bad = clean;
    bad.setSample (c.channel, at, c.value);

    set ("Mix", c.mix);
    start();
    const auto fromClean = render (clean);
    plugin->releaseResources();
    start();
    const auto fromBad = render (bad);

    EXPECT_EQ (nonFiniteSamples (fromBad), 0);
    EXPECT_LE (largestDifference (fromBad, fromClean), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (
    Samples,
    HostedBadSamples,
    ::testing::Values (BadSample{ "nanLeftMix30", notANumber, 0, "30" },
                       BadSample{ "nanRightMix30", notANumber, 1, "30" },
                       BadSample{ "plusInfinityLeftMix30", infinite, 0, "30" },
                       BadSample{ "minusInfinityRightMix30", -infinite, 1, "30" },
                       BadSample{ "nanLeftMix0", notANumber, 0, "0" },
                       BadSample{ "plusInfinityRightMix0", infinite, 1, "0" },
                       BadSample{ "minusInfinityLeftMix0", -infinite, 0, "0" }),
    [] (const ::testing::TestParamInfo<BadSample>& info)
    { return std::string (info.param.name); });

// The host's bypass (the VST3 bypass parameter) passes a mono input to both outputs, as the
// unbypassed plug-in takes it.
TEST_F (HostedBadInput, aMonoInputReachesBothOutputsWithTheHostsBypassOnOrOff)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (plugin->setBusesLayout (layout));
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    for (const bool bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "not bypassed");
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        start (1);
        auto input = noise (1, static_cast<int> (sampleRate / 2));
        const auto output = render (input);
        const auto tail = static_cast<int> (sampleRate / 4);
        EXPECT_GT (output.getMagnitude (0, tail, tail), 0.1f);
        EXPECT_GT (output.getMagnitude (1, tail, tail), 0.1f);
        if (bypassed)
            for (int channel = 0; channel < 2; ++channel)
                for (int i = blockSize; i < input.getNumSamples(); i += 997)
                    EXPECT_EQ (output.getSample (channel, i), input.getSample (0, i)) << channel << " at " << i;
        plugin->releaseResources();
    }
}

// What the host's parameter field sends through the edit controller (getParamValueByString).
TEST_F (HostedBadInput, numbersTypedBeyondTheRangeReachItsNearerEnd)
{
    const auto fiveAnd70Zeros = "5" + std::string (70, '0');
    const struct
    {
        const char* name;
        std::string text;
        const char* shown;
    } cases[] = {
        { "Output", "-inf", "-24.0 dB" },
        { "Output", "-inf dB", "-24.0 dB" },
        { "Output", "inf", "12.0 dB" },
        { "High Cut", "1e309", "20.00 kHz" },
        { "High Cut", "-1e309", "1.00 kHz" },
        { "Size", fiveAnd70Zeros, "100 %" },
        { "Decay", "1e400 s", "30.0 s" },
        { "Decay", "-infinity", "0.10 s" },
        { "Size", "nan", "0.00 %" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.name);
        EXPECT_EQ (p.getText (p.getValueForText (c.text), 100), c.shown) << c.name << " \"" << c.text << "\"";
    }
}

namespace
{
    // A host's play head: tempo and position as a test gives them, the position moving with the
    // samples processed where it is a number.
    struct TestPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            if (bpm)
                info.setBpm (*bpm);
            if (ppq)
                info.setPpqPosition (std::isfinite (*ppq) && *ppq < 1.0e6 ? *ppq + samples / sampleRate * 2.0 : *ppq);
            return info;
        }

        bool playing = false;
        std::optional<double> bpm;
        std::optional<double> ppq;
        double samples = 0.0;
    };

    struct PlayHeadCase
    {
        const char* name;
        bool playing;
        std::optional<double> bpm;
        std::optional<double> ppq;
    };

    void PrintTo (const PlayHeadCase& c, std::ostream* os) { *os << c.name; }

    class HostedVaryPace : public HostedBadInput, public ::testing::WithParamInterface<PlayHeadCase>
    {
    };
} // namespace

// Vary on Output at depth 0.3 (from 0 dB it never reaches an end, where two draws would give one
// level), rate 1/1: a steady input at mix 0 comes out at the level of each step's draw, a new one
// every two seconds at 120 bpm, whatever the host's play head says.
TEST_P (HostedVaryPace, drawsStepAfterStepWhateverThePlayHeadSays)
{
    const auto& c = GetParam();

    // The state with a Vary depth on Output, through the host's own state calls.
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    ASSERT_NE (outer, nullptr);
    auto* component = outer->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE (chunk.fromBase64Encoding (component->getAllSubText()));
    auto state = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (state, nullptr);
    for (auto* child : state->getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == "mix")
            child->setAttribute ("value", 0.0);
    auto* vary = state->getChildByName ("VARY");
    ASSERT_NE (vary, nullptr);
    vary->setAttribute ("output", 0.3);
    juce::MemoryBlock newChunk;
    juce::AudioProcessor::copyXmlToBinary (*state, newChunk);
    component->deleteAllTextElements();
    component->addTextElement (newChunk.toBase64Encoding());
    juce::MemoryBlock newHostState;
    juce::AudioProcessor::copyXmlToBinary (*outer, newHostState);
    plugin->setStateInformation (newHostState.getData(), static_cast<int> (newHostState.getSize()));

    TestPlayHead head;
    head.playing = c.playing;
    head.bpm = c.bpm;
    head.ppq = c.ppq;
    plugin->setPlayHead (&head);
    start();

    const auto stepSamples = static_cast<int> (sampleRate * 2); // 1/1 at 120 bpm
    juce::AudioBuffer<float> block (2, blockSize);
    std::set<float> levels;
    for (int step = 0; step < 5; ++step)
    {
        for (int done = 0; done < stepSamples; done += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.25f, blockSize);
            plugin->processBlock (block, midi);
            head.samples += blockSize;
        }
        EXPECT_TRUE (std::isfinite (block.getSample (0, blockSize - 1)));
        levels.insert (block.getSample (0, blockSize - 1));
    }
    plugin->setPlayHead (nullptr);

    EXPECT_GE (levels.size(), 4u) << "Vary drew " << levels.size() << " different level(s) in five steps";
}

INSTANTIATE_TEST_SUITE_P (
    PlayHeads,
    HostedVaryPace,
    ::testing::Values (PlayHeadCase{ "playingAt120", true, 120.0, 0.0 },
                       PlayHeadCase{ "stoppedWithTempoNaN", false, std::numeric_limits<double>::quiet_NaN(), std::nullopt },
                       PlayHeadCase{ "stoppedWithTempoInfinite", false, std::numeric_limits<double>::infinity(), std::nullopt },
                       PlayHeadCase{ "playingWithNoPosition", true, 120.0, std::nullopt },
                       PlayHeadCase{ "playingAtPositionNaN", true, 120.0, std::numeric_limits<double>::quiet_NaN() },
                       PlayHeadCase{ "playingAtPositionInfinite", true, 120.0, std::numeric_limits<double>::infinity() },
                       PlayHeadCase{ "playingAtPosition1e19", true, 120.0, 1.0e19 }),
    [] (const ::testing::TestParamInfo<PlayHeadCase>& info)
    { return std::string (info.param.name); });

// A host's setup with a sample rate that is none: the plug-in keeps the rate it had (44100 Hz at
// first), and its output stays finite and carries the reverb.
TEST_F (HostedBadInput, aSampleRateThatIsNoPositiveNumberIsNeverUsed)
{
    set ("Mix", "100");
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        start (2, rate);
        const auto output = render (noise (2, static_cast<int> (sampleRate)));
        EXPECT_EQ (nonFiniteSamples (output), 0);
        EXPECT_GT (output.getRMSLevel (0, 0, output.getNumSamples()), 0.01f);
        plugin->releaseResources();
    }
}
