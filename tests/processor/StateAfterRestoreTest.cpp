/*
 * Restores states that name only some parameters, none, or one twice, and checks that every copy
 * of the settings taken afterwards holds each parameter once with the value the restore implies.
 * The copies are the preset tree, a saved user preset file and an instance loaded from it, the
 * host's next state and an instance reopened from it. The namespace helpers build chunk XML by
 * hand and inspect trees. The fixture creates instances that have taken their first history
 * snapshot and lets the restore's queued follow-up run before anything is read.
 */
#include "processor/StateTestSupport.h"

#include <cmath>
#include <map>

using namespace aurelle_test;

// What every copy of the settings taken after a restore holds when the restored state named
// only some parameters, or one of them twice: the host's next state, a preset tree, the undo
// history and a user preset file must each name every parameter once, with its value.
namespace
{
    using Settings = std::map<juce::String, double>;

    // Every parameter away from its default, in its own units.
    const Settings moved{
        { "size", 77.0 },
        { "damping", 65.0 },
        { "width", 150.0 },
        { "freeze", 1.0 },
        { "mix", 45.0 },
        { "type", 3.0 },
        { "decayman", 1.0 },
        { "decay", 7.5 },
        { "predelay", 80.0 },
        { "early", 25.0 },
        { "diffusion", 40.0 },
        { "highcut", 8000.0 },
        { "lowcut", 120.0 },
        { "mod", 60.0 },
        { "output", -6.0 },
    };

    // Builds a chunk whose root holds exactly the given PARAM children in the given order, so a
    // case can leave an id out or repeat one. Empty EXTRA and VARY children follow, as in a saved
    // chunk.
    juce::MemoryBlock stateNaming (const std::vector<std::pair<const char*, double>>& params)
    {
        // One space between the declaration and the root, the single-line form saved chunks take.
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS>";
        for (const auto& [id, value] : params)
            text << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
        return makeChunk (text + "<EXTRA/><VARY/></PARAMS>");
    }

    // Names every parameter of moved except left, with moved's values; for "decay" that gives 14
    // PARAM children out of 15.
    juce::MemoryBlock stateNamingAllBut (const char* left)
    {
        std::vector<std::pair<const char*, double>> params;
        for (const auto& [id, value] : moved)
            if (id != left)
                params.emplace_back (id.toRawUTF8(), value);
        return stateNaming (params);
    }

    juce::String textOf (const juce::MemoryBlock& chunk)
    {
        // Skips the 4-byte magic and 4-byte length in front of the text and drops the zero byte
        // after it, taking the span from the block size rather than the stored length.
        return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, static_cast<int> (chunk.getSize()) - 9);
    }

    juce::ValueTree treeOf (const juce::MemoryBlock& chunk)
    {
        // Text that does not parse gives an invalid tree with no children, which gapsIn reports as
        // every parameter named 0 times.
        const auto xml = juce::parseXML (textOf (chunk));
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // What a tree lacks to describe every parameter once, or what it gives a parameter other
    // than expected; empty when it is whole and right.
    std::string gapsIn (const juce::ValueTree& tree, const Settings& expected)
    {
        juce::StringArray gaps;
        for (const auto& [id, value] : expected)
        {
            int naming = 0;
            // Counts matching children of any type; getChildWithProperty below returns only the
            // first, so a duplicate is reported by its count before its value is looked at.
            for (const auto& child : tree)
                naming += child.getProperty ("id").toString() == id ? 1 : 0;

            const auto child = tree.getChildWithProperty ("id", id);
            // The tolerance is relative above magnitude 1: for highcut at 8000 a held value may be
            // off by up to 0.8, for a value of 0.5 by 1e-4.
            if (naming != 1)
                gaps.add (id + " named " + juce::String (naming) + " times");
            else if (!child.hasProperty ("value"))
                gaps.add (id + " has no value");
            else if (const auto held = child["value"].toString().getDoubleValue(); std::abs (held - value) > 1.0e-4 * juce::jmax (1.0, std::abs (value)))
                gaps.add (id + " holds " + juce::String (held) + ", not " + juce::String (value));
        }
        // Returns an empty string when nothing is missing, so comparing with "" prints every gap
        // in the failure message.
        return gaps.joinIntoString ("; ").toStdString();
    }
}

class StateAfterRestore : public ::testing::Test
{
protected:
    // A fresh instance with its first snapshot taken, as a host creates one to load a project.
    static std::unique_ptr<canyon_bloom::CanyonBloomProcessor> freshInstance()
    {
        auto processor = std::make_unique<canyon_bloom::CanyonBloomProcessor>();
        // Pumps messages, up to a limit of 5000, until the history holds one entry, so a later
        // restore starts from a settled history.
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return processor->getHistorySize() == 1; },
                                        5000));
        return processor;
    }

    // The restore and the follow-up it posts, which starts the undo history from the restored
    // state and ends with a change message.
    static void restoreAndFollowUp (canyon_bloom::CanyonBloomProcessor& processor, const juce::MemoryBlock& chunk)
    {
        // Attached before the restore so the follow-up's change message cannot arrive unseen.
        ChangeCounter changes (processor);
        restoreState (processor, chunk);
        // ASSERT in a void helper returns only from the helper; the failure is recorded and the
        // calling test goes on.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return changes.count > 0; },
                                        5000));
    }

    static Settings settingsOf (canyon_bloom::CanyonBloomProcessor& processor)
    {
        Settings settings;
        for (const auto& [id, value] : moved)
        {
            auto* p = processor.getValueTreeState().getParameter (id);
            // Reports each parameter in its own units, the units moved and the chunk's value
            // attributes use.
            settings[id] = p->convertFrom0to1 (p->getValue());
        }
        return settings;
    }

    static Settings defaultsWith (const std::vector<std::pair<const char*, double>>& named)
    {
        // A separate untouched instance supplies the defaults, so nothing done to the instances
        // under test can shift them.
        canyon_bloom::CanyonBloomProcessor reference;
        Settings settings;
        for (const auto& [id, value] : moved)
        {
            auto* p = reference.getValueTreeState().getParameter (id);
            settings[id] = p->convertFrom0to1 (p->getDefaultValue());
        }
        // Named values override the defaults in order, so a repeated id would keep its last value;
        // callers list only the value expected to win.
        for (const auto& [id, value] : named)
            settings[id] = value;
        return settings;
    }

    static std::string differences (const Settings& actual, const Settings& expected)
    {
        juce::StringArray found;
        for (const auto& [id, value] : expected)
            if (std::abs (actual.at (id) - value) > 1.0e-4 * juce::jmax (1.0, std::abs (value)))
                found.add (id + " " + juce::String (actual.at (id)) + ", not " + juce::String (value));
        return found.joinIntoString ("; ").toStdString();
    }

    // Supplies the folder the user preset store writes into, shared by every case of a test.
    ScopedTemporaryHome presetFolder;
};

TEST_F (StateAfterRestore, everyCopyTakenAfterARestoreNamesEveryParameterWithTheValueItHolds)
{
    auto allButDecay = moved;
    // Only decay is left out of this state, so it must fall back to its default, which this case
    // takes to be 2.5.
    allButDecay["decay"] = 2.5;

    const struct
    {
        const char* name;
        juce::MemoryBlock state;
        Settings restored;
    } cases[] = {
        { "one parameter named", stateNaming ({ { "size", 20.0 } }), defaultsWith ({ { "size", 20.0 } }) },
        { "no parameter named", stateNaming ({}), defaultsWith ({}) },
        { "all parameters but one named", stateNamingAllBut ("decay"), allButDecay },
        { "one parameter named twice: the first counts", stateNaming ({ { "size", 10.0 }, { "mix", 60.0 }, { "size", 90.0 } }),
          defaultsWith ({ { "size", 10.0 }, { "mix", 60.0 } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh instance per case, so nothing from an earlier case reaches the restore.
        auto processor = freshInstance();
        restoreAndFollowUp (*processor, c.state);
        // If the restore itself is wrong, every later copy would only repeat the failure, so the
        // case stops here.
        ASSERT_EQ (differences (settingsOf (*processor), c.restored), "") << "the restore itself";

        EXPECT_EQ (gapsIn (processor->createPresetTree(), c.restored), "") << "preset tree";

        const ambient::UserPresetStore store (presetFolder.getFolder());
        // Saved under the case name, so each case writes its own file.
        const auto saved = store.save (c.name, "Restored", processor->createPresetTree());
        ASSERT_TRUE (saved.wasSaved()) << saved.result.getErrorMessage();
        EXPECT_EQ (gapsIn (ambient::UserPresetStore::readPresetFile (saved.file), c.restored), "") << "preset file";
        // A second fresh instance loads the file, showing that the file alone carries every value.
        auto loader = freshInstance();
        ASSERT_TRUE (loader->loadUserPreset (saved.file));
        EXPECT_EQ (differences (settingsOf (*loader), c.restored), "") << "preset loaded";

        // One edit after the restore: the host's next state carries it, undo steps back to the
        // restored settings and redo brings the edit back.
        auto edited = c.restored;
        edited["size"] = 50.0;
        auto& size = *processor->getValueTreeState().getParameter ("size");
        // Goes through the normalised form and notifies the host, as a host edit does; this single
        // change is what undo must step back over.
        size.setValueNotifyingHost (size.convertTo0to1 (50.0f));

        // The state a host would store next.
        const auto next = saveState (*processor);
        EXPECT_EQ (gapsIn (treeOf (next), edited), "") << "next state";
        auto reopened = freshInstance();
        // Restored into a new instance, it must give back the edit together with every restored
        // value.
        restoreAndFollowUp (*reopened, next);
        EXPECT_EQ (differences (settingsOf (*reopened), edited), "") << "next state restored";

        // The follow-up started the history at the restored state, so one undo must land there.
        processor->undo();
        EXPECT_EQ (differences (settingsOf (*processor), c.restored), "") << "undo";
        processor->redo();
        EXPECT_EQ (differences (settingsOf (*processor), edited), "") << "redo";
    }
}

TEST_F (StateAfterRestore, aStateNamingNoParameterSavesAsAFreshInstanceDoes)
{
    const auto fresh = saveState (*freshInstance());
    auto processor = freshInstance();
    // Saved without pumping, so the comparison covers the restore alone, before its follow-up
    // runs.
    restoreState (*processor, stateNaming ({}));
    const auto restored = saveState (*processor);
    // Comparing the text first gives a readable diff; the byte comparison then also covers the
    // header and the terminator.
    EXPECT_EQ (textOf (restored).toStdString(), textOf (fresh).toStdString());
    EXPECT_EQ (restored, fresh);
}
