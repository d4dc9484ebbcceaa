/*
 * Loads the built plug-in through JUCE's VST3 hosting and checks, as a host sees it, its
 * description, bus layouts, parameters, programs and sound. Each test gets a fresh instance from
 * the HostedPlugin fixture. A test moves parameters by text with set, prepares the instance with
 * start, and then calls render, which feeds input through processBlock in chunks of blockSize and
 * collects what comes out. energy and measureDecaySeconds reduce the rendered buffers to numbers
 * the tests compare. start must run before render, because processBlock is only called on a
 * prepared instance.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The built bundle, loaded once per test through JUCE's VST3 hosting.
    class HostedPlugin : public ::testing::Test
    {
    protected:
        // Loaded while the fixture is built, before SetUp runs; on failure instance is null and
        // error holds the reason.
        aurelle_host::LoadedPlugin loaded = aurelle_host::loadBuiltPlugin (sampleRate, blockSize);
        juce::AudioPluginInstance* plugin = loaded.instance.get();
        juce::MidiBuffer midi;

        void SetUp() override
        {
            // An assertion failing in SetUp ends the test before its body dereferences plugin.
            ASSERT_NE (plugin, nullptr) << loaded.error;
        }

        juce::AudioProcessorParameter& parameter (const char* name)
        {
            auto* p = aurelle_host::findParameterByName (*plugin, name);
            // Throwing instead of returning null makes a misspelt name a test failure rather than
            // a null dereference.
            if (p == nullptr)
                throw std::runtime_error (std::string ("host sees no parameter ") + name);
            return *p;
        }

        // Moves a parameter to the normalised value of a value in its own units, by typing the
        // value's text as a host's parameter field would.
        void set (const char* name, const juce::String& text)
        {
            auto& p = parameter (name);
            // getValueForText maps text in the parameter's own units into 0..1;
            // setValueNotifyingHost applies it as a host edit would.
            p.setValueNotifyingHost (p.getValueForText (text));
        }

        void start()
        {
            // The bus configuration and rate are declared before prepareToPlay, which reads them.
            plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            plugin->prepareToPlay (sampleRate, blockSize);
        }

        // Runs the input through the plug-in block by block and returns what comes out.
        juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input)
        {
            juce::AudioBuffer<float> output (2, input.getNumSamples());
            juce::AudioBuffer<float> block (2, blockSize);

            // Example: 3 s at 48 kHz is 144000 samples, so 281 blocks of 512 and a last block of
            // 128.
            for (int start = 0; start < input.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, input.getNumSamples() - start);
                // Only the last block shrinks; avoidReallocating keeps the storage. No clearing is
                // needed because copyFrom then overwrites all n samples.
                block.setSize (2, n, false, false, true);
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, input, channel, start, n);
                // Processing is in place, so block now holds the output.
                plugin->processBlock (block, midi);
                for (int channel = 0; channel < 2; ++channel)
                    output.copyFrom (channel, start, block, channel, 0, n);
            }
            return output;
        }

        static juce::AudioBuffer<float> impulse (int length)
        {
            juce::AudioBuffer<float> buffer (2, length);
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
            return buffer;
        }

        static double energy (const juce::AudioBuffer<float>& buffer, int start, int length)
        {
            // Sums squared samples over every channel in [start, start + length); the caller keeps
            // that range inside the buffer.
            double sum = 0.0;
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = start; i < start + length; ++i)
                    sum += juce::square (static_cast<double> (buffer.getSample (channel, i)));
            return sum;
        }

        // The time for a 60 dB decay, from the slope of the backward-integrated energy between
        // −5 and −25 dB.
        static double measureDecaySeconds (const juce::AudioBuffer<float>& buffer)
        {
            const int n = buffer.getNumSamples();
            // Backward integration: remaining[i] is the energy from sample i to the end, and the
            // extra slot n stays 0 to end the recursion.
            std::vector<double> remaining (static_cast<size_t> (n) + 1, 0.0);
            for (int i = n - 1; i >= 0; --i)
                remaining[static_cast<size_t> (i)] = remaining[static_cast<size_t> (i) + 1] + energy (buffer, i, 1);

            // Level of the remaining energy relative to the whole, in dB, so level(0) is 0 dB.
            const auto level = [&] (int i)
            { return 10.0 * std::log10 (remaining[static_cast<size_t> (i)] / remaining[0]); };
            int at5 = 0, at25 = 0;
            while (at5 < n && level (at5) > -5.0)
                ++at5;
            while (at25 < n && level (at25) > -25.0)
                ++at25;
            // The 20 dB span is scaled by 3 to reach 60 dB. Example: −5 dB at sample 4800 and −25
            // dB at 14400 give 9600 samples, which is 0.2 s, times 3 = 0.6 s.
            return 3.0 * (at25 - at5) / sampleRate;
        }
    };
}

TEST_F (HostedPlugin, describesItselfAsAStereoEffect)
{
    const auto& d = loaded.description;
    EXPECT_EQ (d.name, "Brightmere Aurelle");
    EXPECT_EQ (d.manufacturerName, "Brightmere Audio");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Fx"));
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
    // An effect without MIDI input, though the fixture still passes an empty buffer.
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (HostedPlugin, acceptsStereoOrMonoInputIntoStereoOutputOnly)
{
    // Builds a layout of one input bus and one output bus.
    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (stereo, stereo)));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (mono, stereo)));
    // A mono output is refused even from stereo input.
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (stereo, mono)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (juce::AudioChannelSet::create5point1(), stereo)));
}

TEST_F (HostedPlugin, hostSeesTheFifteenParametersWithTheirTexts)
{
    const struct
    {
        const char* name;
        const char* defaultText;
        int steps;
    } expected[] = {
        { "Size", "40.0 %", 0 },
        { "Damping", "40.0 %", 0 },
        { "Width", "100 %", 0 },
        { "Freeze", "Off", 2 },
        { "Mix", "30.0 %", 0 },
        { "Space", "Chamber", 5 },
        { "Manual Decay", "Off", 2 },
        { "Decay", "2.50 s", 0 },
        { "Pre-Delay", "10.0 ms", 0 },
        { "Early Refl.", "50.0 %", 0 },
        { "Diffusion", "70.0 %", 0 },
        { "High Cut", "20.00 kHz", 0 },
        { "Low Cut", "40.0 Hz", 0 },
        { "Modulation", "15.0 %", 0 },
        { "Output", "0.00 dB", 0 },
    };

    const auto& parameters = plugin->getParameters();
    // JUCE's VST3 client adds its program-change and bypass parameters behind the plug-in's.
    ASSERT_EQ (parameters.size(), 17);
    // Indices 15 and 16 are the two extra parameters, in either order.
    for (int i = 15; i < 17; ++i)
        EXPECT_TRUE (parameters[i] == plugin->getBypassParameter() || parameters[i]->getName (100) == "Program")
            << parameters[i]->getName (100);

    for (int i = 0; i < 15; ++i)
    {
        auto* p = parameters[i];
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (p->getName (100), expected[i].name);
        // Both the default's text and the current text must match, so a fresh instance sits at its
        // defaults.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), expected[i].defaultText);
        EXPECT_EQ (p->getCurrentValueAsText(), expected[i].defaultText);
        EXPECT_TRUE (p->isAutomatable());
        // A steps entry of 0 leaves the step count unchecked.
        if (expected[i].steps != 0)
            EXPECT_EQ (p->getNumSteps(), expected[i].steps);
    }

    auto& highCut = parameter ("High Cut");
    // Text to value and back must reproduce the text exactly.
    EXPECT_EQ (highCut.getText (highCut.getValueForText ("6.00 kHz"), 100), "6.00 kHz");
    auto& lowCut = parameter ("Low Cut");
    EXPECT_EQ (lowCut.getText (lowCut.getValueForText ("150 Hz"), 100), "150 Hz");
}

TEST_F (HostedPlugin, programListIsInitAndTheEightFactoryPrograms)
{
    const char* names[] = { "Init", "Paper Booth", "Wooden Study", "Stone Cellar", "Velvet Hall",
                            "Glass Plate", "Old Basilica", "Endless Cave", "Tape Drone Hold" };
    ASSERT_EQ (plugin->getNumPrograms(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (plugin->getProgramName (i), names[i]);
}

TEST_F (HostedPlugin, impulseBecomesADecayingStereoTail)
{
    set ("Mix", "100");
    start();
    // 3 s of impulse, 144000 samples.
    const auto out = render (impulse (int (sampleRate * 3)));

    // The windows are 0–0.5 s, 1–2 s and 2–3 s, so the tail must still sound after one second and
    // keep falling.
    const auto firstHalfSecond = energy (out, 0, int (sampleRate / 2));
    const auto secondSecond = energy (out, int (sampleRate), int (sampleRate));
    const auto thirdSecond = energy (out, int (2 * sampleRate), int (sampleRate));
    EXPECT_GT (firstHalfSecond, 0.0);
    EXPECT_GT (secondSecond, 0.0);
    EXPECT_LT (secondSecond, firstHalfSecond);
    EXPECT_LT (thirdSecond, secondSecond);

    // A stereo tail: the channels are decorrelated, not copies of each other.
    double cross = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
        cross += double (out.getSample (0, i)) * out.getSample (1, i);
    // The product of the two halves, each total energy / 2, has a square root of total / 2, so
    // identical channels give a ratio of 1; below 0.9 they differ.
    EXPECT_LT (std::abs (cross) / std::sqrt (energy (out, 0, out.getNumSamples()) / 2 * energy (out, 0, out.getNumSamples()) / 2), 0.9);
}

TEST_F (HostedPlugin, measuredDecayFollowsTheDecayParameterWithManualDecayOn)
{
    set ("Mix", "100");
    set ("Manual Decay", "On");
    // Everything apart from Decay that shapes the tail is set to zero or its lowest value.
    set ("Early Refl.", "0");
    set ("Modulation", "0");
    set ("Damping", "0");
    set ("Low Cut", "20");

    for (const double decay : { 0.8, 2.0, 4.0 })
    {
        SCOPED_TRACE (decay);
        set ("Decay", juce::String (decay));
        start();
        // Clears the previous decay's tail before the next impulse.
        plugin->reset();
        // For 0.8 s: 48000 × 0.8 × 1.5 + 48000 = 105600 samples.
        const auto out = render (impulse (int (sampleRate * decay * 1.5 + sampleRate)));
        // Allows 20 %, for example 0.8 ± 0.16 s.
        EXPECT_NEAR (measureDecaySeconds (out), decay, decay * 0.2);
    }
}

TEST_F (HostedPlugin, freezeHoldsTheTail)
{
    set ("Mix", "100");
    set ("Decay", "1");
    set ("Manual Decay", "On");
    start();
    // Half a second of impulse response fills the lines before Freeze turns on.
    render (impulse (int (sampleRate / 2)));

    set ("Freeze", "On");
    juce::AudioBuffer<float> silence (2, int (sampleRate * 4));
    silence.clear();
    const auto out = render (silence);

    // Once the 40 ms crossfade is over the lines recirculate without loss.
    const auto early = energy (out, int (sampleRate * 0.5), int (sampleRate));
    // The windows are 0.5–1.5 s and 2.5–3.5 s of the 4 s of silence; with freeze holding, their
    // energies match within 10 %.
    const auto late = energy (out, int (sampleRate * 2.5), int (sampleRate));
    EXPECT_GT (early, 1.0e-4);
    EXPECT_NEAR (late / early, 1.0, 0.1);
    // Tail length must be infinite or more than 32 s while frozen.
    EXPECT_TRUE (std::isinf (plugin->getTailLengthSeconds()) || plugin->getTailLengthSeconds() > 32.0);
}

TEST_F (HostedPlugin, mixZeroGivesTheDrySignalAndOutputGainScalesIt)
{
    set ("Mix", "0");
    start();
    juce::AudioBuffer<float> input (2, 4096);
    // A fixed seed makes the noise the same on every run.
    juce::Random noise (3);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (channel, i, noise.nextFloat() - 0.5f);

    // With Mix at 0 the output must equal the input sample for sample.
    auto out = render (input);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (out.getSample (channel, i), input.getSample (channel, i)) << channel << ":" << i;

    // Automation reaches the engine: −6 dB on the output, after its 50 ms ramp.
    set ("Output", "-6");
    out = render (input);
    // The first render of 4096 samples, about 85 ms, outlasts the ramp; the second is checked.
    out = render (input);
    // 10^(−6/20) ≈ 0.501.
    const auto expectedGain = std::pow (10.0f, -6.0f / 20.0f);
    for (int i = 3000; i < 3010; ++i)
        EXPECT_NEAR (out.getSample (0, i), input.getSample (0, i) * expectedGain, 1.0e-5f);
}

TEST_F (HostedPlugin, survivesOddBlocksAndReactivationAtAnotherRate)
{
    start();
    juce::AudioBuffer<float> empty (2, 0);
    // A zero-length block must be accepted.
    plugin->processBlock (empty, midi);

    plugin->releaseResources();
    // Reactivation at 96 kHz with 64-sample blocks, after releaseResources.
    plugin->setPlayConfigDetails (2, 2, 96000.0, 64);
    plugin->prepareToPlay (96000.0, 64);
    juce::AudioBuffer<float> small (2, 7);
    small.clear();
    small.setSample (0, 0, 1.0f);
    // A 7-sample block, smaller than the prepared block size.
    plugin->processBlock (small, midi);

    // Only finiteness is checked, not the values.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE (std::isfinite (small.getSample (0, i)) && std::isfinite (small.getSample (1, i)));
}
