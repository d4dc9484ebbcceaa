// The reverb's own body, solved: three sections side by side, the middle and right ones stacked in
// pairs. Every number below follows from the solver's measures by hand (see the comments).

#include "editors/product/ProductLayout.h"
#include "tests/ui/layout/LayoutTestPrinting.h"
#include "ui/layout/Solver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using vt::layout::Result;

    struct ExpectedCell
    {
        const char* name;
        // Design units at scale 1; the section bounds tested below contain these cells, for
        // example tail at x 24 sits 12 inside space at x 12.
        float x, y, width, height;
        int rowKind, style;
    };

    // A cell's pixel rectangle after getCellBounds scales and rounds it; width and height follow
    // from the rounded edges rather than the scaled size, so an 18-unit dice comes out 27 wide and
    // 28 high at scale 1.5.
    struct ExpectedBounds
    {
        const char* name;
        int x, y, width, height;
    };

    class ProductLayout : public ::testing::Test
    {
    protected:
        // Solved once when each test's fixture is built, from the product's own description; each
        // test gets a fresh fixture, so no test sees another's result.
        const Result result = vt::layout::solve (canyon_bloom::describeLayout());
    };

    // A plain test with no fixture: it checks the description handed to the solver before any
    // solving, so a wrong input shows apart from a wrong solution.
    TEST (ProductLayoutDescription, namesTheProductWithWideHeadersAndNoStrips)
    {
        const auto description = canyon_bloom::describeLayout();
        EXPECT_EQ (description.name, juce::String ("Canyon Bloom"));
        EXPECT_TRUE (description.wideLeftHeader);
        EXPECT_TRUE (description.wideRightHeader);
        // Zero sizes and empty lists: this product has no source strip and no work panes, so the
        // solver gets only the single band of roots.
        EXPECT_EQ (description.sourceWidth, 0);
        EXPECT_EQ (description.workHeight, 0);
        EXPECT_TRUE (description.sourceEntries.empty());
        EXPECT_TRUE (description.workPanes.empty());
        ASSERT_EQ (description.roots.size(), 1u);

        // One band of the space section and two stacked pairs; every node keeps its defaults.
        const auto& band = description.roots.front();
        // Kinds are compared as the raw numbers the description holds; the band's first child
        // differs in kind from the two stacked pairs after it.
        EXPECT_EQ (band.kind, 1);
        ASSERT_EQ (band.children.size(), 3u);
        EXPECT_EQ (band.children[0].kind, 0);
        EXPECT_EQ (band.children[1].kind, 2);
        EXPECT_EQ (band.children[2].kind, 2);
        EXPECT_FALSE (band.isStretchable());
    }

    TEST_F (ProductLayout, designSizeIsTheBandPlusMarginsRoundedToEight)
    {
        // Band 360 + 280 + 192 + 2 gaps = 848 wide, + 24 = 872 (already a multiple of 8, and wider than
        // the header estimate of about 556). Height: 246 (the stacked columns) + 86 = 332, up to 336.
        EXPECT_EQ (result.width, 872);
        // 332 is not a multiple of 8, so it rises to 336; those 4 extra units are the vertical
        // slack that the cell and section tests share out.
        EXPECT_EQ (result.height, 336);
        // The solver's messages are joined with " | " into the failure text, so any warning it
        // gave reads on one line.
        EXPECT_TRUE (result.messages.isEmpty()) << result.messages.joinIntoString (" | ");
        // This product gets no labels and no lane strips from the solver.
        EXPECT_TRUE (result.labels.empty());
        EXPECT_TRUE (result.laneStrips.empty());
    }

    TEST_F (ProductLayout, everyCellInOrderInDesignUnits)
    {
        // The 4 units of vertical slack go to the root band; the space section (natural 228 in 250)
        // spreads 22 over its two rows, the stacked sections 2 each.
        const std::vector<ExpectedCell> expected{
            { "tail", 24, 72, 336, 48, 3, 4 },
            { "size", 80, 125.5f, 112, 104, 0, 0 },
            { "width", 192, 125.5f, 112, 104, 0, 0 },
            { "type", 28, 247.5f, 216, 26, 3, 1 },
            { "freeze", 252, 248.5f, 104, 24, 3, 2 },
            { "space$dice", 342, 51, 18, 18, 3, 3 },
            { "decayman", 398, 88, 76, 24, 1, 2 },
            { "decay", 478, 73, 84, 90, 1, 0 },
            { "predelay", 562, 73, 84, 90, 1, 0 },
            { "decay-section$dice", 630, 51, 18, 18, 3, 3 },
            { "damping", 392, 209, 64, 76, 2, 0 },
            { "mod", 456, 209, 64, 76, 2, 0 },
            { "lowcut", 520, 209, 64, 76, 2, 0 },
            { "highcut", 584, 209, 64, 76, 2, 0 },
            { "tone$dice", 630, 187, 18, 18, 3, 3 },
            { "early", 680, 73, 84, 90, 1, 0 },
            { "diffusion", 764, 73, 84, 90, 1, 0 },
            { "reflections$dice", 830, 51, 18, 18, 3, 3 },
            { "mix", 700, 209, 64, 76, 2, 0 },
            { "output", 764, 209, 64, 76, 2, 0 },
            { "output-section$dice", 830, 187, 18, 18, 3, 3 },
        };

        // Asserted rather than expected, so a shorter result stops the test before the loop below
        // indexes past its end.
        ASSERT_EQ (result.cells.size(), expected.size());

        // Compared by index: the solver's order of cells is part of what is checked, so the same
        // cells in another order fail.
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const auto& cell = result.cells[i];
            const auto& want = expected[i];
            SCOPED_TRACE (want.name);
            EXPECT_EQ (cell.name, juce::String (want.name));
            // FLOAT_EQ allows a few units in the last place; half units such as 125.5 and 247.5
            // are exact in float, so that tolerance never absorbs a half unit.
            EXPECT_FLOAT_EQ (cell.x, want.x);
            EXPECT_FLOAT_EQ (cell.y, want.y);
            EXPECT_FLOAT_EQ (cell.width, want.width);
            EXPECT_FLOAT_EQ (cell.height, want.height);
            EXPECT_EQ (cell.rowKind, want.rowKind);
            EXPECT_EQ (cell.style, want.style);
            // No cell of this product takes a palette entry: every cell reports -1.
            EXPECT_EQ (cell.paletteIndex, -1);
        }
    }

    TEST_F (ProductLayout, sectionRecordsNameTheirCellsAndDice)
    {
        struct ExpectedSection
        {
            const char* id;
            const char* title;
            juce::Rectangle<float> bounds;
            // The height the section's content asks for before slack: space 228 of its 250, and
            // the stacked pairs 126 + 112 + an 8 gap = 246, leaving 4 that splits 2 and 2 into the
            // 128 and 114 high sections.
            float naturalHeight;
            juce::StringArray cellNames;
        };

        // Column shares: 4 units of extra height, floor(4 / 2 + 0.5) = 2 for the upper section, 2 for the lower.
        const std::vector<ExpectedSection> expected{
            { "space", "Space", { 12, 48, 360, 250 }, 228, { "tail", "size", "width", "type", "freeze" } },
            { "decay-section", "Decay", { 380, 48, 280, 128 }, 126, { "decayman", "decay", "predelay" } },
            { "tone", "Tone", { 380, 184, 280, 114 }, 112, { "damping", "mod", "lowcut", "highcut" } },
            { "reflections", "Reflections", { 668, 48, 192, 128 }, 126, { "early", "diffusion" } },
            { "output-section", "Output", { 668, 184, 192, 114 }, 112, { "mix", "output" } },
        };

        ASSERT_EQ (result.sections.size(), expected.size());

        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const auto& section = result.sections[i];
            const auto& want = expected[i];
            SCOPED_TRACE (want.id);
            EXPECT_EQ (section.id, juce::String (want.id));
            EXPECT_EQ (section.title, juce::String (want.title));
            // A float rectangle compared exactly, so a section off by any fraction fails.
            EXPECT_EQ (section.bounds, want.bounds);
            EXPECT_FLOAT_EQ (section.naturalHeight, want.naturalHeight);
            EXPECT_EQ (section.cellNames, want.cellNames);
            // Each section names its dice cell as its id plus "$dice", the same names the cell
            // list holds.
            EXPECT_EQ (section.diceCell, juce::String (want.id) + "$dice");
        }
    }

    struct ScaledCase
    {
        float scale;
        // The pixel rectangles expected at that scale, one per cell name.
        std::vector<ExpectedBounds> cells;
    };

    // Inherits ProductLayout, so every parameter reads the same solved result and only the scale
    // passed to getCellBounds changes.
    class ProductLayoutAtScale : public ProductLayout, public ::testing::WithParamInterface<ScaledCase>
    {
    };

    TEST_P (ProductLayoutAtScale, cellBoundsRoundEveryEdgeHalfToEven)
    {
        const auto& param = GetParam();

        // Each expected cell is looked up by name, so the order of this list need not follow the
        // solver's order of cells.
        for (const auto& want : param.cells)
        {
            SCOPED_TRACE (want.name);
            // Each edge is scaled and rounded half to even: at scale 1 type's top 247.5 goes up to
            // 248 while freeze's 248.5 goes down to 248, and its bottom 272.5 to 272, giving a
            // height of 24.
            EXPECT_EQ (result.getCellBounds (want.name, param.scale),
                       juce::Rectangle<int> (want.x, want.y, want.width, want.height));
        }
    }

    // Scale 1: 125.5 -> 126 and 229.5 -> 230, 247.5 -> 248 and 273.5 -> 274, 248.5 -> 248 and 272.5 -> 272.
    const ScaledCase scaleOne{ 1.0f, {
                                         { "tail", 24, 72, 336, 48 },
                                         { "size", 80, 126, 112, 104 },
                                         { "width", 192, 126, 112, 104 },
                                         { "type", 28, 248, 216, 26 },
                                         { "freeze", 252, 248, 104, 24 },
                                         { "space$dice", 342, 51, 18, 18 },
                                         { "decayman", 398, 88, 76, 24 },
                                         { "decay", 478, 73, 84, 90 },
                                         { "predelay", 562, 73, 84, 90 },
                                         { "decay-section$dice", 630, 51, 18, 18 },
                                         { "damping", 392, 209, 64, 76 },
                                         { "mod", 456, 209, 64, 76 },
                                         { "lowcut", 520, 209, 64, 76 },
                                         { "highcut", 584, 209, 64, 76 },
                                         { "tone$dice", 630, 187, 18, 18 },
                                         { "early", 680, 73, 84, 90 },
                                         { "diffusion", 764, 73, 84, 90 },
                                         { "reflections$dice", 830, 51, 18, 18 },
                                         { "mix", 700, 209, 64, 76 },
                                         { "output", 764, 209, 64, 76 },
                                         { "output-section$dice", 830, 187, 18, 18 },
                                     } };

    // Scale 1.5: for example "size" 125.5 x 1.5 = 188.25 -> 188 and 229.5 x 1.5 = 344.25 -> 344;
    // a dice top 51 x 1.5 = 76.5 -> 76 and bottom 69 x 1.5 = 103.5 -> 104, so the dice is 28 high.
    const ScaledCase scaleOneAndAHalf{ 1.5f, {
                                                 { "tail", 36, 108, 504, 72 },
                                                 { "size", 120, 188, 168, 156 },
                                                 { "width", 288, 188, 168, 156 },
                                                 { "type", 42, 371, 324, 39 },
                                                 { "freeze", 378, 373, 156, 36 },
                                                 { "space$dice", 513, 76, 27, 28 },
                                                 { "decayman", 597, 132, 114, 36 },
                                                 { "decay", 717, 110, 126, 134 },
                                                 { "predelay", 843, 110, 126, 134 },
                                                 { "decay-section$dice", 945, 76, 27, 28 },
                                                 { "damping", 588, 314, 96, 114 },
                                                 { "mod", 684, 314, 96, 114 },
                                                 { "lowcut", 780, 314, 96, 114 },
                                                 { "highcut", 876, 314, 96, 114 },
                                                 { "tone$dice", 945, 280, 27, 28 },
                                                 { "early", 1020, 110, 126, 134 },
                                                 { "diffusion", 1146, 110, 126, 134 },
                                                 { "reflections$dice", 1245, 76, 27, 28 },
                                                 { "mix", 1050, 314, 96, 114 },
                                                 { "output", 1146, 314, 96, 114 },
                                                 { "output-section$dice", 1245, 280, 27, 28 },
                                             } };

    // Scale 2: every half unit becomes whole, so nothing rounds.
    const ScaledCase scaleTwo{ 2.0f, {
                                         { "tail", 48, 144, 672, 96 },
                                         { "size", 160, 251, 224, 208 },
                                         { "width", 384, 251, 224, 208 },
                                         { "type", 56, 495, 432, 52 },
                                         { "freeze", 504, 497, 208, 48 },
                                         { "space$dice", 684, 102, 36, 36 },
                                         { "decayman", 796, 176, 152, 48 },
                                         { "decay", 956, 146, 168, 180 },
                                         { "predelay", 1124, 146, 168, 180 },
                                         { "decay-section$dice", 1260, 102, 36, 36 },
                                         { "damping", 784, 418, 128, 152 },
                                         { "mod", 912, 418, 128, 152 },
                                         { "lowcut", 1040, 418, 128, 152 },
                                         { "highcut", 1168, 418, 128, 152 },
                                         { "tone$dice", 1260, 374, 36, 36 },
                                         { "early", 1360, 146, 168, 180 },
                                         { "diffusion", 1528, 146, 168, 180 },
                                         { "reflections$dice", 1660, 102, 36, 36 },
                                         { "mix", 1400, 418, 128, 152 },
                                         { "output", 1528, 418, 128, 152 },
                                         { "output-section$dice", 1660, 374, 36, 36 },
                                     } };

    // Each of the three cases runs the whole parameterized test on its own, under the Scales
    // prefix.
    INSTANTIATE_TEST_SUITE_P (Scales, ProductLayoutAtScale,
                              ::testing::Values (scaleOne, scaleOneAndAHalf, scaleTwo));

    // Checks that solving repeats: a second solve of a freshly built description must give the
    // same names and rectangles in the same order.
    TEST_F (ProductLayout, solvingTheSameDescriptionTwiceGivesEqualCells)
    {
        // describeLayout is called again too, so a description that changed between calls would
        // also show here.
        const auto again = vt::layout::solve (canyon_bloom::describeLayout());
        ASSERT_EQ (again.cells.size(), result.cells.size());

        for (std::size_t i = 0; i < result.cells.size(); ++i)
        {
            const auto& first = result.cells[i];
            const auto& second = again.cells[i];
            EXPECT_EQ (second.name, first.name);
            // Whole rectangles compared with the same exact float equality, so a drift of any
            // fraction between two solves fails.
            EXPECT_EQ (juce::Rectangle<float> (second.x, second.y, second.width, second.height),
                       juce::Rectangle<float> (first.x, first.y, first.width, first.height));
        }
    }

} // namespace
