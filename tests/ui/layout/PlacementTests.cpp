/*
 * Checks how the layout code measures and places nodes. It covers slack inside sections, width
 * sharing across bands, height sharing in columns, per-row control alignment and labels, lanes,
 * and title-line controls. Most tests build nodes with the layout_test helpers, run measure and
 * then placeNode through placeAlone, and look cells up by name in the Result. The row tests call
 * placeRow directly with a row origin and width, and the lane test runs the full solve. Expected
 * rectangles follow from the helper's section heights, a 12-unit side inset and rows starting 24
 * below a section's top.
 */
#include "ui/layout/Placement.h"
#include "ui/layout/Solver.h"
#include "ui/layout/TitleLineText.h"
#include "tests/ui/layout/LayoutTestHelpers.h"
#include "tests/ui/layout/LayoutTestPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    using namespace layout_test;

    //==============================================================================
    TEST (LayoutPlacing, sectionSlackOfExactly48Point01StaysQuiet)
    {
        // A one-button section is 76 high. With 48.01 units more it reports nothing, while 48.02
        // produces exactly one message naming the section, which pins the threshold between these
        // two float values.
        const auto quiet = placeAlone (section ("s", { buttonRow ("a") }), { 0, 0, 200, 76.0f + 48.01f });
        const auto loud = placeAlone (section ("s", { buttonRow ("a") }), { 0, 0, 200, 76.0f + 48.02f });

        EXPECT_TRUE (quiet.messages.isEmpty()) << quiet.messages.joinIntoString (" | ");
        EXPECT_EQ (loud.messages, juce::StringArray ({ "s: vertical slack >48" }));
    }

    TEST (LayoutPlacing, sectionSlackSpreadsEvenlyOverItsRows)
    {
        // Natural height 36 + 40 + 40 = 116 in 136: each row's band grows by 10, its contents sit 5 lower.
        const auto result = placeAlone (section ("s", { buttonRow ("a"), buttonRow ("b") }), { 0, 0, 200, 136 });

        // Row a starts at the 24-unit title offset plus half of its 10-unit share. Row b starts
        // after a's full grown band of 40 + 10.
        EXPECT_EQ (boundsOf (result, "a"), Rect (12, 24 + 5, 176, 40));
        EXPECT_EQ (boundsOf (result, "b"), Rect (12, 24 + 40 + 10 + 5, 176, 40));
        EXPECT_TRUE (result.messages.isEmpty());
    }

    TEST (LayoutPlacing, sectionGivenLessThanItsHeightSpreadsNothing)
    {
        // The 100-unit bounds are below the natural 116, so rows keep their natural positions
        // rather than shrinking: b ends at 104, past the bounds.
        const auto result = placeAlone (section ("s", { buttonRow ("a"), buttonRow ("b") }), { 0, 0, 200, 100 });

        EXPECT_EQ (boundsOf (result, "a"), Rect (12, 24, 176, 40));
        EXPECT_EQ (boundsOf (result, "b"), Rect (12, 64, 176, 40));
    }

    TEST (LayoutPlacing, heroViewGetsA48UnitBandUnderTheTitle)
    {
        // A hero name adds a 48-unit band between the title and the rows, so the section measures
        // 84 + 40 high and 84 + 24 wide.
        auto node = section ("s", { buttonRow ("a") }, "scope");
        vt::layout::measure (node);
        EXPECT_FLOAT_EQ (node.height, 84.0f + 40.0f);
        EXPECT_FLOAT_EQ (node.width, 84.0f + 24.0f);

        const auto result = placeAlone (node, { 10, 20, 300, 124 });

        // Placed at (10, 20), the hero cell gets the 12-unit side insets and sits 24 below the
        // top. The button row follows 48 lower, and the hero is listed first among the section's
        // cell names.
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
        auto node = section (id, { smallKnobRow ({ Item{ id + "-knob" } }) });
        // stretch marks the section as a receiver of extra band width; see the BandStretch cases.
        node.stretch = stretch;
        return node;
    }

    // One band case: its children, the band width, and the expected width of each resulting
    // section in order. what names the case in test output through PrintTo.
    struct StretchCase
    {
        const char* what;
        std::vector<Node> children;
        float bandWidth;
        std::vector<float> sectionWidths;
    };

    void PrintTo (const StretchCase& param, std::ostream* stream) { *stream << param.what; }

    class BandStretch : public ::testing::TestWithParam<StretchCase>
    {
    };

    TEST_P (BandStretch, sharesExtraWidthAndTheLastReceiverTakesTheRemainder)
    {
        const auto& param = GetParam();
        // Sections are expected left to right with 8-unit gaps, each as tall as the 76-unit band;
        // x accumulates the expected left edges.
        const auto result = placeAlone (band (param.children), { 0, 0, param.bandWidth, 76 });

        ASSERT_EQ (result.sections.size(), param.sectionWidths.size());

        float x = 0.0f;
        for (std::size_t i = 0; i < param.sectionWidths.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (result.sections[i].bounds, Rect (x, 0, param.sectionWidths[i], 76));
            x += param.sectionWidths[i] + 8.0f;
        }

        EXPECT_FLOAT_EQ (x - 8.0f, param.bandWidth); // children and gaps fill the band exactly
    }

    // Three narrow sections measure 3 x 88 + 2 x 8 = 280 wide and two measure 184. So 300 leaves
    // 20 extra, 290 leaves 10, and 189 and 191 leave 5 and 7. The one stretching child or column
    // takes all the extra: 88 + 20 = 108 and 88 + 10 = 98.
    INSTANTIATE_TEST_SUITE_P (Cases, BandStretch, ::testing::Values (
                                                      // Only the stretching child grows.
                                                      StretchCase{ "one stretches", { narrowSection ("a"), narrowSection ("b", true), narrowSection ("c") }, 300, { 88, 108, 88 } },
                                                      // A column holding a stretching section is itself a receiver.
                                                      StretchCase{ "nested stretch", { narrowSection ("a"), vt::layout::makeColumn ({ narrowSection ("b", true) }), narrowSection ("c") }, 290, { 88, 98, 88 } },
                                                      // Without stretch all share in proportion: 20 x 88 / 264 = 6.67 -> 7, 7 and the remainder 6.
                                                      StretchCase{ "all share", { narrowSection ("a"), narrowSection ("b"), narrowSection ("c") }, 300, { 95, 95, 94 } },
                                                      // 5 x 88 / 176 = 2.5 rounds to 2 (even), the last takes 3.
                                                      StretchCase{ "half rounds down to even", { narrowSection ("a"), narrowSection ("b") }, 189, { 90, 91 } },
                                                      // 7 x 88 / 176 = 3.5 rounds to 4 (even), the last takes 3.
                                                      StretchCase{ "half rounds up to even", { narrowSection ("a"), narrowSection ("b") }, 191, { 92, 91 } }));

    TEST (LayoutPlacing, bandOfEmptyStretchingGroupsGivesThemNoNaN)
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
        // Checks that no NaN from the zero width total reaches the knob cell placed inside section
        // a.
        EXPECT_TRUE (isFinite (boundsOf (result, "a-knob")));
    }

    TEST (LayoutPlacing, columnSharesExtraHeightEquallyNotInProportion)
    {
        // Children of 76 and 36 + 76 = 112: 10 units of extra give 5 each; 5 units give 3 and 2.
        const auto even = placeAlone (vt::layout::makeColumn ({ section ("a", { buttonRow ("x") }), narrowSection ("b") }),
                                      { 0, 0, 100, 76 + 112 + 8 + 10 });
        ASSERT_EQ (even.sections.size(), 2u);
        // Even split: 10 extra gives each child 5, so 76 becomes 81 and 112 becomes 117, and the
        // second child starts at 81 + 8.
        EXPECT_EQ (even.sections[0].bounds, Rect (0, 0, 100, 81));
        EXPECT_EQ (even.sections[1].bounds, Rect (0, 89, 100, 117));

        const auto odd = placeAlone (vt::layout::makeColumn ({ section ("a", { buttonRow ("x") }), narrowSection ("b") }),
                                     { 0, 0, 100, 76 + 112 + 8 + 5 });
        ASSERT_EQ (odd.sections.size(), 2u);
        // Odd split: 5 extra gives the first child 3 and the second 2, so 79 and 114, with the
        // second at 79 + 8 = 87.
        EXPECT_EQ (odd.sections[0].bounds, Rect (0, 0, 100, 79));
        EXPECT_EQ (odd.sections[1].bounds, Rect (0, 87, 100, 114));
    }

    //==============================================================================
    struct AlignCase
    {
        // Row kind and style of the single placed item, with the cell top and height the placement
        // must produce.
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
        // Places the row at x 0, y 100, 84 wide, not compact, with palette -1. The item has span
        // 1, the case's style, no caption, and the align-to-knob flag set.
        vt::layout::placeRow (result, { param.rowKind, { Item{ "c", 1, param.style, {}, true } }, 1 }, 0, 100, 84, false, -1);

        ASSERT_EQ (result.cells.size(), 1u);
        // Each aligned control is centred on the knob centre. A 24-high style 2 control in a
        // medium row sits at 100 + 27 - 12 = 115, and style 1 is 26 high, giving 27 - 13. Style 12
        // takes the 90-unit row height and ends 18 above the row top, while style 0 keeps the row
        // top and full height.
        EXPECT_FLOAT_EQ (result.cells[0].y, param.controlY);
        EXPECT_FLOAT_EQ (result.cells[0].height, param.controlHeight);
        // Without a caption the row emits no label.
        EXPECT_TRUE (result.labels.empty());
    }

    // Knob centre below the row top: top offset + diameter / 2 = 34 (large), 27 (medium), 20 (small).
    INSTANTIATE_TEST_SUITE_P (Styles, AlignToKnob, ::testing::Values (AlignCase{ 1, 2, 100 + 27 - 12, 24 }, // the medium-knob row's switch
                                                                      AlignCase{ 0, 2, 100 + 34 - 12, 24 }, AlignCase{ 2, 2, 100 + 20 - 12, 24 }, AlignCase{ 1, 1, 100 + 27 - 13, 26 }, AlignCase{ 1, 12, 100 + 27 - 45, 90 }, // style 12 counts with the whole row height
                                                                      AlignCase{ 1, 0, 100, 90 })); // a knob is not moved

    TEST (LayoutPlacing, labelWithoutAlignToKnobSitsAboveAControlPushedToTheRowBottom)
    {
        Result result;
        // Without the flag, the style 2 control is 24 high and pushed to the foot of the 90-unit
        // row at y 166, inset 4 on each side of the 84 width. Its 14-high caption sits directly
        // above at 152 and spans the full row width from x 10.
        vt::layout::placeRow (result, { 1, { Item{ "c", 1, 2, "Caption" } }, 1 }, 10, 100, 84, false, -1);

        ASSERT_EQ (result.labels.size(), 1u);
        EXPECT_EQ (boundsOf (result, "c"), Rect (14, 100 + 90 - 24, 76, 24));
        const auto& label = result.labels[0];
        EXPECT_EQ (label.text, "Caption");
        EXPECT_EQ (Rect (label.x, label.y, label.width, label.height), Rect (10, 166 - 14, 84, 14));
    }

    TEST (LayoutPlacing, labelOfAnAlignedControlDropsToTheCaptionLineWhenItWouldLeaveTheRow)
    {
        Result result;
        // The switch is centred at 115, so its label goes to 101, still inside the row. The tall
        // style 12 control's top is 82, and 82 - 14 = 68 would leave the row that starts at 100,
        // so that label falls to the caption line at 100 + 53.
        vt::layout::placeRow (result, { 1, { Item{ "switch", 1, 2, "On", true }, Item{ "tall", 1, 12, "Big", true } }, 1 },
                              0, 100, 168, false, -1);

        ASSERT_EQ (result.labels.size(), 2u);
        EXPECT_FLOAT_EQ (result.labels[0].y, 115.0f - 14.0f); // just above the centred switch
        EXPECT_FLOAT_EQ (result.labels[1].y, 100.0f + 53.0f); // 82 - 14 would be above the row
    }

    TEST (LayoutPlacing, buttonRowStretchesBySpanOtherRowsAreCentred)
    {
        Result stretched;
        // Row kind 3 fills the whole 400 width, giving each span unit 84 plus a share of the extra
        // in proportion to the span.
        vt::layout::placeRow (stretched, { 3, { Item{ "a", 1 }, Item{ "b", 3 } }, 1 }, 10, 0, 400, false, -1);
        // 4 x 84 = 336 in 400: 64 extra, 16 for the span of 1 and 48 for the span of 3.
        EXPECT_EQ (boundsOf (stretched, "a"), Rect (10, 0, 100, 40));
        EXPECT_EQ (boundsOf (stretched, "b"), Rect (110, 0, 300, 40));

        Result centred;
        // Other rows keep 84 per item and centre them: 400 - 168 = 232 leaves 116 on each side,
        // and medium rows are 90 high.
        vt::layout::placeRow (centred, { 1, { Item{ "a" }, Item{ "b" } }, 1 }, 10, 0, 400, false, -1);
        EXPECT_EQ (boundsOf (centred, "a"), Rect (10 + 116, 0, 84, 90));
        EXPECT_EQ (boundsOf (centred, "b"), Rect (10 + 116 + 84, 0, 84, 90));
    }

    TEST (LayoutPlacing, stretchedRowWhoseSpansSumToZeroGivesNoNaN)
    {
        Result result;
        // Spans of 0 give a natural width of 0 and a span total of 0, so the test expects a share
        // of 0 rather than a NaN. Item b, style 2, is inset 4 on each side and 8 from the top, so
        // its zero width becomes -8 and its height 24.
        vt::layout::placeRow (result, { 3, { Item{ "a", 0 }, Item{ "b", 0, 2 } }, 1 }, 10, 0, 200, false, -1);

        ASSERT_EQ (result.cells.size(), 2u);
        EXPECT_EQ (boundsOf (result, "a"), Rect (10, 0, 0, 40));
        EXPECT_EQ (boundsOf (result, "b"), Rect (14, 8, -8, 24)); // a bar inset from a width of 0
    }

    TEST (LayoutPlacing, compactRowsUseTheShorterSmallKnobHeightAndCarryThePalette)
    {
        Result result;
        // Compact placement makes the small-knob cell 60 high instead of the 76-unit row. The
        // palette index passed last is copied onto the cell along with the row kind.
        vt::layout::placeRow (result, smallKnobRow ({ Item{ "a" } }), 0, 0, 64, true, 2);

        ASSERT_EQ (result.cells.size(), 1u);
        EXPECT_FLOAT_EQ (result.cells[0].height, 60.0f);
        EXPECT_EQ (result.cells[0].rowKind, 2);
        EXPECT_EQ (result.cells[0].paletteIndex, 2);
    }

    //==============================================================================
    TEST (LayoutPlacing, lanesMakeStripsButtonsAndPalettedCells)
    {
        auto node = vt::layout::makeSection ("osc", "Osc", {});
        // The lane fields here are id, title, rows, palette index, title-line buttons (name, text,
        // toggling, size) and a flag. The first lane's -1 index falls back to its position, while
        // the second lane sets 7.
        vt::layout::Lane first{ "lane-a", "A", { smallKnobRow ({ Item{ "a1" }, Item{ "a2" } }) }, -1, { { "btn-1", {}, false, 12 }, { "btn-2", {}, false, 10 } }, false };
        vt::layout::Lane second{ "lane-b", "B", { smallKnobRow ({ Item{ "b1" } }) }, 7, {}, true };
        node.lanes = { first, second };

        // Lane width 128 (the widest row of any lane) x 2 + 24 = 280; height 36 + 20 + 60 = 116, plus
        // 6 units of vertical slack (116 + 86 = 202 -> 208) spread over the first lane's one row.
        const auto result = vt::layout::solve (describe ({ node }));
        ASSERT_EQ (result.sections.size(), 1u);
        // solve leaves 12 units on each side, so 280 + 24 = 304. The section lands at (12, 48),
        // its bounds 6 taller than its natural 116.
        EXPECT_EQ (result.width, 304);
        EXPECT_EQ (result.sections[0].bounds, Rect (12, 48, 280, 122));
        EXPECT_FLOAT_EQ (result.sections[0].naturalHeight, 116.0f);

        // Lanes are (280 - 24) / 2 = 128 wide from x 24 and 152; strips at top 72 + 2.
        EXPECT_EQ (boundsOf (result, "lane-a"), Rect (28, 74, 128 - 8 - 26, 16));
        // The buttons sit right-aligned at the strip's end, 2 units apart: btn-2 ends at 148 and
        // btn-1 at 136. Each is centred on the strip's vertical middle at 82, and strip a loses 26
        // = 12 + 2 + 10 + 2 to them.
        EXPECT_EQ (boundsOf (result, "btn-1"), Rect (124, 76, 12, 12));
        EXPECT_EQ (boundsOf (result, "btn-2"), Rect (138, 77, 10, 10));
        // Lane rows start at 92, 20 below the strip top of 72, and the 6 units of slack lower them
        // by 3. a1 and a2 split the 128 lane width at 64 each.
        EXPECT_EQ (boundsOf (result, "a1"), Rect (24, 92 + 3, 64, 60));
        EXPECT_EQ (boundsOf (result, "a2"), Rect (88, 95, 64, 60));
        EXPECT_EQ (boundsOf (result, "lane-b"), Rect (156, 74, 120, 16));
        // Lane b has no buttons, so its strip keeps the full 120, and its single 64-wide knob is
        // centred in the lane: 152 + 32.
        EXPECT_EQ (boundsOf (result, "b1"), Rect (152 + 32, 95, 64, 60));

        EXPECT_EQ (findCell (result, "lane-a")->style, 7);
        EXPECT_EQ (findCell (result, "btn-1")->style, 3);
        EXPECT_EQ (findCell (result, "a1")->paletteIndex, 0); // negative index: the lane's position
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

        // Cell names follow placement order: each lane's strip, then its buttons, then its row
        // cells.
        EXPECT_EQ (result.sections[0].cellNames,
                   juce::StringArray ({ "lane-a", "btn-1", "btn-2", "a1", "a2", "lane-b", "b1" }));
    }

    TEST (LayoutPlacing, titleLineHoldsDiceThenChoiceThenButtonsFromTheRight)
    {
        auto node = section ("s", { buttonRow ("a") });
        node.headerChoice = vt::layout::HeaderChoice{ "mode", { "Lo", "Hi" } };
        node.headerButtons = { { "first", "One", false, 0 }, { "second", "Two", true, 0 } };

        // Title-line items are laid out from the right edge inward. The 18-square dice comes
        // first, 12 units in, then a 4-unit gap, the choice, and the buttons in reverse
        // declaration order with 3-unit gaps.
        const auto result = placeAlone (node, { 0, 0, 400, 76 });

        const auto width = [] (const char* text)
        { return vt::layout::getTitleLineTextWidth (text); };
        // Each choice option is its text width plus 24, at least 16; button widths are the text
        // width plus 14.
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
        EXPECT_EQ (findCell (result, "second")->style, 9); // toggling
        EXPECT_EQ (findCell (result, "first")->style, 3);
        EXPECT_GT (firstWidth, 14.0f); // the text itself has a width

        ASSERT_EQ (result.sections.size(), 1u);
        EXPECT_EQ (result.sections[0].diceCell, "s$dice");
        // The cell names list the row cell, then the title-line items in right-to-left order,
        // without the dice.
        EXPECT_EQ (result.sections[0].cellNames, juce::StringArray ({ "a", "mode", "second", "first" }));
    }

    TEST (LayoutPlacing, titleLineTextsAreMeasuredAt10Point5)
    {
        EXPECT_FLOAT_EQ (vt::layout::getTitleLineFont().getHeight(), 10.5f);
    }

    TEST (LayoutPlacing, sectionWithoutDiceListsEveryCell)
    {
        auto node = section ("s", { buttonRow ("a") });
        node.showDice = false;

        // With showDice false no dice cell is made and diceCell stays empty.
        const auto result = placeAlone (node, { 0, 0, 200, 76 });

        ASSERT_EQ (result.sections.size(), 1u);
        EXPECT_TRUE (result.sections[0].diceCell.isEmpty());
        EXPECT_EQ (findCell (result, "s$dice"), nullptr);
        EXPECT_EQ (result.sections[0].cellNames, juce::StringArray ({ "a" }));
    }
} // namespace
