/*
 * Lists the factory programs and switches between them. A switch is one undoable step: every
 * ranged parameter goes to the program's value, or to its default when the program does not name
 * it. The switch sits between the change notice's switchStarting and switchApplied calls. The
 * current program index and preset name are read and written under stateLock, because a host may
 * restore state on its own thread.
 */
#include "processor/BaseProcessor.h"

#include "processor/Parameters.h"

namespace ambient
{
    int BaseProcessor::getNumPrograms()
    {
        return static_cast<int> (programs.size());
    }

    int BaseProcessor::getCurrentProgram()
    {
        const juce::ScopedLock lock (stateLock);
        return currentProgram;
    }

    const juce::String BaseProcessor::getProgramName (int index)
    {
        // The cast through unsigned turns a negative index into a huge one, so this one comparison
        // rejects -1 as well as indices past the end.
        if (static_cast<size_t> (static_cast<unsigned> (index)) >= programs.size())
            return {};

        return programs[static_cast<size_t> (index)].name;
    }

    void BaseProcessor::setCurrentProgram (int index)
    {
        if (static_cast<size_t> (static_cast<unsigned> (index)) >= programs.size())
            return;

        // Opened before the undoable action and closed by switchApplied after it, so the notice
        // brackets every parameter move the switch makes.
        programChangeNotice.switchStarting();

        performUndoableAction ([this, index]
                               {
            const auto& program = programs[static_cast<size_t> (index)];

            {
                const juce::ScopedLock lock (stateLock);
                currentProgram = index;
                currentPresetName = program.name;
            }

            for (auto* parameter : getParameters())
            {
                auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

                if (ranged == nullptr)
                    continue;

                // A program value is snapped into the range before it is normalised. When a
                // program names an id twice, the later entry wins.
                auto target = ranged->getDefaultValue();

                for (const auto& [id, value] : program.values)
                    if (id == ranged->getParameterID())
                        target = ranged->convertTo0to1 (ranged->getNormalisableRange().snapToLegalValue (value));

                setWithGesture (*ranged, target);
            }

            programApplied (index);
            // Vary reads an invalid tree here, since a program carries only names and parameter
            // values.
            vary.readState (juce::ValueTree()); });

        programChangeNotice.switchApplied();
    }

    juce::String BaseProcessor::getCurrentPresetName() const
    {
        const juce::ScopedLock lock (stateLock);
        return currentPresetName;
    }

    void BaseProcessor::setCurrentPresetName (const juce::String& name)
    {
        const juce::ScopedLock lock (stateLock);
        currentPresetName = name;
    }
}
