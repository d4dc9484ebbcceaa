/*
 * Finds and instantiates the built plug-in with JUCE's VST3 format, as a host would, and looks up
 * its parameters by display name.
 */
#include "PluginHost.h"

namespace aurelle_host
{
    juce::File getBuiltPluginPath()
    {
        const juce::File binary (AURELLE_VST3_BINARY);
#if JUCE_WINDOWS
        return binary;
#else
        // <bundle>/Contents/<arch>-linux/<name>.so
        return binary.getParentDirectory().getParentDirectory().getParentDirectory();
#endif
    }

    LoadedPlugin loadPlugin (const juce::File& path, double sampleRate, int blockSize)
    {
        LoadedPlugin result;
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, path.getFullPathName());

        // An empty result means the format recognised no plug-in in the file; instance stays null
        // and error says where it looked.
        if (found.isEmpty())
        {
            result.error = "no VST3 plug-in found in " + path.getFullPathName();
            return result;
        }

        result.description = *found.getFirst();
        // Takes the first description found; on failure JUCE fills error and instance is null, so
        // callers check instance before use.
        result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, result.error);
        return result;
    }

    LoadedPlugin loadBuiltPlugin (double sampleRate, int blockSize)
    {
        return loadPlugin (getBuiltPluginPath(), sampleRate, blockSize);
    }

    juce::AudioProcessorParameter* findParameterByName (juce::AudioProcessor& processor, const juce::String& name)
    {
        // getName(1024) asks for the name up to 1024 characters; the first matching parameter in
        // the processor's order wins, and nullptr means none matched.
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (1024) == name)
                return parameter;
        return nullptr;
    }
}
