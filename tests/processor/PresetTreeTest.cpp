/*
 * Tests how the processor writes its state into a preset tree, applies such a tree back, and
 * compares two trees. The helpers build a PARAMS tree whose PARAM children each carry an id and a
 * value, followed by empty EXTRA and VARY children, so the last two children have the layout the
 * first test expects from createPresetTree. Fixture tests drive the processor from StateFixture.
 * The comparison tests call the static isSameState directly and need no processor.
 */
#include "processor/StateTestSupport.h"

using namespace aurelle_test;
using ambient::BaseProcessor;

namespace
{
    // The value is a plain property, so a test can remove it later to model an entry that names a
    // parameter but gives no value.
    juce::ValueTree param (const char* id, double value)
    {
        return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
    }

    // Parameters go in the given order, with EXTRA and VARY always last; tests that need those two
    // to differ edit or remove them after building.
    juce::ValueTree presetTree (std::initializer_list<juce::ValueTree> params)
    {
        juce::ValueTree tree ("PARAMS");
        for (const auto& p : params)
            tree.appendChild (p, nullptr);
        tree.appendChild (juce::ValueTree ("EXTRA"), nullptr);
        tree.appendChild (juce::ValueTree ("VARY"), nullptr);
        return tree;
    }
}

using PresetTree = StateFixture;

TEST_F (PresetTree, carriesParametersExtraAndVaryButNeitherRandomAmountNorName)
{
    processor.setCurrentPresetName ("Named");
    // A nonzero depth for mod is what gives the VARY child a mod property to check below.
    processor.getVary().setDepth (processor.getVary().indexOf ("mod"), 0.3f);
    const auto tree = processor.createPresetTree();

    EXPECT_TRUE (tree.hasType ("PARAMS"));
    EXPECT_FALSE (tree.hasProperty ("randomAmount"));
    EXPECT_FALSE (tree.hasProperty ("presetName"));
    EXPECT_FALSE (tree.hasProperty ("preset")); // the live tree never held one
    const auto n = tree.getNumChildren();
    // EXTRA and VARY are expected as the last two children, in that order, after every parameter.
    EXPECT_TRUE (tree.getChild (n - 2).hasType ("EXTRA"));
    EXPECT_TRUE (tree.getChild (n - 1).hasType ("VARY"));
    EXPECT_TRUE (tree.getChild (n - 1).hasProperty ("mod"));
    // Nothing set size, so the tree is expected to hold its untouched value of 40.
    EXPECT_EQ (static_cast<double> (tree.getChildWithProperty ("id", "size")["value"]), 40.0);
}

TEST_F (PresetTree, fromARestoredStateKeepsTheStalePresetAttributeWhichApplyingIgnores)
{
    // Selecting program 4 and then saving and restoring the state is what leaves a preset
    // attribute of 4 on the tree.
    processor.setCurrentProgram (4);
    restoreState (processor, saveState (processor));
    const auto tree = processor.createPresetTree();
    EXPECT_EQ (static_cast<int> (tree["preset"]), 4);

    // Switching to program 1 first shows that applying sets only values: program and name stay
    // with program 1, while size takes program 4's 62.
    processor.setCurrentProgram (1);
    processor.applyPresetTree (tree);
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.getCurrentPresetName(), "Paper Booth");
    EXPECT_FLOAT_EQ (value ("size"), 62.0f);
}

TEST_F (PresetTree, applyingSetsNamedParametersResetsTheRestAndReadsVary)
{
    // Damping is moved off its value of 40 so the check below can show that a parameter the tree
    // does not name is reset rather than kept.
    set ("damping", 90.0f);
    // The tree's VARY does not list size, so this depth is expected to be cleared to 0 by
    // applying.
    processor.getVary().setDepth (processor.getVary().indexOf ("size"), 0.2f);
    // Each value tests one rule: 250 lies beyond size's range, 2.6 falls between two choices of
    // type, and width loses its value just below.
    auto tree = presetTree ({ param ("size", 250.0), param ("type", 2.6), param ("freeze", 1.0), param ("width", 0.0) });
    // The depth of 0.9 for mix is expected to read back as 0.5, not as given.
    tree.getChildWithName ("VARY").setProperty ("mix", 0.9, nullptr);
    tree.getChildWithName ("VARY").setProperty ("vt_rate", 3, nullptr);
    tree.getChildWithProperty ("id", "width").removeProperty ("value", nullptr);

    processor.applyPresetTree (tree);

    EXPECT_FLOAT_EQ (value ("size"), 100.0f); // limited to the range
    EXPECT_FLOAT_EQ (value ("type"), 3.0f); // snapped to a choice
    EXPECT_FLOAT_EQ (value ("freeze"), 1.0f);
    EXPECT_FLOAT_EQ (value ("width"), 0.0f); // missing value reads 0
    EXPECT_FLOAT_EQ (value ("damping"), 40.0f); // not named: default
    EXPECT_FLOAT_EQ (processor.getVary().getDepth (processor.getVary().indexOf ("size")), 0.0f);
    EXPECT_FLOAT_EQ (processor.getVary().getDepth (processor.getVary().indexOf ("mix")), 0.5f);
    EXPECT_EQ (processor.getVary().getRateIndex(), 3);
}

TEST_F (PresetTree, applyingGivesEveryNamedParameterAGestureEvenWithoutChange)
{
    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { starts += starting ? 1 : 0; }
        int starts = 0;
    } counter;

    auto& size = parameter ("size");
    auto& damping = parameter ("damping");
    size.addListener (&counter);
    damping.addListener (&counter);
    processor.applyPresetTree (presetTree ({ param ("size", 40.0) })); // size named, damping default already
    size.removeListener (&counter);
    damping.removeListener (&counter);

    // Only size is named, so one start is expected even though its value stays at 40; damping, not
    // named and already at its default, starts none.
    EXPECT_EQ (counter.starts, 1);
}

TEST (PresetTreeComparison, followsTheRelativeToleranceAndTheChildRules)
{
    // Sets one depth on the tree's VARY child and returns the tree, so a row can differ only in
    // VARY.
    const auto withVary = [] (juce::ValueTree t, const char* id, double depth)
    {
        t.getChildWithName ("VARY").setProperty (id, depth, nullptr);
        return t;
    };
    auto withoutExtra = presetTree ({ param ("decay", 2.5) });
    // Taking EXTRA out leaves a tree with the same PARAM child that differs only in that child.
    withoutExtra.removeChild (withoutExtra.getChildWithName ("EXTRA"), nullptr);
    auto rootDiffers = presetTree ({ param ("decay", 2.5) });
    rootDiffers.setProperty ("preset", 7, nullptr);
    auto childWithoutID = presetTree ({ param ("decay", 2.5) });
    childWithoutID.appendChild (juce::ValueTree ("NOTE", { { "value", 3 } }), nullptr);

    // The tolerance rows imply a bound of 0.00001 times the first tree's value, never below
    // 0.00001: 0.5 against 0.500009 matches. From 100000 the bound is 1, so a gap of 1.000005
    // fails. From 100001.000005 the bound is just over 1.00001, so the same gap passes.
    const struct
    {
        const char* name;
        juce::ValueTree first, second;
        bool same;
    } cases[] = {
        { "1000 against 1000.009 lies within 0.01", presetTree ({ param ("highcut", 1000.0) }), presetTree ({ param ("highcut", 1000.009) }), true },
        { "1000 against 1000.011 lies outside", presetTree ({ param ("highcut", 1000.0) }), presetTree ({ param ("highcut", 1000.011) }), false },
        { "0.5 against 0.50002 lies outside 0.00001", presetTree ({ param ("mix", 0.5) }), presetTree ({ param ("mix", 0.50002) }), false },
        { "0.5 against 0.500009 lies inside", presetTree ({ param ("mix", 0.5) }), presetTree ({ param ("mix", 0.500009) }), true },
        { "the first value sets the scale: 100000 against 100001.000005", presetTree ({ param ("x", 100000.0) }), presetTree ({ param ("x", 100001.000005) }), false },
        { "...and the other way round it matches", presetTree ({ param ("x", 100001.000005) }), presetTree ({ param ("x", 100000.0) }), true },
        { "an extra PARAM in the second", presetTree ({ param ("a", 1.0) }), presetTree ({ param ("a", 1.0), param ("b", 2.0) }), false },
        { "a PARAM missing from the second", presetTree ({ param ("a", 1.0), param ("b", 2.0) }), presetTree ({ param ("a", 1.0) }), false },
        { "different VARY", presetTree ({ param ("a", 1.0) }), withVary (presetTree ({ param ("a", 1.0) }), "a", 0.2), false },
        { "EXTRA absent on one side", withoutExtra, presetTree ({ param ("decay", 2.5) }), false },
        { "root attributes are not compared", rootDiffers, presetTree ({ param ("decay", 2.5) }), true },
        { "children without id are skipped", childWithoutID, presetTree ({ param ("decay", 2.5) }), true },
    };

    // The row's name is streamed into the failure message, so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ (BaseProcessor::isSameState (c.first, c.second), c.same) << c.name;
}

TEST (PresetTreeComparison, tenTimesTheToleranceIsTheDifferenceBetweenEqualAndNot)
{
    // 1000 x 0.00001 = 0.01: the tolerance grows with the first value above 1.
    EXPECT_TRUE (BaseProcessor::isSameState (presetTree ({ param ("x", 1000.0) }), presetTree ({ param ("x", 1000.0099) })));
    // At 1 the bound is only 0.00001, so the same 0.0099 gap that matches at 1000 fails here.
    EXPECT_FALSE (BaseProcessor::isSameState (presetTree ({ param ("x", 1.0) }), presetTree ({ param ("x", 1.0099) })));
}

TEST_F (PresetTree, theFirstChildOfAnyTypeNamingAParameterGivesItsValueToApplyingAndComparing)
{
    // A hand-edited preset file may name a parameter in an element of another type.
    const auto setting = [] (const char* id, double value)
    {
        // Carries the same id and value attributes as a PARAM child, under another type.
        return juce::ValueTree ("SETTING", { { "id", id }, { "value", value } });
    };

    // The SETTING child comes first and gives size 70; the later PARAM size of 20 is expected to
    // be ignored.
    processor.applyPresetTree (presetTree ({ setting ("size", 70.0), param ("size", 20.0), param ("mix", 55.0) }));
    EXPECT_FLOAT_EQ (value ("size"), 70.0f);
    EXPECT_FLOAT_EQ (value ("mix"), 55.0f);

    // The comparison finds partners the same way.
    EXPECT_TRUE (BaseProcessor::isSameState (presetTree ({ param ("size", 70.0) }), presetTree ({ setting ("size", 70.0) })));
    EXPECT_TRUE (BaseProcessor::isSameState (presetTree ({ setting ("size", 70.0) }), presetTree ({ param ("size", 70.0) })));
    // The second tree's first size child matches, but its extra child with an id makes the trees
    // differ, as the extra PARAM row does above.
    EXPECT_TRUE (BaseProcessor::isSameState (presetTree ({ param ("size", 70.0) }),
                                             presetTree ({ setting ("size", 70.0), param ("size", 20.0) })) == false); // two children with an id against one matched
}
