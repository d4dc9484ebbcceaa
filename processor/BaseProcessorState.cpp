#include "processor/BaseProcessor.h"

#include "processor/NumberReading.h"
#include "processor/Parameters.h"
#include "processor/StateFormat.h"
#include "processor/XmlParsing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ambient
{
    namespace
    {
        namespace names = state_format;

        const juce::Identifier stateType{ names::stateType };
        const juce::Identifier randomAmountProperty{ names::randomAmountAttribute };
        const juce::Identifier presetProperty{ names::presetAttribute };
        const juce::Identifier presetNameProperty{ names::presetNameAttribute };
        const juce::Identifier extraType{ names::extraType };
        const juce::Identifier varyType{ names::varyType };
        const juce::Identifier idProperty{ names::idAttribute };
        const juce::Identifier valueProperty{ names::valueAttribute };
        const juce::Identifier parameterType{ names::parameterType };

        // A restored parameter that differs from what its state implies by no more than this is
        // left alone: JUCE's parameter state already set it, and setting it again would only
        // write a skewed parameter's value back through another rounding.
        constexpr float restoreTolerance = 1.0e-6f;

        // The first child, of any type, whose "id" names the parameter: how preset trees and
        // their comparison find a parameter's value.
        juce::ValueTree findChildNaming (const juce::ValueTree& tree, const juce::String& parameterID)
        {
            for (const auto& child : tree)
                if (child.hasProperty (idProperty) && child.getProperty (idProperty).toString() == parameterID)
                    return child;
            return {};
        }

        // JUCE's parameter state binds a parameter to every child whose "id" names it, whatever
        // the child's type, so in a restored state an "id" outside the "PARAM" children (a stray
        // attribute in "VARY", say) would take over a parameter. Preset trees never reach JUCE's
        // binding, so only the restore needs this.
        void dropIdsOutsideParameters (juce::ValueTree& tree)
        {
            for (auto child : tree)
                if (!child.hasType (parameterType))
                    child.removeProperty (idProperty, nullptr);
        }

        // JUCE's parameter state binds a parameter to the last child naming it, while the restore,
        // like every reader here, takes the first. In a state that named a parameter twice the
        // edits after the restore would go into the second child, and the next restore (or undo
        // step) would read the stale first one again; so only the first stays.
        void keepFirstChildNamingEachParameter (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
        {
            std::set<juce::String> named;

            for (int i = 0; i < tree.getNumChildren();)
            {
                const auto child = tree.getChild (i);
                const auto id = child.getProperty (idProperty).toString();

                if (child.hasProperty (idProperty) && parameters.getParameter (id) != nullptr && !named.insert (id).second)
                    tree.removeChild (i, nullptr);
                else
                    ++i;
            }
        }

        // What a restored tree implies for every parameter, normalised, in parameter order: the
        // "PARAM" child's value snapped into the range, or the default when there is no child or
        // its value was no number.
        std::vector<float> impliedValues (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                          const juce::ValueTree& restored)
        {
            std::vector<float> implied;
            implied.reserve (static_cast<size_t> (parameters.size()));

            for (auto* parameter : parameters)
            {
                auto target = parameter->getDefaultValue();

                if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
                {
                    const auto child = findChildNaming (restored, ranged->getParameterID());

                    if (const auto value = readNumber (child.getProperty (valueProperty)))
                        target = ranged->convertTo0to1 (static_cast<float> (*value));
                }

                implied.push_back (target);
            }

            return implied;
        }

        // The value a preset tree gives a parameter, normalised: its "value" (0 when missing
        // or no number) snapped into the parameter's range.
        float presetValueOf (const juce::RangedAudioParameter& parameter, const juce::ValueTree& child)
        {
            const auto value = readNumber (child.getProperty (valueProperty)).value_or (0.0);
            return parameter.convertTo0to1 (static_cast<float> (limitToFloatRange (value)));
        }

        // copyXmlToBinary's header: the magic "VC2!" read as a little-endian int, then the text length.
        constexpr int chunkMagic = 0x21324356;
        constexpr int chunkHeaderSize = 8;

        // The XML of a state chunk, or null when the chunk is not ours: the same acceptance as
        // juce::AudioProcessor::getXmlFromBinary, with the nesting guard in front of the parser.
        std::unique_ptr<juce::XmlElement> readStateChunk (const void* data, int sizeInBytes)
        {
            if (data == nullptr || sizeInBytes <= chunkHeaderSize)
                return {};

            const auto* bytes = static_cast<const char*> (data);

            if (juce::ByteOrder::littleEndianInt (bytes) != static_cast<juce::uint32> (chunkMagic))
                return {};

            const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

            if (length <= 0)
                return {};

            const auto textBytes = juce::jmin (sizeInBytes - chunkHeaderSize, length);
            return parseXmlText (juce::String::fromUTF8 (bytes + chunkHeaderSize, textBytes));
        }
    }

    juce::ValueTree BaseProcessor::copyLiveState()
    {
        const juce::ScopedLock lock (stateLock);
        return valueTreeState.copyState();
    }

    void BaseProcessor::replaceExtraAndVary (juce::ValueTree& tree)
    {
        // Every old "EXTRA" and "VARY" goes, not only the first: a restored tree that carried two
        // would otherwise save its second one in front of ours, and the next restore would read
        // that stale copy instead of what the processor had.
        for (const auto& type : { extraType, varyType })
            for (auto old = tree.getChildWithName (type); old.isValid(); old = tree.getChildWithName (type))
                tree.removeChild (old, nullptr);

        juce::ValueTree extra (extraType);
        writeExtraState (extra);
        tree.appendChild (extra, nullptr);

        vary.writeState (tree);
    }

    juce::ValueTree BaseProcessor::createPresetTree()
    {
        auto tree = copyLiveState();
        tree.removeProperty (randomAmountProperty, nullptr);
        tree.removeProperty (presetNameProperty, nullptr);
        replaceExtraAndVary (tree);
        return tree;
    }

    void BaseProcessor::applyPresetTree (const juce::ValueTree& tree)
    {
        for (auto* parameter : getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr)
                continue;

            if (const auto child = findChildNaming (tree, ranged->getParameterID()); child.isValid())
                setWithGesture (*ranged, presetValueOf (*ranged, child));
            else if (ranged->getValue() != ranged->getDefaultValue())
                setWithGesture (*ranged, ranged->getDefaultValue());
        }

        readExtraState (tree.getChildWithName (extraType));
        vary.readState (tree.getChildWithName (varyType));
    }

    bool BaseProcessor::isSameState (const juce::ValueTree& first, const juce::ValueTree& second)
    {
        for (const auto& type : { extraType, varyType })
            if (!first.getChildWithName (type).isEquivalentTo (second.getChildWithName (type)))
                return false;

        int matched = 0;

        for (const auto& child : first)
        {
            if (!child.hasProperty (idProperty))
                continue;

            const auto partner = findChildNaming (second, child.getProperty (idProperty).toString());

            if (!partner.isValid())
                return false;

            const auto a = readNumber (child.getProperty (valueProperty)).value_or (0.0);
            const auto b = readNumber (partner.getProperty (valueProperty)).value_or (0.0);

            // Relative to the first tree's value, so a 1000 Hz cut and a 0.5 mix get fair slack.
            if (std::abs (a - b) > juce::jmax (std::abs (a), 1.0) * 0.00001)
                return false;

            ++matched;
        }

        int withID = 0;

        for (const auto& child : second)
            if (child.hasProperty (idProperty))
                ++withID;

        return matched == withID;
    }

    void BaseProcessor::getStateInformation (juce::MemoryBlock& destData)
    {
        juce::ValueTree tree;

        {
            const juce::ScopedLock lock (stateLock);
            tree = valueTreeState.copyState();
            tree.setProperty (presetProperty, currentProgram, nullptr);
            tree.setProperty (presetNameProperty, currentPresetName, nullptr);
        }

        replaceExtraAndVary (tree);

        if (const auto xml = tree.createXml())
            copyXmlToBinary (*xml, destData);
    }

    void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
    {
        if (!restoreState (data, sizeInBytes))
            return;

        // The host's wrapper heard nothing of the values just set (JUCE 7.0.5's VST3 wrapper
        // drops what it is told until its setState returns), and may still hold values told
        // before the restore, which it would send as changes made after it; so the next block
        // tells it again, once its setState has returned. A host restoring off the message thread
        // returns as soon as this does. On the message thread the request waits for the message
        // loop, which comes round only after the host's call, so that no block can tell the
        // wrapper while it still drops what it hears.
        const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

        if (!onMessageThread)
            hostValueRefresh.request();

        // The history is the message thread's; the gate drops the follow-up once we are going.
        deliveries.post ([this, onMessageThread]
                         {
            if (onMessageThread)
                hostValueRefresh.request();
            restartHistory(); });
    }

    float BaseProcessor::valueAfterRestore (size_t index, float target) const
    {
        const auto* ranged = rangedParameters[index];

        // Within the tolerance the restore leaves the parameter alone, and JUCE's parameter
        // state keeps the value it holds now.
        if (std::abs (ranged->getValue() - target) <= restoreTolerance)
            return rawValues[index]->load();

        return ranged->convertFrom0to1 (target);
    }

    // JUCE's parameter state writes a parameter's value into its child only once the parameter
    // moves. A child the restore left without a value, or the one JUCE appends for a parameter
    // the tree does not name, would stay without one in every state, preset tree and undo
    // snapshot taken after it, and applying such a tree reads the missing value as 0. Written
    // here, before the swap, so the live tree is never written outside its lock.
    void BaseProcessor::giveEveryParameterItsValue (juce::ValueTree& restored, const std::vector<float>& implied) const
    {
        std::vector<juce::ValueTree> appended;

        for (size_t i = 0; i < rangedParameters.size(); ++i)
        {
            const auto* ranged = rangedParameters[i];

            if (ranged == nullptr)
                continue;

            auto child = findChildNaming (restored, ranged->getParameterID());

            if (child.hasProperty (valueProperty))
                continue;

            if (!child.isValid())
            {
                child = juce::ValueTree (parameterType, { { idProperty, ranged->getParameterID() } });
                appended.push_back (child);
            }

            child.setProperty (valueProperty, static_cast<double> (valueAfterRestore (i, implied[i])), nullptr);
        }

        // JUCE's parameter state appends the children it makes in the order of its table, by id;
        // ours take the same places, so a state that named no parameter saves as a fresh
        // instance's does.
        std::sort (appended.begin(), appended.end(), [] (const juce::ValueTree& a, const juce::ValueTree& b)
                   { return a[idProperty].toString().compare (b[idProperty].toString()) < 0; });

        for (const auto& child : appended)
            restored.appendChild (child, nullptr);
    }

    bool BaseProcessor::restoreState (const void* data, int sizeInBytes)
    {
        const auto xml = readStateChunk (data, sizeInBytes);

        if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (stateType.toString()))
            return false;

        auto restored = juce::ValueTree::fromXml (*xml);
        state_format::readNumbersFromText (restored);
        dropIdsOutsideParameters (restored);
        keepFirstChildNamingEachParameter (restored, valueTreeState);

        const auto& parameters = getParameters();
        const auto implied = impliedValues (parameters, restored);
        giveEveryParameterItsValue (restored, implied);

        // Inserted before the swap rather than after it, so the live tree is never written
        // outside the lock.
        if (!restored.hasProperty (randomAmountProperty))
            restored.setProperty (randomAmountProperty, static_cast<double> (state_format::defaultRandomAmount), nullptr);

        // Kept on the list: after a restore JUCE's VST3 client sets its program parameter from
        // this index, and an index beyond the list would map to the last program, whose
        // switch would then overwrite every value just restored.
        const auto program = readLimitedInt (restored.getProperty (presetProperty), 0,
                                             juce::jmax (0, getNumPrograms() - 1), 0);
        const auto presetName = restored.getProperty (presetNameProperty, state_format::defaultPresetName).toString();
        const auto extra = restored.getChildWithName (extraType).createCopy();
        const auto varyElement = restored.getChildWithName (varyType).createCopy();

        {
            const juce::ScopedLock lock (stateLock);
            valueTreeState.replaceState (restored);
            currentProgram = program;
            currentPresetName = presetName;
        }

        // JUCE's parameter state moves a parameter only when the restored value differs from
        // the one it holds in parameter units. A switch or choice that a host had put between
        // two steps holds the snapped value already, so it would keep the host's in-between
        // normalised value; it is set here to exactly what the state implies, which the host
        // then reads back.
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = parameters[i];
            const auto target = implied[static_cast<size_t> (i)];

            if (std::abs (parameter->getValue() - target) > restoreTolerance)
                parameter->setValueNotifyingHost (target);
        }

        readExtraState (extra);
        vary.readState (varyElement);
        return true;
    }
}
