/*
 * Implements the two checks. Each one feeds the input to the processor, rejects out-of-range
 * leftovers through checkSane, then demands either no change or a result that reproduces itself.
 * State restores judge "no change" by comparing saved bytes, and judge the round trip by comparing
 * user-visible values. Preset loads compare preset trees through isSameState. The helpers here
 * keep no state of their own: the processor passed in is the only state, and it is left as the
 * input made it.
 */
#include "FuzzChecks.h"

#include <cmath>
#include <limits>

namespace aurelle_fuzz
{
    namespace
    {
        // Serialises through the AudioProcessor interface, the call a host makes, so the bytes are
        // what a host would store.
        juce::MemoryBlock save (juce::AudioProcessor& processor)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        // Everything a user would notice of the processor's state.
        struct Observed
        {
            std::vector<float> values;
            std::vector<float> depths;
            int rate = 0, program = 0;
            float randomAmount = 0.0f;
            juce::String presetName;

            // Returns the first difference in the order values, depths, rate, program, random
            // amount, name. Only parameter values get a tolerance: 0.25 against 0.2500005 passes,
            // while depths compare exactly.
            juce::String differenceTo (const Observed& other) const
            {
                for (size_t i = 0; i < values.size(); ++i)
                    if (std::abs (values[i] - other.values[i]) > 1.0e-6f)
                        return "parameter " + juce::String (static_cast<int> (i)) + " " + juce::String (values[i]) + " became " + juce::String (other.values[i]);
                if (depths != other.depths)
                    return "Vary depths differ";
                if (rate != other.rate)
                    return "Vary rate differs";
                if (program != other.program)
                    return "program differs";
                if (randomAmount != other.randomAmount)
                    return "random amount differs";
                if (presetName != other.presetName)
                    return "preset name differs";
                return {};
            }
        };

        // Parameters are read in getParameters() order, so index i in two snapshots of the same
        // processor is the same parameter.
        Observed observe (canyon_bloom::CanyonBloomProcessor& processor)
        {
            Observed o;
            for (auto* parameter : processor.getParameters())
                o.values.push_back (parameter->getValue());
            for (int i = 0; i < processor.getVary().size(); ++i)
                o.depths.push_back (processor.getVary().getDepth (i));
            o.rate = processor.getVary().getRateIndex();
            o.program = processor.getCurrentProgram();
            o.randomAmount = processor.getRandomAmount();
            o.presetName = processor.getCurrentPresetName();
            return o;
        }

        // What a saved state lacks to name every parameter once, with its value; empty when it
        // does. A child without a value would read as 0 once the state became a preset or an undo
        // step, and of two children naming a parameter, one would be stale.
        juce::String checkEveryParameterNamedOnceWithAValue (canyon_bloom::CanyonBloomProcessor& processor, const juce::MemoryBlock& state)
        {
            // The text parsed is the bytes after the first 8, minus the final byte; a null result
            // covers anything that does not parse.
            const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, static_cast<int> (state.getSize()) - 9));
            if (xml == nullptr)
                return "the saved state is no XML";

            for (auto* parameter : processor.getParameters())
            {
                const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
                int naming = 0;
                // Stays true when no child matches, so a missing parameter is reported as named 0
                // times rather than as lacking a value.
                bool valued = true;
                for (auto* child : xml->getChildIterator())
                {
                    if (child->getStringAttribute ("id") == id)
                    {
                        ++naming;
                        valued = valued && child->hasAttribute ("value");
                    }
                }
                if (naming != 1 || !valued)
                    return "the saved state names " + id + " " + juce::String (naming) + " times" + (valued ? "" : ", without a value");
            }

            return {};
        }

        // Values that no restore may leave behind, whatever it read.
        juce::String checkSane (canyon_bloom::CanyonBloomProcessor& processor)
        {
            for (auto* parameter : processor.getParameters())
            {
                const auto value = parameter->getValue();
                // The negated range test fails NaN too, since both comparisons are false for it;
                // value < 0 || value > 1 would let NaN through.
                if (!(value >= 0.0f && value <= 1.0f))
                    return "parameter " + parameter->getName (64) + " left at " + juce::String (value);
            }

            const auto& vary = processor.getVary();
            for (int i = 0; i < vary.size(); ++i)
                if (!(vary.getDepth (i) >= 0.0f && vary.getDepth (i) <= 0.5f))
                    return "Vary depth " + juce::String (i) + " left at " + juce::String (vary.getDepth (i));

            if (const auto rate = vary.getRateIndex(); rate < 0 || rate > 16)
                return "Vary rate left at " + juce::String (rate);

            // Only NaN is rejected for the random amount; any other float passes.
            if (std::isnan (processor.getRandomAmount()))
                return "random amount left at NaN";

            if (const auto program = processor.getCurrentProgram(); program < 0 || program >= processor.getNumPrograms())
                return "program index left at " + juce::String (program);

            return {};
        }
    }

    juce::String checkStateRestore (canyon_bloom::CanyonBloomProcessor& processor, const std::uint8_t* data, std::size_t size)
    {
        const auto before = save (processor);
        // setStateInformation takes an int size, so inputs longer than 2147483647 bytes are cut to
        // that length instead of wrapping to a negative one.
        const auto length = static_cast<int> (std::min (size, static_cast<std::size_t> (std::numeric_limits<int>::max())));
        processor.setStateInformation (data, length);

        // Sanity comes first so an out-of-range value is reported by name, not through whatever
        // the save below makes of it.
        if (auto problem = checkSane (processor); problem.isNotEmpty())
            return problem;

        const auto after = save (processor);

        // Runs whether or not the input was accepted: even an unchanged processor must save each
        // parameter once with a value.
        if (auto problem = checkEveryParameterNamedOnceWithAValue (processor, after); problem.isNotEmpty())
            return problem;

        // Byte equality with the earlier save is the first allowed outcome: the input was ignored
        // or restored the same state.
        if (after == before)
            return {}; // unchanged

        // Fully restored: restoring what the processor now saves gives back what it has. The
        // comparison is of what the user has, not of bytes: JUCE's parameter state may write a
        // skewed parameter's value back as the float its normalised value maps to (25 becomes
        // 24.99999809), the same setting in other digits.
        const auto restored = observe (processor);
        processor.setStateInformation (after.getData(), static_cast<int> (after.getSize()));

        // The saved XML is appended so the diverging state can be read from the fuzzer's log.
        if (const auto difference = restored.differenceTo (observe (processor)); difference.isNotEmpty())
            return "a restored state does not survive its own save and restore: " + difference + "\n  saved: " + juce::String::fromUTF8 (static_cast<const char*> (after.getData()) + 8, static_cast<int> (after.getSize()) - 9);

        return {};
    }

    juce::String checkPresetLoad (canyon_bloom::CanyonBloomProcessor& processor, const juce::File& presetFile,
                                  const std::uint8_t* data, std::size_t size)
    {
        // Rewriting one path per input lets a single scratch file serve every call; a failed write
        // is reported, not tested.
        if (!presetFile.replaceWithData (data, size))
            return "cannot write the scratch preset file";

        // Captured before loading because a rejected load is judged against both.
        const auto before = processor.createPresetTree();
        const auto name = processor.getCurrentPresetName();
        const auto loaded = processor.loadUserPreset (presetFile);

        if (auto problem = checkSane (processor); problem.isNotEmpty())
            return problem;

        if (!loaded)
        {
            if (!ambient::BaseProcessor::isSameState (before, processor.createPresetTree()) || processor.getCurrentPresetName() != name)
                return "a preset that did not load changed the processor";

            return {};
        }

        // Fully applied: the processor's own preset tree applies to itself unchanged.
        const auto applied = processor.createPresetTree();
        // Applying the tree just taken from the processor must leave that tree as it was.
        processor.applyPresetTree (applied);

        if (!ambient::BaseProcessor::isSameState (applied, processor.createPresetTree()))
            return "a loaded preset does not survive being applied again";

        return {};
    }
}
