// Prints what a VST3 host sees of the plug-in: its buses, parameters and programs, and the
// reverb tail that an impulse turns into. Exits non-zero when the plug-in cannot be loaded or
// does not reverberate.
#include "host/PluginHost.h"

#include <cmath>
#include <iostream>

namespace
{
    // Returns the RMS level in dB of samples start to start + length across all channels together;
    // a steady 0.5 on both channels gives 20 log10 0.5, about -6.02. A silent range returns -999
    // instead of taking log10 (0).
    double blockLevelDb (const juce::AudioBuffer<float>& buffer, int start, int length)
    {
        double sum = 0.0;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = start; i < start + length; ++i)
                sum += juce::square (double (buffer.getSample (channel, i)));
        const auto rms = std::sqrt (sum / (length * buffer.getNumChannels()));
        return rms > 0.0 ? 20.0 * std::log10 (rms) : -999.0;
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // The first argument, read as UTF-8, names the plug-in to load; without it the path of the
    // built plug-in is used.
    const auto path = argc > 1 ? juce::File (juce::CharPointer_UTF8 (argv[1])) : aurelle_host::getBuiltPluginPath();

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto loaded = aurelle_host::loadPlugin (path, sampleRate, blockSize);
    if (loaded.instance == nullptr)
    {
        std::cerr << "Could not load " << path.getFullPathName() << ": " << loaded.error << "\n";
        return 1;
    }

    auto& plugin = *loaded.instance;
    const auto& d = loaded.description;
    std::cout << "Loaded " << path.getFullPathName() << "\n"
              << "  " << d.name << " " << d.version << " by " << d.manufacturerName
              << " (" << d.pluginFormatName << ", " << d.category << ")\n"
              << "  buses: " << plugin.getBusCount (true) << " input ("
              << plugin.getChannelLayoutOfBus (true, 0).getDescription() << "), "
              << plugin.getBusCount (false) << " output (" << plugin.getChannelLayoutOfBus (false, 0).getDescription() << ")\n"
              << "  parameters:\n";

    for (auto* parameter : plugin.getParameters())
        std::cout << "    " << parameter->getName (64).paddedRight (' ', 14)
                  << " default " << parameter->getText (parameter->getDefaultValue(), 64) << "\n";

    std::cout << "  programs:";
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        std::cout << (i == 0 ? " " : ", ") << plugin.getProgramName (i);
    std::cout << "\n";

    // An impulse through the wet signal alone, at the factory defaults otherwise.
    if (auto* mix = aurelle_host::findParameterByName (plugin, "Mix"))
        mix->setValueNotifyingHost (1.0f);
    // If no parameter is named Mix, the mix stays at its default. Two channels in and two out are
    // set before prepareToPlay is called.
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    const int seconds = 3;
    // Three seconds at 48 kHz, 144000 samples, processed in place: the impulse goes in at sample 0
    // and the tail is read back from the same buffer.
    juce::AudioBuffer<float> out (2, int (sampleRate) * seconds);
    out.clear();
    out.setSample (0, 0, 1.0f);
    out.setSample (1, 0, 1.0f);
    juce::MidiBuffer midi;
    for (int start = 0; start < out.getNumSamples(); start += blockSize)
    {
        // The block refers to out's own channel data at offset start, so processBlock writes back
        // into out; the last of the 282 blocks holds only 144000 - 281 x 512 = 128 samples.
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, out.getNumSamples() - start));
        plugin.processBlock (block, midi);
    }

    std::cout << "  impulse response, level per quarter second (dB RMS):\n   ";
    bool decays = true;
    double previous = 0.0;
    // Twelve windows of 12000 samples each.
    for (int quarter = 0; quarter < seconds * 4; ++quarter)
    {
        const auto level = blockLevelDb (out, quarter * int (sampleRate) / 4, int (sampleRate) / 4);
        std::cout << " " << juce::String (level, 1);
        // The first two quarters are not checked; from the third on, a level more than 0.5 dB
        // above the quarter before marks the tail as not decaying.
        if (quarter > 1 && level > previous + 0.5)
            decays = false;
        previous = level;
    }
    std::cout << "\n";

    plugin.releaseResources();
    const auto first = blockLevelDb (out, 0, int (sampleRate) / 4);
    // The run fails when a rise was found or when the first quarter is below -80 dB, too quiet to
    // count as output.
    if (!decays || first < -80.0)
    {
        std::cerr << "The plug-in did not produce a decaying tail.\n";
        return 1;
    }

    std::cout << "The plug-in loads and reverberates.\n";
    return 0;
}
