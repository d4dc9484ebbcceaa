#include "ui/layout/Solver.h"
#include "ui/layout/TitleLineText.h"
#include "tests/ui/layout/LayoutTestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using vt::layout::Description;
using vt::layout::Item;
using vt::layout::Node;
using vt::layout::Result;
using vt::layout::Row;
using Rect = juce::Rectangle<float>;

// Section heights are 36 (title line and bottom margin), 84 with a hero view, plus the rows:
// 104 large, 90 medium, 76 small knobs, 40 buttons.
Row buttonRow (const juce::String& id)      { return { 3, { Item { id } }, 1 }; }
Row smallKnobRow (std::initializer_list<Item> items) { return { 2, items, 2 }; }

Node section (const juce::String& id, std::initializer_list<Row> rows, const juce::String& hero = {})
{
    return vt::layout::makeSection (id, id, rows, hero);
}

Node band (std::vector<Node> children)
{
    Node node;
    node.kind = 1;
    node.children = std::move (children);
    return node;
}

Description describe (std::vector<Node> roots)
{
    Description description;
    description.roots = std::move (roots);
    return description;
}

const Result::Cell* findCell (const Result& result, const juce::String& name)
{
    for (const auto& cell : result.cells)
        if (cell.name == name)
            return &cell;
    return nullptr;
}

Rect boundsOf (const Result& result, const juce::String& name)
{
    const auto* cell = findCell (result, name);
    return cell != nullptr ? Rect { cell->x, cell->y, cell->width, cell->height } : Rect {};
}

bool isFinite (const Rect& r)
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
}

// Places one measured node on its own, the way the solver places a root.
Result placeAlone (Node node, Rect bounds)
{
    Result result;
    vt::layout::measure (node);
    vt::layout::placeNode (result, node, bounds);
    return result;
}

//==============================================================================
TEST (LayoutSolver, emptyDescriptionIsTheBareHeaderAndFooter)
{
    const auto result = vt::layout::solve (Description {});

    EXPECT_EQ (result.width, 224);      // 8 x ceiling ((120 + 62 + 40) / 8)
    EXPECT_EQ (result.height, 88);      // 86 rounded up
    EXPECT_TRUE (result.sections.empty());
    EXPECT_TRUE (result.cells.empty());
    EXPECT_TRUE (result.labels.empty());
    EXPECT_TRUE (result.laneStrips.empty());
    EXPECT_TRUE (result.messages.isEmpty());
}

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
    Description description;
    description.name = GetParam().name;
    description.wideLeftHeader = GetParam().wideLeft;
    description.wideRightHeader = GetParam().wideRight;

    EXPECT_EQ (vt::layout::solve (std::move (description)).width, GetParam().width);
}

// Each weight unit is 13 x 1.08 = 14.04 units wide.
INSTANTIATE_TEST_SUITE_P (Names, HeaderEstimate, ::testing::Values (
    HeaderCase { "Canyon Bloom", true, true, 560 },     // 11 x 0.66 + 0.3 = 7.56 -> 198 + 106.14 + 62 + 190
    HeaderCase { "Canyon Bloom", false, false, 336 },   // 120 + 106.14 + 62 + 40 = 328.14
    HeaderCase { "a b", false, false, 248 },            // "A B": 1.62 -> 244.74; lower case counts as upper
    HeaderCase { "A-B", false, false, 256 },            // the hyphen weighs 0.54: 1.86 -> 248.11
    HeaderCase { "i!", false, false, 240 }));           // "I!": 0.96 -> 235.48

//==============================================================================
struct BandCase
{
    const char* what;
    Node tall;
    Node shortChild;
    juce::StringArray bandMessages;
};

void PrintTo (const BandCase& param, std::ostream* stream)   { *stream << param.what; }

class UnbalancedBand : public ::testing::TestWithParam<BandCase>
{
};

TEST_P (UnbalancedBand, warnsOnlyWhenAChildIsMoreThan48Shorter)
{
    const auto& param = GetParam();
    const auto result = vt::layout::solve (describe ({ band ({ param.tall, param.shortChild }) }));

    juce::StringArray bandMessages;
    for (const auto& message : result.messages)
        if (message.startsWith ("Unbalanced band: "))
            bandMessages.add (message);

    EXPECT_EQ (bandMessages, param.bandMessages);
}

INSTANTIATE_TEST_SUITE_P (Heights, UnbalancedBand, ::testing::Values (
    // 84 + 3 x 76 = 312 against 36 + 3 x 76 = 264: exactly 48 apart.
    BandCase { "312 and 264",
               section ("tall", { smallKnobRow ({ Item { "a" } }), smallKnobRow ({ Item { "b" } }), smallKnobRow ({ Item { "c" } }) }, "hero"),
               section ("short", { smallKnobRow ({ Item { "d" } }), smallKnobRow ({ Item { "e" } }), smallKnobRow ({ Item { "f" } }) }),
               {} },
    // 84 + 40 = 124 against 36 + 40 = 76: 48 apart.
    BandCase { "124 and 76", section ("tall", { buttonRow ("a") }, "hero"), section ("short", { buttonRow ("b") }), {} },
    // 36 + 90 = 126 against 76: 50 apart, the smallest step over the limit that sections can take.
    BandCase { "126 and 76", section ("tall", { Row { 1, { Item { "a" } }, 1 } }), section ("short", { buttonRow ("b") }),
               { "Unbalanced band: short 76 of 126" } }));

//==============================================================================
TEST (LayoutSolver, messagesComeInOrderOfDiscovery)
{
    // The short child is warned about by the band check, then again by its own slack: it gets the
    // band's 126 plus the 4 units of vertical slack (126 + 86 = 212, rounded to 216), 54 above its 76.
    const auto result = vt::layout::solve (describe ({ band ({
        section ("tall", { Row { 1, { Item { "a" } }, 1 } }),
        section ("short", { buttonRow ("b") }) }) }));

    EXPECT_EQ (result.messages, juce::StringArray ({ "Unbalanced band: short 76 of 126", "short: vertical slack >48" }));
}

TEST (LayoutSolver, bandWarningNamesAColumnByItsEmptyId)
{
    // A column has no id, so the message carries an empty name between its two spaces.
    const auto result = vt::layout::solve (describe ({ band ({
        section ("tall", { Row { 1, { Item { "a" } }, 1 } }),
        vt::layout::makeColumn ({ section ("short", { buttonRow ("b") }) }) }) }));

    ASSERT_FALSE (result.messages.isEmpty());
    EXPECT_EQ (result.messages[0], "Unbalanced band:  76 of 126");
}

//==============================================================================
TEST (LayoutSolver, sectionSlackOfExactly48Point01StaysQuiet)
{
    const auto quiet = placeAlone (section ("s", { buttonRow ("a") }), { 0, 0, 200, 76.0f + 48.01f });
    const auto loud = placeAlone (section ("s", { buttonRow ("a") }), { 0, 0, 200, 76.0f + 48.02f });

    EXPECT_TRUE (quiet.messages.isEmpty()) << quiet.messages.joinIntoString (" | ");
    EXPECT_EQ (loud.messages, juce::StringArray ({ "s: vertical slack >48" }));
}

TEST (LayoutSolver, sectionSlackSpreadsEvenlyOverItsRows)
{
    // Natural height 36 + 40 + 40 = 116 in 136: each row's band grows by 10, its contents sit 5 lower.
    const auto result = placeAlone (section ("s", { buttonRow ("a"), buttonRow ("b") }), { 0, 0, 200, 136 });

    EXPECT_EQ (boundsOf (result, "a"), Rect (12, 24 + 5, 176, 40));
    EXPECT_EQ (boundsOf (result, "b"), Rect (12, 24 + 40 + 10 + 5, 176, 40));
    EXPECT_TRUE (result.messages.isEmpty());
}

TEST (LayoutSolver, sectionGivenLessThanItsHeightSpreadsNothing)
{
    const auto result = placeAlone (section ("s", { buttonRow ("a"), buttonRow ("b") }), { 0, 0, 200, 100 });

    EXPECT_EQ (boundsOf (result, "a"), Rect (12, 24, 176, 40));
    EXPECT_EQ (boundsOf (result, "b"), Rect (12, 64, 176, 40));
}

TEST (LayoutSolver, heroViewGetsA48UnitBandUnderTheTitle)
{
    auto node = section ("s", { buttonRow ("a") }, "scope");
    vt::layout::measure (node);
    EXPECT_FLOAT_EQ (node.height, 84.0f + 40.0f);
    EXPECT_FLOAT_EQ (node.width, 84.0f + 24.0f);

    const auto result = placeAlone (node, { 10, 20, 300, 124 });

    EXPECT_EQ (boundsOf (result, "scope"), Rect (22, 44, 276, 48));
    EXPECT_EQ (findCell (result, "scope")->style, 4);
    EXPECT_EQ (findCell (result, "scope")->rowKind, 3);
    EXPECT_EQ (boundsOf (result, "a"), Rect (22, 92, 276, 40));
    ASSERT_EQ (result.sections.size(), 1u);
    EXPECT_EQ (result.sections[0].cellNames, juce::StringArray ({ "scope", "a" }));
}

//==============================================================================
// A section of one small knob measures 64 + 24 = 88 wide.
Node narrowSection (const juce::String& id, bool stretch = false)
{
    auto node = section (id, { smallKnobRow ({ Item { id + "-knob" } }) });
    node.stretch = stretch;
    return node;
}

struct StretchCase
{
    const char* what;
    std::vector<Node> children;
    float bandWidth;
    std::vector<float> sectionWidths;
};

void PrintTo (const StretchCase& param, std::ostream* stream)   { *stream << param.what; }

class BandStretch : public ::testing::TestWithParam<StretchCase>
{
};

TEST_P (BandStretch, sharesExtraWidthAndTheLastReceiverTakesTheRemainder)
{
    const auto& param = GetParam();
    const auto result = placeAlone (band (param.children), { 0, 0, param.bandWidth, 76 });

    ASSERT_EQ (result.sections.size(), param.sectionWidths.size());

    float x = 0.0f;
    for (std::size_t i = 0; i < param.sectionWidths.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (result.sections[i].bounds, Rect (x, 0, param.sectionWidths[i], 76));
        x += param.sectionWidths[i] + 8.0f;
    }

    EXPECT_FLOAT_EQ (x - 8.0f, param.bandWidth);   // children and gaps fill the band exactly
}

INSTANTIATE_TEST_SUITE_P (Cases, BandStretch, ::testing::Values (
    // Only the stretching child grows.
    StretchCase { "one stretches", { narrowSection ("a"), narrowSection ("b", true), narrowSection ("c") }, 300, { 88, 108, 88 } },
    // A column holding a stretching section is itself a receiver.
    StretchCase { "nested stretch", { narrowSection ("a"), vt::layout::makeColumn ({ narrowSection ("b", true) }), narrowSection ("c") },
                  290, { 88, 98, 88 } },
    // Without stretch all share in proportion: 20 x 88 / 264 = 6.67 -> 7, 7 and the remainder 6.
    StretchCase { "all share", { narrowSection ("a"), narrowSection ("b"), narrowSection ("c") }, 300, { 95, 95, 94 } },
    // 5 x 88 / 176 = 2.5 rounds to 2 (even), the last takes 3.
    StretchCase { "half rounds down to even", { narrowSection ("a"), narrowSection ("b") }, 189, { 90, 91 } },
    // 7 x 88 / 176 = 3.5 rounds to 4 (even), the last takes 3.
    StretchCase { "half rounds up to even", { narrowSection ("a"), narrowSection ("b") }, 191, { 92, 91 } }));

TEST (LayoutSolver, bandOfEmptyStretchingGroupsGivesThemNoNaN)
{
    // Two stretching groups without children measure 0 wide, so the receivers' widths sum to 0:
    // the first gets a share of 0, the last receiver the whole extra, and the section keeps its width.
    Node emptyStretch;
    emptyStretch.kind = 2;
    emptyStretch.stretch = true;

    const auto result = placeAlone (band ({ emptyStretch, emptyStretch, narrowSection ("a") }), { 0, 0, 200, 76 });

    ASSERT_EQ (result.sections.size(), 1u);
    // Natural width 0 + 0 + 88 + 16 = 104, extra 96: the section starts after 0 + 8 + 96 + 8.
    EXPECT_EQ (result.sections[0].bounds, Rect (112, 0, 88, 76));
    EXPECT_TRUE (isFinite (boundsOf (result, "a-knob")));
}

TEST (LayoutSolver, columnSharesExtraHeightEquallyNotInProportion)
{
    // Children of 76 and 36 + 76 = 112: 10 units of extra give 5 each; 5 units give 3 and 2.
    const auto even = placeAlone (vt::layout::makeColumn ({ section ("a", { buttonRow ("x") }), narrowSection ("b") }),
                                  { 0, 0, 100, 76 + 112 + 8 + 10 });
    ASSERT_EQ (even.sections.size(), 2u);
    EXPECT_EQ (even.sections[0].bounds, Rect (0, 0, 100, 81));
    EXPECT_EQ (even.sections[1].bounds, Rect (0, 89, 100, 117));

    const auto odd = placeAlone (vt::layout::makeColumn ({ section ("a", { buttonRow ("x") }), narrowSection ("b") }),
                                 { 0, 0, 100, 76 + 112 + 8 + 5 });
    ASSERT_EQ (odd.sections.size(), 2u);
    EXPECT_EQ (odd.sections[0].bounds, Rect (0, 0, 100, 79));
    EXPECT_EQ (odd.sections[1].bounds, Rect (0, 87, 100, 114));
}

//==============================================================================
struct AlignCase
{
    int rowKind;
    int style;
    float controlY;
    float controlHeight;
};

class AlignToKnob : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P (AlignToKnob, centresTheControlOnTheRowsKnobCircle)
{
    const auto& param = GetParam();
    Result result;
    vt::layout::placeRow (result, { param.rowKind, { Item { "c", 1, param.style, {}, true } }, 1 }, 0, 100, 84, false, -1);

    ASSERT_EQ (result.cells.size(), 1u);
    EXPECT_FLOAT_EQ (result.cells[0].y, param.controlY);
    EXPECT_FLOAT_EQ (result.cells[0].height, param.controlHeight);
    EXPECT_TRUE (result.labels.empty());
}

// Knob centre below the row top: top offset + diameter / 2 = 34 (large), 27 (medium), 20 (small).
INSTANTIATE_TEST_SUITE_P (Styles, AlignToKnob, ::testing::Values (
    AlignCase { 1, 2, 100 + 27 - 12, 24 },      // the medium-knob row's switch
    AlignCase { 0, 2, 100 + 34 - 12, 24 },
    AlignCase { 2, 2, 100 + 20 - 12, 24 },
    AlignCase { 1, 1, 100 + 27 - 13, 26 },
    AlignCase { 1, 12, 100 + 27 - 45, 90 },     // style 12 counts with the whole row height
    AlignCase { 1, 0, 100, 90 }));              // a knob is not moved

TEST (LayoutSolver, labelWithoutAlignToKnobSitsAboveAControlPushedToTheRowBottom)
{
    Result result;
    vt::layout::placeRow (result, { 1, { Item { "c", 1, 2, "Caption" } }, 1 }, 10, 100, 84, false, -1);

    ASSERT_EQ (result.labels.size(), 1u);
    EXPECT_EQ (boundsOf (result, "c"), Rect (14, 100 + 90 - 24, 76, 24));
    const auto& label = result.labels[0];
    EXPECT_EQ (label.text, "Caption");
    EXPECT_EQ (Rect (label.x, label.y, label.width, label.height), Rect (10, 166 - 14, 84, 14));
}

TEST (LayoutSolver, labelOfAnAlignedControlDropsToTheCaptionLineWhenItWouldLeaveTheRow)
{
    Result result;
    vt::layout::placeRow (result, { 1, { Item { "switch", 1, 2, "On", true }, Item { "tall", 1, 12, "Big", true } }, 1 },
                          0, 100, 168, false, -1);

    ASSERT_EQ (result.labels.size(), 2u);
    EXPECT_FLOAT_EQ (result.labels[0].y, 115.0f - 14.0f);     // just above the centred switch
    EXPECT_FLOAT_EQ (result.labels[1].y, 100.0f + 53.0f);     // 82 - 14 would be above the row
}

TEST (LayoutSolver, buttonRowStretchesBySpanOtherRowsAreCentred)
{
    Result stretched;
    vt::layout::placeRow (stretched, { 3, { Item { "a", 1 }, Item { "b", 3 } }, 1 }, 10, 0, 400, false, -1);
    // 4 x 84 = 336 in 400: 64 extra, 16 for the span of 1 and 48 for the span of 3.
    EXPECT_EQ (boundsOf (stretched, "a"), Rect (10, 0, 100, 40));
    EXPECT_EQ (boundsOf (stretched, "b"), Rect (110, 0, 300, 40));

    Result centred;
    vt::layout::placeRow (centred, { 1, { Item { "a" }, Item { "b" } }, 1 }, 10, 0, 400, false, -1);
    EXPECT_EQ (boundsOf (centred, "a"), Rect (10 + 116, 0, 84, 90));
    EXPECT_EQ (boundsOf (centred, "b"), Rect (10 + 116 + 84, 0, 84, 90));
}

TEST (LayoutSolver, stretchedRowWhoseSpansSumToZeroGivesNoNaN)
{
    Result result;
    vt::layout::placeRow (result, { 3, { Item { "a", 0 }, Item { "b", 0, 2 } }, 1 }, 10, 0, 200, false, -1);

    ASSERT_EQ (result.cells.size(), 2u);
    EXPECT_EQ (boundsOf (result, "a"), Rect (10, 0, 0, 40));
    EXPECT_EQ (boundsOf (result, "b"), Rect (14, 8, -8, 24));      // a bar inset from a width of 0
}

TEST (LayoutSolver, compactRowsUseTheShorterSmallKnobHeightAndCarryThePalette)
{
    Result result;
    vt::layout::placeRow (result, smallKnobRow ({ Item { "a" } }), 0, 0, 64, true, 2);

    ASSERT_EQ (result.cells.size(), 1u);
    EXPECT_FLOAT_EQ (result.cells[0].height, 60.0f);
    EXPECT_EQ (result.cells[0].rowKind, 2);
    EXPECT_EQ (result.cells[0].paletteIndex, 2);
}

//==============================================================================
TEST (LayoutSolver, lanesMakeStripsButtonsAndPalettedCells)
{
    auto node = vt::layout::makeSection ("osc", "Osc", {});
    vt::layout::Lane first { "lane-a", "A", { smallKnobRow ({ Item { "a1" }, Item { "a2" } }) }, -1,
                             { { "btn-1", {}, false, 12 }, { "btn-2", {}, false, 10 } }, false };
    vt::layout::Lane second { "lane-b", "B", { smallKnobRow ({ Item { "b1" } }) }, 7, {}, true };
    node.lanes = { first, second };

    // Lane width 128 (the widest row of any lane) x 2 + 24 = 280; height 36 + 20 + 60 = 116, plus
    // 6 units of vertical slack (116 + 86 = 202 -> 208) spread over the first lane's one row.
    const auto result = vt::layout::solve (describe ({ node }));
    ASSERT_EQ (result.sections.size(), 1u);
    EXPECT_EQ (result.width, 304);
    EXPECT_EQ (result.sections[0].bounds, Rect (12, 48, 280, 122));
    EXPECT_FLOAT_EQ (result.sections[0].naturalHeight, 116.0f);

    // Lanes are (280 - 24) / 2 = 128 wide from x 24 and 152; strips at top 72 + 2.
    EXPECT_EQ (boundsOf (result, "lane-a"), Rect (28, 74, 128 - 8 - 26, 16));
    EXPECT_EQ (boundsOf (result, "btn-1"), Rect (124, 76, 12, 12));
    EXPECT_EQ (boundsOf (result, "btn-2"), Rect (138, 77, 10, 10));
    EXPECT_EQ (boundsOf (result, "a1"), Rect (24, 92 + 3, 64, 60));
    EXPECT_EQ (boundsOf (result, "a2"), Rect (88, 95, 64, 60));
    EXPECT_EQ (boundsOf (result, "lane-b"), Rect (156, 74, 120, 16));
    EXPECT_EQ (boundsOf (result, "b1"), Rect (152 + 32, 95, 64, 60));

    EXPECT_EQ (findCell (result, "lane-a")->style, 7);
    EXPECT_EQ (findCell (result, "btn-1")->style, 3);
    EXPECT_EQ (findCell (result, "a1")->paletteIndex, 0);       // negative index: the lane's position
    EXPECT_EQ (findCell (result, "b1")->paletteIndex, 7);
    EXPECT_EQ (findCell (result, "lane-a")->paletteIndex, -1);

    ASSERT_EQ (result.laneStrips.size(), 2u);
    const auto& stripA = result.laneStrips[0];
    EXPECT_EQ (stripA.id, "lane-a");
    EXPECT_EQ (stripA.title, "A");
    EXPECT_EQ (Rect (stripA.x, stripA.y, stripA.width, stripA.height), Rect (28, 74, 94, 16));
    EXPECT_EQ (stripA.paletteIndex, 0);
    EXPECT_FALSE (stripA.flag);
    EXPECT_EQ (result.laneStrips[1].paletteIndex, 7);
    EXPECT_TRUE (result.laneStrips[1].flag);

    EXPECT_EQ (result.sections[0].cellNames,
               juce::StringArray ({ "lane-a", "btn-1", "btn-2", "a1", "a2", "lane-b", "b1" }));
}

TEST (LayoutSolver, titleLineHoldsDiceThenChoiceThenButtonsFromTheRight)
{
    auto node = section ("s", { buttonRow ("a") });
    node.headerChoice = vt::layout::HeaderChoice { "mode", { "Lo", "Hi" } };
    node.headerButtons = { { "first", "One", false, 0 }, { "second", "Two", true, 0 } };

    const auto result = placeAlone (node, { 0, 0, 400, 76 });

    const auto width = [] (const char* text) { return vt::layout::getTitleLineTextWidth (text); };
    const float choiceWidth = std::max (width ("Lo") + 24.0f, 16.0f) + std::max (width ("Hi") + 24.0f, 16.0f);
    const float secondWidth = width ("Two") + 14.0f;
    const float firstWidth = width ("One") + 14.0f;

    float right = 400.0f - 12.0f - 18.0f;
    EXPECT_EQ (boundsOf (result, "s$dice"), Rect (right, 3, 18, 18));
    right -= 4.0f + choiceWidth;
    EXPECT_EQ (boundsOf (result, "mode"), Rect (right, 3, choiceWidth, 20));
    right -= 3.0f + secondWidth;
    EXPECT_EQ (boundsOf (result, "second"), Rect (right, 3, secondWidth, 20));
    right -= 3.0f + firstWidth;
    EXPECT_EQ (boundsOf (result, "first"), Rect (right, 3, firstWidth, 20));

    EXPECT_EQ (findCell (result, "mode")->style, 9);
    EXPECT_EQ (findCell (result, "second")->style, 9);     // toggling
    EXPECT_EQ (findCell (result, "first")->style, 3);
    EXPECT_GT (firstWidth, 14.0f);                          // the text itself has a width

    ASSERT_EQ (result.sections.size(), 1u);
    EXPECT_EQ (result.sections[0].diceCell, "s$dice");
    EXPECT_EQ (result.sections[0].cellNames, juce::StringArray ({ "a", "mode", "second", "first" }));
}

TEST (LayoutSolver, titleLineTextsAreMeasuredAt10Point5)
{
    EXPECT_FLOAT_EQ (vt::layout::getTitleLineFont().getHeight(), 10.5f);
}

TEST (LayoutSolver, sectionWithoutDiceListsEveryCell)
{
    auto node = section ("s", { buttonRow ("a") });
    node.showDice = false;

    const auto result = placeAlone (node, { 0, 0, 200, 76 });

    ASSERT_EQ (result.sections.size(), 1u);
    EXPECT_TRUE (result.sections[0].diceCell.isEmpty());
    EXPECT_EQ (findCell (result, "s$dice"), nullptr);
    EXPECT_EQ (result.sections[0].cellNames, juce::StringArray ({ "a" }));
}

//==============================================================================
TEST (LayoutSolver, sourceStripPlacesEntriesAndLeavesGaps)
{
    Description description;
    description.sourceEntries = {
        { "flex", "Flex", 0, 0.0f, 50, {} },
        { "gap", {}, 11, 10.0f, 0, {} },
        { "small", "Small", 7, 60.0f, 0, {} },
    };
    description.roots.push_back (section ("s", { buttonRow ("a") }));

    const auto result = vt::layout::solve (std::move (description));

    // Strip width 16 + 2 x 4 + 50 + 10 + 60 = 144, narrower than the 224 of the header estimate.
    EXPECT_EQ (result.width, 224);
    EXPECT_EQ (result.height, 216);     // 76 + 86 + 48 = 210
    EXPECT_EQ (boundsOf (result, "$source"), Rect (12, 48, 200, 40));
    EXPECT_EQ (findCell (result, "$source")->style, 4);
    // Fixed 8 + 70 = 78: the flexible entry gets 224 - 24 - 16 - 78 = 106.
    EXPECT_EQ (boundsOf (result, "flex"), Rect (20, 56, 106, 24));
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

    EXPECT_EQ (result.width, 528);      // 524 rounded up
    EXPECT_EQ (result.height, 136);     // 86 + 48 = 134
    ASSERT_EQ (result.cells.size(), 1u);
    EXPECT_EQ (boundsOf (result, "$source"), Rect (12, 48, 504, 40));
}

TEST (LayoutSolver, workAreaTakesTheSlackAndSplitsPanes)
{
    Description description;
    description.workHeight = 100;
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
    EXPECT_EQ (boundsOf (result, "scope"), Rect (12, 48, 102, 102));
    EXPECT_EQ (boundsOf (result, "list"), Rect (122, 48, 40, 102));
    // Fixed 16 + 102 + 40 = 158 of 200 leaves 42 for the flexible pane.
    EXPECT_EQ (boundsOf (result, "rest"), Rect (170, 48, 42, 102));

    const float split = (102.0f - 8.0f) / 3.0f;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto name = "list/" + juce::String (i);
        EXPECT_EQ (boundsOf (result, name), Rect (122, 48 + (float) i * (split + 4.0f), 40, split));
        EXPECT_EQ (findCell (result, name)->style, 4);
    }

    ASSERT_EQ (result.sections.size(), 1u);
    EXPECT_EQ (result.sections[0].bounds, Rect (12, 48 + 102 + 8, 200, 76));
}

TEST (LayoutSolver, workAreaNarrowerThanItsFixedPanesWarns)
{
    Description description;
    description.workHeight = 100;
    description.workPanes = { { "wide", 300.0f, false, 0 }, { "flex", 0.0f, false, 0 } };

    const auto result = vt::layout::solve (std::move (description));

    EXPECT_EQ (result.messages, juce::StringArray ({ "Workspace narrower than its fixed parts" }));
    // Widths that come out negative stay as computed: 200 - (8 + 300) = -108.
    EXPECT_FLOAT_EQ (boundsOf (result, "flex").getWidth(), -108.0f);
}

} // namespace
