#pragma once

#include "processor/BaseProcessor.h"

#include <vector>

namespace aurelle_test::editor_support
{
    enum class ParameterKind
    {
        continuous,
        toggle,
        choice, // three options
        longChoice // six options: too many for a row of buttons
    };

    // A framework processor over any parameter set, for editor rules that depend on the number
    // and kinds of parameters. Parameter i has the id "p" + i and the name "Param " + i; a
    // choice offers three options, a long choice six.
    class ParameterSetProcessor : public ambient::BaseProcessor
    {
    public:
        explicit ParameterSetProcessor (const std::vector<ParameterKind>& kinds) :
            ambient::BaseProcessor (makeLayout (kinds), "test tagline", 0xffb285f5u, {}, 1.0)
        {
        }

        void prepareToPlay (double, int) override {}
        void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const std::vector<ParameterKind>& kinds)
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;

            for (size_t i = 0; i < kinds.size(); ++i)
            {
                const juce::ParameterID id{ "p" + juce::String (i), 1 };
                const auto name = "Param " + juce::String (i);

                switch (kinds[i])
                {
                    case ParameterKind::continuous:
                        layout.add (std::make_unique<juce::AudioParameterFloat> (id, name, 0.0f, 1.0f, 0.5f));
                        break;
                    case ParameterKind::toggle:
                        layout.add (std::make_unique<juce::AudioParameterBool> (id, name, false));
                        break;
                    case ParameterKind::choice:
                        layout.add (std::make_unique<juce::AudioParameterChoice> (id, name,
                                                                                  juce::StringArray{ "A", "B", "C" }, 0));
                        break;
                    case ParameterKind::longChoice:
                        layout.add (std::make_unique<juce::AudioParameterChoice> (
                            id, name, juce::StringArray{ "A", "B", "C", "D", "E", "F" }, 0));
                        break;
                }
            }

            return layout;
        }
    };

    inline std::vector<ParameterKind> continuousParameters (int count)
    {
        return std::vector<ParameterKind> (static_cast<size_t> (count), ParameterKind::continuous);
    }
} // namespace aurelle_test::editor_support
