/*
 * Tests that the generic editor gives each parameter one control, in parameter order, of the kind
 * its parameter needs and captioned with the parameter's name, and lays the controls out on a grid
 * sized by the parameter count. The product's processor provides concrete layout numbers at
 * several window sizes. Test processors with made-up parameter sets check how columns, rows and
 * design height follow the parameter count, including the empty case. The resize limits come from
 * the editor's constrainer, and each layout check follows a setSize call.
 */
#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/editors/TestProcessors.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
    using aurelle_test::editor_support::ParameterKind;
    using aurelle_test::editor_support::ParameterSetProcessor;
    using Rect = juce::Rectangle<int>;

    enum class Kind
    {
        knob,
        button,
        choice
    };

    // Checks for a button and then a choice. Anything else must be a knob; a control of some other
    // type records a failure but is still counted as a knob, so the test goes on.
    Kind kindOf (const juce::Component& c)
    {
        if (dynamic_cast<const ambient::ParamButton*> (&c) != nullptr)
            return Kind::button;
        if (dynamic_cast<const ambient::ParamChoice*> (&c) != nullptr)
            return Kind::choice;
        EXPECT_NE (dynamic_cast<const ambient::Knob*> (&c), nullptr);
        return Kind::knob;
    }

    class GenericEditorOfTheProduct : public ::testing::Test
    {
    protected:
        canyon_bloom::CanyonBloomProcessor processor;
        ambient::GenericEditor editor{ processor };

        // at() throws on a bad index instead of reading past the end; callers compare the control
        // count first.
        const juce::Component& control (int index) const { return *editor.getControls().at ((size_t) index); }
    };
} // namespace

TEST_F (GenericEditorOfTheProduct, everyParameterOnceInParameterOrderWithItsKindOfControl)
{
    // The table's order is the processor's parameter order, so an index here is also a control
    // index.
    const struct
    {
        const char* id;
        Kind kind;
    } expected[]{ { "size", Kind::knob }, { "damping", Kind::knob }, { "width", Kind::knob }, { "freeze", Kind::button }, { "mix", Kind::knob }, { "type", Kind::choice }, { "decayman", Kind::button }, { "decay", Kind::knob }, { "predelay", Kind::knob }, { "early", Kind::knob }, { "diffusion", Kind::knob }, { "highcut", Kind::knob }, { "lowcut", Kind::knob }, { "mod", Kind::knob }, { "output", Kind::knob } };

    // ASSERT ends the test when the counts differ, so control(i) below always stays in range.
    ASSERT_EQ (editor.getControls().size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& c = control ((int) i);
        EXPECT_EQ (kindOf (c), expected[i].kind) << expected[i].id;
        EXPECT_EQ (c.getParentComponent(), &editor) << expected[i].id;
        EXPECT_TRUE (c.isVisible()) << expected[i].id;

        // Captions are the parameters' own names.
        const auto name = processor.getValueTreeState().getParameter (expected[i].id)->getName (32);
        // How the caption is read depends on the control type: a knob's caption, a button's text,
        // or the label beside a choice.
        juce::String caption;
        if (auto* knob = dynamic_cast<const ambient::Knob*> (&c))
            caption = knob->getCaption();
        else if (auto* button = dynamic_cast<const ambient::ParamButton*> (&c))
            caption = button->getButtonText();
        else if (auto* choice = dynamic_cast<const ambient::ParamChoice*> (&c))
            caption = choice->getLabel().getText();
        EXPECT_EQ (caption, name) << expected[i].id;
    }
}

TEST_F (GenericEditorOfTheProduct, sixColumnsThreeRowsAndTheResizeRules)
{
    EXPECT_EQ (editor.getColumns(), 6);
    EXPECT_EQ (editor.getRows(), 3);
    EXPECT_EQ (editor.getDesignWidth(), 900);
    EXPECT_EQ (editor.getDesignHeight(), 468);
    EXPECT_EQ (editor.getWidth(), 900);
    EXPECT_EQ (editor.getHeight(), 468);
    EXPECT_FALSE (editor.usesLayoutArrangement());
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // 0.6 and 2.5 times the design size, cut toward zero (280.8 gives 280).
    EXPECT_EQ (constrainer->getMinimumWidth(), 540);
    EXPECT_EQ (constrainer->getMinimumHeight(), 280);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2250);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1170);
    // With a fixed aspect ratio, width and height scale together, so each case below gives a
    // matching width and height.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 900.0 / 468.0);
}

TEST_F (GenericEditorOfTheProduct, controlsSitInTheirCellsAtEveryScale)
{
    // Control 0 is the "size" knob (row 0, column 0), 3 the "freeze" switch (column 3), 5 the
    // "type" choice (column 5), 6 the "decayman" switch (row 1, column 0), 14 the "output" knob
    // (row 2, column 2).
    const struct
    {
        int width;
        int height;
        int index;
        Rect bounds;
    } cases[]{
        // s = 1: grid from x (900 - 624) / 2 = 138 and y 36 + 16 = 52; 5-unit inset; a switch
        // 30 high and a choice 54 high centred in the 112 units a knob takes.
        { 900, 468, 0, { 143, 57, 94, 112 } },
        { 900, 468, 3, { 455, 98, 94, 30 } },
        { 900, 468, 5, { 663, 86, 94, 54 } },
        { 900, 468, 6, { 143, 220, 94, 30 } },
        { 900, 468, 14, { 351, 301, 94, 112 } },
        // s = 2: cells 208 x 244 pixels, inset 10; grid from x 276 and y 72 + 32 = 104.
        { 1800, 936, 0, { 286, 114, 188, 224 } },
        { 1800, 936, 3, { 910, 196, 188, 60 } },
        { 1800, 936, 14, { 702, 602, 188, 224 } },
        // s = 0.6: cells 62.4 x 73.2, inset 3, controls 56 wide and 67 high; grid from x 82.8
        // and y 21 + 9.6 = 30.6 (x 82.8 + 62.4 = 145.2 cut to 145 for column 1).
        { 540, 280, 0, { 85, 33, 56, 67 } },
        { 540, 280, 1, { 148, 33, 56, 67 } },
        { 540, 280, 5, { 397, 50, 56, 32 } },
    };

    // All cases resize one editor, so the layout has to follow each setSize call and not just the
    // editor's construction.
    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        // Example at scale 1: control 14 is in row 2, column 2, with cells 104 by 122. Its x is
        // 138 + 2 × 104 + 5 = 351 and its y is 52 + 2 × 122 + 5 = 301.
        EXPECT_EQ (control (c.index).getBounds(), c.bounds) << c.width << " wide, control " << c.index;
    }
}

// Each case builds a fresh processor and editor. The design height grows by 122 per row from 102
// for no rows (224, 346, 468 … 956 for 7 rows), and the width stays 900.
TEST (GenericEditorGrid, columnsRowsAndDesignSizeFollowTheNumberOfParameters)
{
    const struct
    {
        int parameters;
        int columns;
        int rows;
        int designHeight;
    } cases[]{ { 0, 1, 0, 102 }, { 1, 1, 1, 224 }, { 3, 3, 1, 224 }, { 4, 4, 1, 224 }, { 5, 4, 2, 346 }, { 8, 4, 2, 346 }, { 9, 5, 2, 346 }, { 10, 5, 2, 346 }, { 11, 6, 2, 346 }, { 13, 6, 3, 468 }, { 37, 6, 7, 956 } };

    for (const auto& c : cases)
    {
        // The static column count is checked on its own, before any editor exists, and then
        // compared with what a built editor reports.
        EXPECT_EQ (ambient::GenericEditor::getColumnsFor (c.parameters), c.columns) << c.parameters;

        ParameterSetProcessor processor (aurelle_test::editor_support::continuousParameters (c.parameters));
        ambient::GenericEditor editor (processor);
        EXPECT_EQ ((int) editor.getControls().size(), c.parameters);
        EXPECT_EQ (editor.getColumns(), c.columns) << c.parameters;
        EXPECT_EQ (editor.getRows(), c.rows) << c.parameters;
        EXPECT_EQ (editor.getDesignWidth(), 900) << c.parameters;
        EXPECT_EQ (editor.getDesignHeight(), c.designHeight) << c.parameters;
        EXPECT_EQ (editor.getBounds(), Rect (0, 0, 900, c.designHeight)) << c.parameters;
    }
}

// The processor base's createEditor has to return a GenericEditor. The test checks this with
// dynamic_cast and then checks the kinds of the three controls.
TEST (GenericEditorGrid, theProcessorBaseOpensTheGenericEditorByDefault)
{
    ParameterSetProcessor processor ({ ParameterKind::continuous, ParameterKind::toggle, ParameterKind::choice });
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* generic = dynamic_cast<ambient::GenericEditor*> (editor.get());
    ASSERT_NE (generic, nullptr);

    ASSERT_EQ (generic->getControls().size(), 3u);
    EXPECT_EQ (kindOf (*generic->getControls()[0]), Kind::knob);
    EXPECT_EQ (kindOf (*generic->getControls()[1]), Kind::button);
    EXPECT_EQ (kindOf (*generic->getControls()[2]), Kind::choice);
    // Three columns, one row: the grid of 312 units is centred in the 900-unit body.
    EXPECT_EQ (generic->getControls()[0]->getBounds(), Rect (299, 57, 94, 112));
    // The grid starts at (900 − 312) / 2 = 294, so column 2 is at 294 + 208 + 5 = 507. The 54-high
    // choice is centred in the 112-unit knob area: 57 + 29 = 86.
    EXPECT_EQ (generic->getControls()[2]->getBounds(), Rect (507, 86, 94, 54));
}

TEST (GenericEditorGrid, withoutParametersThereIsNothingToPlace)
{
    // An empty parameter set still gives an editor; resizing it must place nothing and leave zero
    // rows.
    ParameterSetProcessor processor ({});
    ambient::GenericEditor editor (processor);
    // 1800 × 204 is twice the empty design size of 900 × 102, so the fixed aspect ratio still
    // holds.
    editor.setSize (1800, 204);
    EXPECT_TRUE (editor.getControls().empty());
    EXPECT_EQ (editor.getRows(), 0);
}
