#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built plug-in through JUCE's VST3 hosting, as a DAW would.
namespace aurelle_host
{
    // The path a host is given: the bundle folder on Linux, the inner DLL on Windows (JUCE
    // 7.0.5's Windows hosting opens the module file itself).
    juce::File getBuiltPluginPath();

    struct LoadedPlugin
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::PluginDescription description;
        juce::String error;
    };

    LoadedPlugin loadPlugin (const juce::File& path, double sampleRate, int blockSize);
    LoadedPlugin loadBuiltPlugin (double sampleRate = 48000.0, int blockSize = 512);

    // A plug-in parameter by its id (JUCE's host-side parameters carry the VST3 parameter's id
    // only as a number, so the plug-in's string ids are matched by name through the host's list).
    juce::AudioProcessorParameter* findParameterByName (juce::AudioProcessor& processor, const juce::String& name);
}
