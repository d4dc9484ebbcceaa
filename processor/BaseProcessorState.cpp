#include "processor/BaseProcessor.h"

#include "processor/XmlParsing.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        const juce::Identifier stateType { "PARAMS" };
        const juce::Identifier randomAmountProperty { "randomAmount" };
        const juce::Identifier presetProperty { "preset" };
        const juce::Identifier presetNameProperty { "presetName" };
        const juce::Identifier extraType { "EXTRA" };
        const juce::Identifier varyType { "VARY" };
        const juce::Identifier idProperty { "id" };
        const juce::Identifier valueProperty { "value" };
        const juce::Identifier parameterType { "PARAM" };

        // A parameter's value lives in the "PARAM" child that names it; another child that happens
        // to carry an "id" (a stray attribute in "VARY", say) is not a parameter.
        juce::ValueTree findParameterChild (const juce::ValueTree& tree, const juce::String& parameterID)
        {
            for (const auto& child : tree)
                if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == parameterID)
                    return child;
            return {};
        }

        // JUCE's parameter state binds a parameter to every child whose "id" names it, whatever
        // the child's type, so an "id" outside the "PARAM" children would take over a parameter.
        void dropIdsOutsideParameters (juce::ValueTree& tree)
        {
            for (auto child : tree)
                if (! child.hasType (parameterType))
                    child.removeProperty (idProperty, nullptr);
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

        bool isNumberOrAbsent (const juce::var& value)
        {
            return value.isVoid() || ! std::isnan (static_cast<double> (value));
        }

        // A restored "value" or "randomAmount" that reads as NaN would reach the parameters or
        // the randomiser's arithmetic unchanged; dropping it gives the documented default instead.
        void dropNaNValues (juce::ValueTree& tree)
        {
            if (! isNumberOrAbsent (tree.getProperty (randomAmountProperty)))
                tree.removeProperty (randomAmountProperty, nullptr);

            for (auto child : tree)
                if (child.hasProperty (idProperty) && ! isNumberOrAbsent (child.getProperty (valueProperty)))
                    child.removeProperty (valueProperty, nullptr);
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

            float target = ranged->getDefaultValue();

            if (const auto child = findParameterChild (tree, ranged->getParameterID()); child.isValid())
            {
                auto value = static_cast<double> (child.getProperty (valueProperty, 0.0));

                if (std::isnan (value))
                    value = 0.0;

                target = ranged->convertTo0to1 (ranged->getNormalisableRange().snapToLegalValue (static_cast<float> (value)));
            }
            else if (ranged->getValue() == target)
            {
                continue;
            }

            ranged->beginChangeGesture();
            ranged->setValueNotifyingHost (target);
            ranged->endChangeGesture();
        }

        readExtraState (tree.getChildWithName (extraType));
        vary.readState (tree.getChildWithName (varyType));
    }

    bool BaseProcessor::isSameState (const juce::ValueTree& first, const juce::ValueTree& second)
    {
        for (const auto& type : { extraType, varyType })
            if (! first.getChildWithName (type).isEquivalentTo (second.getChildWithName (type)))
                return false;

        int matched = 0;

        for (const auto& child : first)
        {
            if (! child.hasProperty (idProperty))
                continue;

            const auto partner = second.getChildWithProperty (idProperty, child.getProperty (idProperty));

            if (! partner.isValid())
                return false;

            const auto a = static_cast<double> (child.getProperty (valueProperty));
            const auto b = static_cast<double> (partner.getProperty (valueProperty));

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
        const auto xml = readStateChunk (data, sizeInBytes);

        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
            return;

        auto restored = juce::ValueTree::fromXml (*xml);
        dropNaNValues (restored);
        dropIdsOutsideParameters (restored);

        // Taken before the tree goes live: the parameter state then appends a child of its own
        // for every parameter the tree did not name.
        const auto& parameters = getParameters();
        std::vector<bool> named;
        named.reserve (static_cast<size_t> (parameters.size()));

        for (auto* parameter : parameters)
        {
            const auto* withID = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);
            named.push_back (withID != nullptr
                             && findParameterChild (restored, withID->getParameterID()).isValid());
        }

        // Inserted before the swap rather than after it, so the live tree is never written
        // outside the lock.
        if (! restored.hasProperty (randomAmountProperty))
            restored.setProperty (randomAmountProperty, static_cast<double> (defaultRandomAmount), nullptr);

        // A host shows the program index it reads back; keep it on the list.
        const auto program = juce::jlimit (0, juce::jmax (0, getNumPrograms() - 1),
                                           static_cast<int> (restored.getProperty (presetProperty, 0)));
        const auto presetName = restored.getProperty (presetNameProperty, "Init").toString();
        const auto extra = restored.getChildWithName (extraType).createCopy();
        const auto varyElement = restored.getChildWithName (varyType).createCopy();

        {
            const juce::ScopedLock lock (stateLock);
            valueTreeState.replaceState (restored);
            currentProgram = program;
            currentPresetName = presetName;
        }

        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = parameters[i];

            if (! named[static_cast<size_t> (i)] && parameter->getValue() != parameter->getDefaultValue())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }

        readExtraState (extra);
        vary.readState (varyElement);

        // The history is the message thread's; the follow-up may arrive after we are gone.
        juce::MessageManager::callAsync ([weak = juce::WeakReference<BaseProcessor> (this)]
        {
            if (auto* processor = weak.get())
                processor->restartHistory();
        });
    }
}
