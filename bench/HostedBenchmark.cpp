// Cost per stereo frame of the built VST3 bundle loaded through JUCE's own VST3 hosting, the way a
// DAW runs it, next to juce::Reverb in the same process at the same rate and block size. The two
// are timed in alternation, many times over, and the medians are printed: on a machine shared with
// other work a single run says little.
//
//     aurelle_hosted_bench [repetitions]

#include "host/PluginHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace
{
    // Seconds of processor time spent by this thread: other programs' work on the machine does not
    // count, only what they take from its caches and cores.
    double threadSeconds()
    {
        timespec now{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
    }

    void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937& engine)
    {
        std::uniform_real_distribution<float> distribution (-0.25f, 0.25f);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, distribution (engine));
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    }

    // ns per frame of one timed stretch: about a tenth of a second of audio, the input refreshed
    // from a fixed noise block before every block, as a host's buffers would be.
    double timeBlocks (const std::function<void (juce::AudioBuffer<float>&)>& process, const juce::AudioBuffer<float>& source,
                       juce::AudioBuffer<float>& buffer, int frames)
    {
        const int blockSize = buffer.getNumSamples();
        const int blocks = std::max (1, frames / blockSize);
        double spent = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, source, channel, 0, blockSize);
            const double start = threadSeconds();
            process (buffer);
            spent += threadSeconds() - start;
        }
        return spent * 1.0e9 / (static_cast<double> (blocks) * blockSize);
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const int repetitions = argc > 1 ? std::max (1, std::atoi (argv[1])) : 15;
    constexpr double sampleRate = 48000.0;

    std::printf ("hosted through JUCE's VST3 hosting, defaults, %d alternating repetitions, medians\n", repetitions);
    std::printf ("%-8s %-6s %14s %14s %10s\n", "rate", "block", "juce::Reverb", "plug-in", "ratio");

    for (const int blockSize : { 32, 512, 4096 })
    {
        auto loaded = aurelle_host::loadBuiltPlugin (sampleRate, blockSize);
        if (loaded.instance == nullptr)
        {
            std::fprintf (stderr, "could not load the plug-in: %s\n", loaded.error.toRawUTF8());
            return 1;
        }
        auto& plugin = *loaded.instance;
        plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin.prepareToPlay (sampleRate, blockSize);

        juce::Reverb reverb;
        reverb.setSampleRate (sampleRate);
        reverb.setParameters (juce::Reverb::Parameters{});

        std::mt19937 engine (7);
        juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
        fillNoise (source, engine);
        juce::MidiBuffer midi;

        const auto hosted = [&] (juce::AudioBuffer<float>& block)
        { plugin.processBlock (block, midi); };
        const auto peer = [&] (juce::AudioBuffer<float>& block)
        {
            const juce::ScopedNoDenormals noDenormals; // the plug-in sets the same flags in its block
            reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
        };

        // A second of warm-up lets the smoothers and the glides settle.
        timeBlocks (hosted, source, buffer, static_cast<int> (sampleRate));
        timeBlocks (peer, source, buffer, static_cast<int> (sampleRate));

        std::vector<double> pluginTimes, peerTimes, ratios;
        for (int r = 0; r < repetitions; ++r)
        {
            const double p = timeBlocks (peer, source, buffer, 4800);
            const double h = timeBlocks (hosted, source, buffer, 4800);
            peerTimes.push_back (p);
            pluginTimes.push_back (h);
            ratios.push_back (h / p);
        }

        std::printf ("%-8.0f %-6d %14.1f %14.1f %9.2fx\n", sampleRate, blockSize, median (peerTimes), median (pluginTimes), median (ratios));
        plugin.releaseResources();
    }
    return 0;
}
