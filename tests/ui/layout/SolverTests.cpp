/*
 * Checks vt::layout::solve, which turns a Description of a plug-in name, header flags, a tree of
 * roots, source-strip entries and work panes into a solved width and height, placed sections and
 * cells, and warning messages. Each test builds a Description, often through the layout_test
 * helpers, solves it once and compares the result with arithmetic worked in its comments. Cells
 * are looked up by name with boundsOf and findCell. Two parameterised suites pin the header width
 * estimate and the exact limit of the unbalanced-band warning. The plain tests cover message
 * order, the source strip and the work area.
 */
#include "ui/layout/Solver.h"
#include "tests/ui/layout/LayoutTestHelpers.h"
#include "tests/ui/layout/LayoutTestPrinting.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using namespace layout_test;

    //==============================================================================
    TEST (LayoutSolver, emptyDescriptionIsTheBareHeaderAndFooter)
    {
        // A default Description has no roots, source entries or work panes, so only the fixed
        // header and footer allowances shape the result.
        const auto result = vt::layout::solve (Description{});

        EXPECT_EQ (result.width, 224); // 8 x ceiling ((120 + 62 + 40) / 8)
        EXPECT_EQ (result.height, 88); // 86 rounded up
        // Nothing was described, so every output collection stays empty and no warning is raised.
        EXPECT_TRUE (result.sections.empty());
        EXPECT_TRUE (result.cells.empty());
        EXPECT_TRUE (result.labels.empty());
        EXPECT_TRUE (result.laneStrips.empty());
        EXPECT_TRUE (result.messages.isEmpty());
    }

    // One header case: the plug-in name, the two wide-header flags and the width solve is expected
    // to return.
    struct HeaderCase
    {
        const char* name;
        bool wideLeft, wideRight;
        int width;
    };

    class HeaderEstimate : public ::testing::TestWithParam<HeaderCase>
    {
    };

    TEST_P (HeaderEstimate, weighsTheUpperCaseNameAndRoundsUpToEight)
    {
        // No roots are added, so the solved width is the header estimate alone; the two Canyon
        // Bloom cases show the wide flags trading 120 for 198 on the left and 40 for 190 on the
        // right.
        Description description;
        description.name = GetParam().name;
        description.wideLeftHeader = GetParam().wideLeft;
        description.wideRightHeader = GetParam().wideRight;

        // The estimate is rounded up to a multiple of 8, so 328.14 becomes 336 and 556.14 becomes
        // 560.
        EXPECT_EQ (vt::layout::solve (std::move (description)).width, GetParam().width);
    }

    // Each weight unit is 13 x 1.08 = 14.04 units wide.
    INSTANTIATE_TEST_SUITE_P (Names, HeaderEstimate, ::testing::Values (HeaderCase{ "Canyon Bloom", true, true, 560 }, // 11 x 0.66 + 0.3 = 7.56 -> 198 + 106.14 + 62 + 190
                                                                        HeaderCase{ "Canyon Bloom", false, false, 336 }, // 120 + 106.14 + 62 + 40 = 328.14
                                                                        HeaderCase{ "a b", false, false, 248 }, // "A B": 1.62 -> 244.74; lower case counts as upper
                                                                        HeaderCase{ "A-B", false, false, 256 }, // the hyphen weighs 0.54: 1.86 -> 248.11
                                                                        HeaderCase{ "i!", false, false, 240 })); // "I!": 0.96 -> 235.48

    //==============================================================================
    struct BandCase
    {
        // Shown as the case's name in gtest output through PrintTo below.
        const char* what;
        Node tall;
        Node shortChild;
        // The band warnings the case must produce, in order; empty when the two heights are close
        // enough.
        juce::StringArray bandMessages;
    };

    // Found by argument-dependent lookup in this namespace, so a failing case is printed by its
    // what text instead of as raw bytes.
    void PrintTo (const BandCase& param, std::ostream* stream) { *stream << param.what; }

    class UnbalancedBand : public ::testing::TestWithParam<BandCase>
    {
    };

    TEST_P (UnbalancedBand, warnsOnlyWhenAChildIsMoreThan48Shorter)
    {
        const auto& param = GetParam();
        // A single band holding the two children side by side, so the band check compares their
        // natural heights.
        const auto result = vt::layout::solve (describe ({ band ({ param.tall, param.shortChild }) }));

        juce::StringArray bandMessages;
        // Only band warnings are kept, since other checks, such as the vertical slack one, add
        // messages of their own for the same layout.
        for (const auto& message : result.messages)
            if (message.startsWith ("Unbalanced band: "))
                bandMessages.add (message);

        EXPECT_EQ (bandMessages, param.bandMessages);
    }

    // The first two cases sit exactly 48 apart and must stay silent; the third is 50 apart and
    // must warn as "Unbalanced band: " followed by the id, the shorter height, "of" and the taller
    // height.
    INSTANTIATE_TEST_SUITE_P (Heights, UnbalancedBand, ::testing::Values (
                                                           // 84 + 3 x 76 = 312 against 36 + 3 x 76 = 264: exactly 48 apart.
                                                           BandCase{ "312 and 264", section ("tall", { smallKnobRow ({ Item{ "a" } }), smallKnobRow ({ Item{ "b" } }), smallKnobRow ({ Item{ "c" } }) }, "hero"), section ("short", { smallKnobRow ({ Item{ "d" } }), smallKnobRow ({ Item{ "e" } }), smallKnobRow ({ Item{ "f" } }) }), {} },
                                                           // 84 + 40 = 124 against 36 + 40 = 76: 48 apart.
                                                           BandCase{ "124 and 76", section ("tall", { buttonRow ("a") }, "hero"), section ("short", { buttonRow ("b") }), {} },
                                                           // 36 + 90 = 126 against 76: 50 apart, the smallest step over the limit that sections can take.
                                                           BandCase{ "126 and 76", section ("tall", { Row{ 1, { Item{ "a" } }, 1 } }), section ("short", { buttonRow ("b") }), { "Unbalanced band: short 76 of 126" } }));

    //==============================================================================
    TEST (LayoutSolver, messagesComeInOrderOfDiscovery)
    {
        // The short child is warned about by the band check, then again by its own slack: it gets the
        // band's 126 plus the 4 units of vertical slack (126 + 86 = 212, rounded to 216), 54 above its 76.
        const auto result = vt::layout::solve (describe ({ band ({ section ("tall", { Row{ 1, { Item{ "a" } }, 1 } }),
                                                                   section ("short", { buttonRow ("b") }) }) }));

        // The slack warning reads as the child's id followed by ": vertical slack >48", and it
        // comes after the band warning for the same child.
        EXPECT_EQ (result.messages, juce::StringArray ({ "Unbalanced band: short 76 of 126", "short: vertical slack >48" }));
    }

    TEST (LayoutSolver, bandWarningNamesAColumnByItsEmptyId)
    {
        // A column has no id, so the message carries an empty name between its two spaces.
        const auto result = vt::layout::solve (describe ({ band ({ section ("tall", { Row{ 1, { Item{ "a" } }, 1 } }),
                                                                   vt::layout::makeColumn ({ section ("short", { buttonRow ("b") }) }) }) }));

        // Asserted first so that reading element 0 never touches an empty array.
        ASSERT_FALSE (result.messages.isEmpty());
        EXPECT_EQ (result.messages[0], "Unbalanced band:  76 of 126");
    }

    //==============================================================================
    TEST (LayoutSolver, sourceStripPlacesEntriesAndLeavesGaps)
    {
        Description description;
        // Each entry gives a name, a caption, a style, a fixed width and a fifth value; an entry
        // with zero width is flexible, and its fifth value, 50, is what it adds to the strip width
        // estimate.
        description.sourceEntries = {
            { "flex", "Flex", 0, 0.0f, 50, {} },
            { "gap", {}, 11, 10.0f, 0, {} },
            { "small", "Small", 7, 60.0f, 0, {} },
        };
        description.roots.push_back (section ("s", { buttonRow ("a") }));

        const auto result = vt::layout::solve (std::move (description));

        // Strip width 16 + 2 x 4 + 50 + 10 + 60 = 144, narrower than the 224 of the header estimate.
        EXPECT_EQ (result.width, 224);
        EXPECT_EQ (result.height, 216); // 76 + 86 + 48 = 210
        // The strip spans the content width, 224 less two margins of 12, and sits 48 from the top;
        // the roots follow it after an 8-unit gap, at 48 + 40 + 8 = 96.
        EXPECT_EQ (boundsOf (result, "$source"), Rect (12, 48, 200, 40));
        EXPECT_EQ (findCell (result, "$source")->style, 4);
        // Fixed 8 + 70 = 78: the flexible entry gets 224 - 24 - 16 - 78 = 106.
        EXPECT_EQ (boundsOf (result, "flex"), Rect (20, 56, 106, 24));
        // The entry without a caption makes no cell, yet its 10 units still push the next entry
        // along.
        EXPECT_EQ (findCell (result, "gap"), nullptr);
        EXPECT_EQ (boundsOf (result, "small"), Rect (20 + 106 + 4 + 10 + 4, 60, 60, 16));
        EXPECT_EQ (findCell (result, "small")->style, 7);
        // The roots start below the strip and take the 6 units of slack.
        ASSERT_EQ (result.sections.size(), 1u);
        EXPECT_EQ (result.sections[0].bounds, Rect (12, 96, 200, 82));
    }

    TEST (LayoutSolver, sourceWidthWithoutEntriesSetsTheDesignWidth)
    {
        Description description;
        description.sourceWidth = 500;

        const auto result = vt::layout::solve (std::move (description));

        // The design width is 500 plus two margins of 12, and that sum is rounded up to the next
        // multiple of 8.
        EXPECT_EQ (result.width, 528); // 524 rounded up
        // The strip still takes its 40 units plus the 8-unit gap even with no entries.
        EXPECT_EQ (result.height, 136); // 86 + 48 = 134
        // The strip is the only cell, 528 - 24 = 504 wide.
        ASSERT_EQ (result.cells.size(), 1u);
        EXPECT_EQ (boundsOf (result, "$source"), Rect (12, 48, 504, 40));
    }

    TEST (LayoutSolver, workAreaTakesTheSlackAndSplitsPanes)
    {
        Description description;
        description.workHeight = 100;
        // Each pane gives a name, a fixed width, a flag and a count; in the results below, the
        // flagged pane is as wide as the area is tall, a zero width makes a pane flexible, and a
        // count of 3 splits a pane into that many stacked cells.
        description.workPanes = {
            { "scope", 0.0f, true, 0 },
            { "list", 40.0f, false, 3 },
            { "rest", 0.0f, false, 0 },
        };
        description.roots.push_back (section ("s", { buttonRow ("a") }));

        const auto result = vt::layout::solve (std::move (description));

        // 76 + 86 + 108 = 270, rounded to 272: the 2 units of slack make the area 102 high.
        EXPECT_EQ (result.height, 272);
        EXPECT_TRUE (result.messages.isEmpty());
        EXPECT_EQ (boundsOf (result, "$work"), Rect (12, 48, 200, 102));
        // The flagged pane is square, 102 by 102; panes are 8 apart, so list starts at 12 + 102 +
        // 8 = 122.
        EXPECT_EQ (boundsOf (result, "scope"), Rect (12, 48, 102, 102));
        EXPECT_EQ (boundsOf (result, "list"), Rect (122, 48, 40, 102));
        // Fixed 16 + 102 + 40 = 158 of 200 leaves 42 for the flexible pane.
        EXPECT_EQ (boundsOf (result, "rest"), Rect (170, 48, 42, 102));

        // Three cells share the area height less two gaps of 4: (102 - 8) / 3 is about 31.33, so
        // cell 1 starts at 48 + 35.33 = 83.33.
        const float split = (102.0f - 8.0f) / 3.0f;
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (i);
            const auto name = "list/" + juce::String (i);
            EXPECT_EQ (boundsOf (result, name), Rect (122, 48 + (float) i * (split + 4.0f), 40, split));
            EXPECT_EQ (findCell (result, name)->style, 4);
        }

        ASSERT_EQ (result.sections.size(), 1u);
        // The section follows the work area and an 8-unit gap, at 158, and keeps its 76 because
        // the slack went to the area.
        EXPECT_EQ (result.sections[0].bounds, Rect (12, 48 + 102 + 8, 200, 76));
    }

    TEST (LayoutSolver, workAreaNarrowerThanItsFixedPanesWarns)
    {
        Description description;
        description.workHeight = 100;
        // With no roots the content is the 200-unit width left from the 224 header estimate, less
        // than the 300-wide fixed pane alone.
        description.workPanes = { { "wide", 300.0f, false, 0 }, { "flex", 0.0f, false, 0 } };

        const auto result = vt::layout::solve (std::move (description));

        EXPECT_EQ (result.messages, juce::StringArray ({ "Workspace narrower than its fixed parts" }));
        // Widths that come out negative stay as computed: 200 - (8 + 300) = -108.
        EXPECT_FLOAT_EQ (boundsOf (result, "flex").getWidth(), -108.0f);
    }

} // namespace
