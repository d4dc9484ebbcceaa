/*
 * Builds the plugin's fifteen parameters in one fixed order: fourteen through the ambient helpers,
 * and the space choice through addSpaceTypeParameter, whose names come from spaceTypes. Each float
 * range passes either linear or a number inside the range as its last argument.
 */
#include "reverb/ParameterLayout.h"

#include "processor/ParameterKinds.h"
#include "processor/Parameters.h"
#include "reverb/SpaceType.h"

#include <limits>

namespace canyon_bloom
{
    namespace
    {
        // "No centre": no number lies strictly inside a range compared with NaN, so the range
        // stays linear whatever its ends. (A centre of −1 would sit inside "output"'s −24..12 dB.)
        constexpr float linear = std::numeric_limits<float>::quiet_NaN();
    }

    void addSpaceTypeParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                const juce::StringArray& spaceNames)
    {
        layout.add (std::make_unique<ambient::ChoiceParameter> (juce::ParameterID{ "type", 1 }, "Space", spaceNames, 1));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
    {
        juce::StringArray spaceNames;
        // The names keep spaceTypes' order, so a choice index is also an index into that table.
        for (const auto& type : spaceTypes)
            spaceNames.add (type.name);

        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        ambient::addFloat (layout, "size", "Size", 0.0f, 100.0f, 40.0f, "%", linear);
        ambient::addFloat (layout, "damping", "Damping", 0.0f, 100.0f, 40.0f, "%", linear);
        ambient::addFloat (layout, "width", "Width", 0.0f, 200.0f, 100.0f, "%", linear);
        ambient::addBool (layout, "freeze", "Freeze");
        ambient::addFloat (layout, "mix", "Mix", 0.0f, 100.0f, 30.0f, "%", linear);
        // The space choice sits sixth, between mix and manual decay; moving any line here changes
        // the order that the value slots rest on.
        addSpaceTypeParameter (layout, spaceNames);
        ambient::addBool (layout, "decayman", "Manual Decay");
        // These last arguments lie inside their ranges, unlike linear's NaN, so decay, pre-delay,
        // high cut and low cut do not stay linear.
        ambient::addFloat (layout, "decay", "Decay", 0.1f, 30.0f, 2.5f, "s", 2.5f);
        ambient::addFloat (layout, "predelay", "Pre-Delay", 0.0f, 250.0f, 10.0f, "ms", 40.0f);
        ambient::addFloat (layout, "early", "Early Refl.", 0.0f, 100.0f, 50.0f, "%", linear);
        ambient::addFloat (layout, "diffusion", "Diffusion", 0.0f, 100.0f, 70.0f, "%", linear);
        ambient::addFloat (layout, "highcut", "High Cut", 1000.0f, 20000.0f, 20000.0f, "Hz", 6000.0f);
        ambient::addFloat (layout, "lowcut", "Low Cut", 20.0f, 1000.0f, 40.0f, "Hz", 150.0f);
        ambient::addFloat (layout, "mod", "Modulation", 0.0f, 100.0f, 15.0f, "%", linear);
        ambient::addFloat (layout, "output", "Output", -24.0f, 12.0f, 0.0f, "dB", linear);

        return layout;
    }
}
