/*
 * Exercises Result's read side and the view interfaces. getCellBounds turns float cells into
 * integer rectangles at a scale, and place sets a component's bounds relative to the editor and
 * colours sliders by palette index. tagView writes identifying properties, and Editor hands out
 * its layout and runs actions. Placement tests hang components under a minimal editor and a panel
 * offset at (30, 40), so coordinate conversion reads directly from the expected rectangles. Every
 * Result is built by hand with the cell helper.
 */
#include "ui/layout/Editor.h"
#include "ui/layout/ParameterView.h"
#include "ui/layout/Result.h"
#include "ui/layout/TagView.h"
#include "tests/support/BareProcessor.h"
#include "tests/ui/layout/LayoutTestPrinting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace
{
    using vt::layout::Result;
    using IntRect = juce::Rectangle<int>;

    // Fixes the two integer fields to 3 and 0. The default palette index of -1 means no palette
    // colour, as the arcColour tests show.
    Result::Cell cell (const juce::String& name, float x, float y, float w, float h, int paletteIndex = -1)
    {
        return { name, x, y, w, h, 3, 0, paletteIndex };
    }

    //==============================================================================
    struct BoundsCase
    {
        float x, y, w, h;
        float scale;
        IntRect expected;
    };

    class CellBounds : public ::testing::TestWithParam<BoundsCase>
    {
    };

    // Each edge is scaled and rounded half to even on its own, so width and height are differences
    // of rounded edges rather than rounded sizes.
    TEST_P (CellBounds, roundsEachScaledEdgeHalfToEven)
    {
        const auto& param = GetParam();
        Result result;
        result.cells = { cell ("c", param.x, param.y, param.w, param.h) };

        EXPECT_EQ (result.getCellBounds ("c", param.scale), param.expected);
    }

    INSTANTIATE_TEST_SUITE_P (Edges, CellBounds, ::testing::Values (
                                                     // left 15.375 -> 15, top 30.75 -> 31, right 61.125 -> 61, bottom 90.75 -> 91
                                                     BoundsCase{ 10.25f, 20.5f, 30.5f, 40.0f, 1.5f, { 15, 31, 46, 60 } },
                                                     // 12.5 -> 12 and 13.5 -> 14; right edges 22.5 -> 22 and 23.5 -> 24
                                                     BoundsCase{ 12.5f, 13.5f, 10.0f, 10.0f, 1.0f, { 12, 14, 10, 10 } }, BoundsCase{ 13.5f, 12.5f, 10.0f, 10.0f, 1.0f, { 14, 12, 10, 10 } },
                                                     // a 3-unit cell from 0.5 to 3.5 at scale 1 covers 0 to 4
                                                     BoundsCase{ 0.5f, 0.5f, 3.0f, 3.0f, 1.0f, { 0, 0, 4, 4 } }));

    // Left's right edge and right's left edge are both 31.75 in layout units. Because edges rather
    // than sizes are rounded, both land on the same pixel at every listed scale.
    TEST (LayoutResult, neighbouringCellsStayGapFreeAtAnyScale)
    {
        Result result;
        result.cells = { cell ("left", 10.5f, 0, 21.25f, 10), cell ("right", 31.75f, 0, 20, 10) };

        for (const float scale : { 0.6f, 1.0f, 1.3f, 1.5f, 2.0f, 2.5f })
        {
            SCOPED_TRACE (scale);
            EXPECT_EQ (result.getCellBounds ("left", scale).getRight(), result.getCellBounds ("right", scale).getX());
        }
    }

    // The lookup stops at the first matching name.
    TEST (LayoutResult, firstCellOfARepeatedNameWins)
    {
        Result result;
        result.cells = { cell ("knob", 10, 20, 30, 40), cell ("knob", 100, 200, 5, 5) };

        EXPECT_EQ (result.getCellBounds ("knob", 1.0f), IntRect (10, 20, 30, 40));
    }

    // Names match case-sensitively, and a miss yields a zero rectangle at the origin.
    TEST (LayoutResult, unknownOrDifferentlyCasedNameGivesTheEmptyRectangle)
    {
        Result result;
        result.cells = { cell ("knob", 10, 20, 30, 40) };

        EXPECT_EQ (result.getCellBounds ("missing", 1.0f), IntRect());
        EXPECT_EQ (result.getCellBounds ("Knob", 1.0f), IntRect());
    }

    //==============================================================================
    using DummyProcessor = aurelle_test::BareProcessor;

    // Minimal 800 x 600 editor that gives place an editor ancestor to measure against.
    class DummyEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit DummyEditor (juce::AudioProcessor& owner) :
            juce::AudioProcessorEditor (owner)
        {
            setSize (800, 600);
        }
    };

    // A knob-like control: a caption label first, then the slider it turns.
    struct KnobLike : juce::Component
    {
        KnobLike()
        {
            addAndMakeVisible (caption);
            addAndMakeVisible (slider);
            // The second slider lets the tests check that only the first slider child is coloured.
            addAndMakeVisible (secondSlider);
        }

        juce::Label caption;
        juce::Slider slider;
        juce::Slider secondSlider;
    };

    class LayoutPlacement : public ::testing::Test
    {
    protected:
        LayoutPlacement()
        {
            // Cell knob has no palette index and lane-knob has index 7. The panel sits at (30, 40)
            // in the editor, so anything placed inside it is shifted 30 left and 40 up from its
            // cell.
            result.cells = { cell ("knob", 100, 60, 80, 90), cell ("lane-knob", 20, 30, 40, 50, 7) };
            editor.addAndMakeVisible (panel);
            panel.setBounds (30, 40, 400, 300);
        }

        DummyProcessor processor;
        // Declared after processor so the editor is built from an already constructed processor
        // and destroyed before it.
        DummyEditor editor{ processor };
        juce::Component panel;
        Result result;
    };

    TEST_F (LayoutPlacement, directChildOfTheEditorGetsTheCellUnchanged)
    {
        juce::Component control;
        editor.addAndMakeVisible (control);

        result.place (control, "knob", 1.5f);

        // At scale 1.5 the cell 100, 60, 80, 90 becomes 150, 90, 120, 135, applied unchanged
        // because the editor is the parent.
        EXPECT_EQ (control.getBounds(), IntRect (150, 90, 120, 135));
    }

    TEST_F (LayoutPlacement, componentInsideAPanelIsPlacedInThePanelsCoordinates)
    {
        juce::Component control;
        panel.addAndMakeVisible (control);

        result.place (control, "knob", 1.0f);

        // Placement subtracts the panel's origin, and converting back to editor space gives the
        // cell exactly.
        EXPECT_EQ (control.getBounds(), IntRect (100 - 30, 60 - 40, 80, 90));
        EXPECT_EQ (editor.getLocalArea (&control, control.getLocalBounds()), IntRect (100, 60, 80, 90));
    }

    TEST_F (LayoutPlacement, componentOutsideAnyEditorGetsTheCellUnchanged)
    {
        juce::Component outerParent;
        outerParent.setBounds (5, 5, 500, 500);
        juce::Component control;
        outerParent.addAndMakeVisible (control);

        result.place (control, "knob", 1.0f);

        // With no editor ancestor, place sets the cell rectangle as it is and ignores
        // outerParent's offset.
        EXPECT_EQ (control.getBounds(), IntRect (100, 60, 80, 90));
    }

    TEST_F (LayoutPlacement, unknownCellGivesEmptyBoundsAtTheOrigin)
    {
        juce::Component control;
        panel.addAndMakeVisible (control);
        control.setBounds (1, 2, 3, 4);

        result.place (control, "missing", 1.0f);

        // A missing name sets the empty rectangle, overwriting the earlier bounds.
        EXPECT_EQ (control.getBounds(), IntRect());
    }

    TEST_F (LayoutPlacement, cellWithAPaletteIndexColoursTheFirstSliderOnly)
    {
        KnobLike knob;
        panel.addAndMakeVisible (knob);

        result.place (knob, "lane-knob", 1.0f);

        // Index 7 wraps around the six section colours to the second, steel blue.
        EXPECT_EQ ((juce::uint32) (int) knob.slider.getProperties()["arcColour"], 0xff79a8b8u);
        // The colour goes only onto the arcColour property of the first Slider child, not onto a
        // later slider or the knob component itself.
        EXPECT_FALSE (knob.secondSlider.getProperties().contains ("arcColour"));
        EXPECT_FALSE (knob.getProperties().contains ("arcColour"));
    }

    TEST_F (LayoutPlacement, sliderItselfTakesThePaletteColour)
    {
        juce::Slider slider;
        editor.addAndMakeVisible (slider);

        result.place (slider, "lane-knob", 1.0f);

        // When the placed component is itself a Slider it receives the property, stored as an int.
        EXPECT_TRUE (slider.getProperties()["arcColour"].isInt());
        EXPECT_EQ ((juce::uint32) (int) slider.getProperties()["arcColour"], 0xff79a8b8u);
    }

    TEST_F (LayoutPlacement, cellWithoutAPaletteIndexKeepsTheKnobsOwnArcColour)
    {
        KnobLike knob;
        panel.addAndMakeVisible (knob);
        knob.slider.getProperties().set ("arcColour", 1234);

        result.place (knob, "knob", 1.0f);

        // With no palette index, place leaves an existing arcColour untouched.
        EXPECT_EQ ((int) knob.slider.getProperties()["arcColour"], 1234);
    }

    TEST_F (LayoutPlacement, paletteIndexIsTakenFromTheFirstCellOfTheNameThatHasOne)
    {
        result.cells = { cell ("k", 0, 0, 10, 10), cell ("k", 50, 50, 10, 10, 0) };
        juce::Slider slider;
        editor.addAndMakeVisible (slider);

        result.place (slider, "k", 1.0f);

        // Bounds come from the first cell named k, but the colour comes from the first k cell that
        // has an index, here 0.
        EXPECT_EQ (slider.getBounds(), IntRect (0, 0, 10, 10)); // bounds: first cell
        EXPECT_EQ ((juce::uint32) (int) slider.getProperties()["arcColour"], 0xffa596d6u); // colour: lavender
    }

    //==============================================================================
    TEST (LayoutTagView, recordsParameterAndCellAndDropsAParameterList)
    {
        juce::Component view;
        view.getProperties().set ("vtParameterIDs", "a,b");
        view.getProperties().set ("vtSecondaryView", true);

        // tagView sets vtParameterID and vtLayoutCell, removes vtParameterIDs, and resets
        // vtSecondaryView to a false bool.
        vt::layout::tagView (view, "decay", "decay-cell");

        const auto& properties = view.getProperties();
        EXPECT_TRUE (properties["vtSecondaryView"].isBool());
        EXPECT_FALSE ((bool) properties["vtSecondaryView"]);
        EXPECT_FALSE (properties.contains ("vtParameterIDs"));
        EXPECT_EQ (properties["vtParameterID"].toString(), "decay");
        EXPECT_EQ (properties["vtLayoutCell"].toString(), "decay-cell");
    }

    TEST (LayoutTagView, emptyCellNameRecordsTheParameterIdAsTheCell)
    {
        juce::Component view;

        // An empty cell name falls back to the parameter id.
        vt::layout::tagView (view, "mix", {});

        EXPECT_EQ (view.getProperties()["vtLayoutCell"].toString(), "mix");
    }

    //==============================================================================
    struct SolvedEditor : vt::layout::Editor
    {
        // Implements getLayout by returning a held Result, so the test can set its width and read
        // it back through the interface.
        const Result& getLayout() const override { return layout; }
        Result layout;
    };

    // Compile-time check that ParameterView cannot be instantiated and can be deleted through a
    // base pointer.
    static_assert (std::is_abstract_v<vt::layout::ParameterView> && std::has_virtual_destructor_v<vt::layout::ParameterView>,
                   "views are held and asked through the interface");

    TEST (LayoutInterfaces, editorHandsOutItsLayoutAndRunsActions)
    {
        SolvedEditor editor;
        editor.layout.width = 872;
        vt::layout::Editor& asLayoutEditor = editor;

        EXPECT_EQ (asLayoutEditor.getLayout().width, 872);

        int calls = 0;
        // performLayoutAction calls the given function once, and an empty std::function makes it
        // throw std::bad_function_call.
        asLayoutEditor.performLayoutAction ([&calls]
                                            { ++calls; });
        EXPECT_EQ (calls, 1);
        EXPECT_THROW (asLayoutEditor.performLayoutAction ({}), std::bad_function_call);
    }

} // namespace
