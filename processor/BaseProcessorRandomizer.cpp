/*
 * Randomises the parameters by a stored amount. randomize and randomizeSection each run as one
 * undoable action, so a single undo reverts the whole pass. The amount lives as a root property of
 * the parameter state tree, under stateLock. Ids in excludedFromRandomize are skipped by both
 * passes.
 */
#include "processor/BaseProcessor.h"

#include "processor/NumberReading.h"
#include "processor/Parameters.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        const juce::Identifier randomAmountProperty{ state_format::randomAmountAttribute };
    }

    bool BaseProcessor::isRandomizable (const juce::String& parameterID) const
    {
        return excludedFromRandomize.count (parameterID) == 0;
    }

    float BaseProcessor::getRandomAmount() const
    {
        const juce::ScopedLock lock (stateLock);
        // A restored amount is used as stored, without limiting to 0..1; only narrowing it to a
        // float must stay defined.
        const auto stored = readNumber (valueTreeState.state.getProperty (randomAmountProperty));
        // A missing or non-numeric property falls back to the default amount.
        return static_cast<float> (limitToFloatRange (stored.value_or (static_cast<double> (state_format::defaultRandomAmount))));
    }

    void BaseProcessor::setRandomAmount (float amount)
    {
        // NaN compares false both ways; treat it as no movement at all.
        const auto limited = std::isnan (amount) ? 0.0f : juce::jlimit (0.0f, 1.0f, amount);

        const juce::ScopedLock lock (stateLock);
        valueTreeState.state.setProperty (randomAmountProperty, static_cast<double> (limited), nullptr);
    }

    void BaseProcessor::randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& generator)
    {
        float target = 0.0f;

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            // A choice is redrawn with probability amount, for example 30% at 0.3. The new index
            // is uniform over all choices, so it may equal the current one.
            if (!(amount > generator.nextFloat()))
                return;

            const auto index = static_cast<float> (generator.nextInt (choice->choices.size()));
            target = parameter.convertTo0to1 (parameter.getNormalisableRange().snapToLegalValue (index));
        }
        else if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        {
            // A switch flips with probability amount / 2, so 50% at full amount. The draw is taken
            // before the check, so every parameter consumes at least one number from the
            // generator.
            if (!(generator.nextFloat() < amount * 0.5f))
                return;

            target = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
        }
        else
        {
            const auto r = generator.nextFloat();
            // A continuous value moves uniformly within ±amount in normalised units. For example,
            // 0.5 with amount 0.2 and r = 0.9 gives 0.5 + 0.8 × 0.2 = 0.66, which is then clamped
            // to 0..1.
            const auto moved = parameter.getValue() + (2.0f * r - 1.0f) * amount;
            // A restored amount is not limited, so a non-finite amount can make the sum NaN. In
            // that case the parameter keeps its value.
            target = std::isnan (moved) ? parameter.getValue() : juce::jlimit (0.0f, 1.0f, moved);
        }

        setWithGesture (parameter, target);
    }

    void BaseProcessor::randomize()
    {
        const auto amount = getRandomAmount();

        performUndoableAction ([this, amount]
                               {
            for (auto* parameter : getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    if (isRandomizable (ranged->getParameterID()))
                        randomizeParameter (*ranged, amount, random); });
    }

    void BaseProcessor::randomizeSection (const juce::StringArray& parameterIDs)
    {
        const auto amount = getRandomAmount();

        // parameterIDs is captured by reference, which holds because performUndoableAction calls
        // the action before it returns.
        performUndoableAction ([this, amount, &parameterIDs]
                               {
            for (auto* parameter : getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    if (parameterIDs.contains (ranged->getParameterID()) && isRandomizable (ranged->getParameterID()))
                        randomizeParameter (*ranged, amount, random); });
    }
}
