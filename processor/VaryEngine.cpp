/*
 * Builds a table of the processor's parameters and keeps, for each index, an atomic depth, a
 * published live offset and an integer flag. It applies a random offset to a value in the
 * parameter's normalised range, and it saves and restores the depths and rate as one child of the
 * state tree. rebuild must run before setDepth, readState or variedValue can act on an index,
 * because each of them skips an index whose table entry is null. rebuild also zeroes every depth.
 */
#include "processor/VaryEngine.h"

#include "processor/NumberReading.h"
#include "processor/StateFormat.h"
#include "processor/TempoDivision.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        const juce::Identifier varyType{ state_format::varyType };
        const juce::Identifier rateAttribute{ state_format::varyRateAttribute };

        // This bounds only the fixed arrays; the table from size() can be shorter, so callers that
        // read params also check for a null entry.
        bool isVaryIndex (int index) noexcept { return index >= 0 && index < maxVaryParameters; }
    }

    VaryEngine::VaryEngine()
    {
        for (auto& d : depth)
            d.store (0.0f);
        for (auto& l : live)
            l.store (0.0f);
    }

    void VaryEngine::rebuild (juce::AudioProcessor& processor)
    {
        params.clear();
        params.reserve (static_cast<size_t> (processor.getParameters().size()));
        integerParams.clear();

        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto index = static_cast<int> (params.size());

            // Parameters past maxVaryParameters still get a null entry, so each index keeps
            // matching the processor's parameter order.
            if (ranged != nullptr && index < maxVaryParameters)
            {
                // Switches and choices have no continuous range to move through, so they never
                // vary.
                const bool canVary = dynamic_cast<juce::AudioParameterBool*> (ranged) == nullptr && dynamic_cast<juce::AudioParameterChoice*> (ranged) == nullptr;
                params.push_back (canVary ? ranged : nullptr);
                integerParams.setBit (index, dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr);
            }
            else
            {
                params.push_back (nullptr);
            }
        }

        // A rebuilt table starts with no depth and no live offset, so no stale depth carries over
        // to a different parameter at the same index.
        for (auto& d : depth)
            d.store (0.0f);
        for (auto& l : live)
            l.store (0.0f);
        activeCount.store (0);
    }

    int VaryEngine::indexOf (const juce::String& parameterID) const
    {
        // Null entries are skipped, so the ID of a switch or a choice gives -1, the same as an
        // unknown ID.
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i] != nullptr && params[i]->getParameterID() == parameterID)
                return static_cast<int> (i);
        return -1;
    }

    juce::RangedAudioParameter* VaryEngine::getParameter (int index) const noexcept
    {
        return index >= 0 && index < size() ? params[static_cast<size_t> (index)] : nullptr;
    }

    void VaryEngine::setDepth (int index, float value) noexcept
    {
        if (!isVaryIndex (index) || getParameter (index) == nullptr)
            return;

        // NaN counts as 0, and anything else is clamped to 0..0.5; for example, 0.7 is stored as
        // 0.5.
        const auto limited = juce::jlimit (0.0f, 0.5f, std::isnan (value) ? 0.0f : value);
        const auto old = depth[static_cast<size_t> (index)].exchange (limited);

        // The count changes only when a depth crosses zero, so 0.2 to 0.3 skips the recount, while
        // 0.2 to 0 triggers it.
        if ((old > 0.0f) != (limited > 0.0f))
            updateActiveCount();
    }

    float VaryEngine::getLiveOffset (int index) const noexcept
    {
        return isVaryIndex (index) ? live[static_cast<size_t> (index)].load (std::memory_order_relaxed) : 0.0f;
    }

    void VaryEngine::publishLiveOffset (int index, float offset) noexcept
    {
        if (isVaryIndex (index))
            live[static_cast<size_t> (index)].store (offset, std::memory_order_relaxed);
    }

    void VaryEngine::updateActiveCount() noexcept
    {
        const auto limit = juce::jmin (size(), maxVaryParameters);
        int count = 0;

        for (int i = 0; i < limit; ++i)
            if (depth[static_cast<size_t> (i)].load() > 0.0f)
                ++count;

        activeCount.store (count);
    }

    float VaryEngine::variedValue (int index, float value, const VaryOffsets& offsets) const noexcept
    {
        if (!isVaryIndex (index))
            return value;

        return variedValue (index, value, depth[static_cast<size_t> (index)].load(),
                            offsets[static_cast<size_t> (index)].load (std::memory_order_relaxed));
    }

    float VaryEngine::variedValue (int index, float value, float d, float o) const noexcept
    {
        auto* parameter = getParameter (index);

        // Writing !(d > 0) rather than d <= 0 also passes a NaN depth through unchanged.
        if (!(d > 0.0f) || o == 0.0f || parameter == nullptr)
            return value;

        const auto& range = parameter->getNormalisableRange();
        // Worked case on a linear 0..100 range: value 40 gives 0.4; with depth 0.5 and offset −1
        // the sum is −0.1, which is clamped to 0 and gives back 0.
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue (value));
        const auto moved = juce::jlimit (0.0f, 1.0f, normalised + d * o);
        auto result = range.snapToLegalValue (range.convertFrom0to1 (moved));

        // Integer parameters are rounded so that an in-between value never reaches them.
        if (integerParams[index])
            result = std::round (result);

        return result;
    }

    void VaryEngine::writeState (juce::ValueTree& stateTree) const
    {
        // Any earlier Vary child is removed first, so repeated saves leave exactly one.
        const auto existing = stateTree.getChildWithName (varyType);
        if (existing.isValid())
            stateTree.removeChild (existing, nullptr);

        juce::ValueTree element (varyType);
        const auto limit = juce::jmin (size(), maxVaryParameters);

        for (int i = 0; i < limit; ++i)
        {
            const auto d = depth[static_cast<size_t> (i)].load();
            // Only non-zero depths are written, and the rate only when it differs from the
            // default, so an untouched engine writes an empty element.
            if (d > 0.0f && params[static_cast<size_t> (i)] != nullptr)
                element.setProperty (params[static_cast<size_t> (i)]->getParameterID(), static_cast<double> (d), nullptr);
        }

        if (const auto rate = rateIndex.load(); rate != state_format::defaultVaryRate)
            element.setProperty (rateAttribute, rate, nullptr);

        stateTree.appendChild (element, nullptr);
    }

    void VaryEngine::readState (const juce::ValueTree& varyElement)
    {
        const bool valid = varyElement.isValid();
        const auto limit = juce::jmin (size(), maxVaryParameters);

        for (int i = 0; i < limit; ++i)
        {
            float d = 0.0f;
            // An invalid element sets every depth to 0 and the rate to the default, so state
            // without a Vary child resets the engine.
            if (auto* parameter = params[static_cast<size_t> (i)]; parameter != nullptr && valid)
            {
                const auto stored = readNumber (varyElement.getProperty (parameter->getParameterID())).value_or (0.0);
                // A missing or unreadable property reads as 0, and a stored value is clamped to
                // the same 0..0.5 range as setDepth uses.
                d = static_cast<float> (juce::jlimit (0.0, 0.5, stored));
            }
            depth[static_cast<size_t> (i)].store (d);
        }

        int rate = state_format::defaultVaryRate;
        if (valid)
            rate = readLimitedInt (varyElement.getProperty (rateAttribute), 0, numTempoDivisions - 1, state_format::defaultVaryRate);
        rateIndex.store (rate);

        // The depths were stored directly, bypassing setDepth, so the active count is rebuilt here
        // in one pass.
        updateActiveCount();
    }
}
