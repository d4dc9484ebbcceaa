/*
 * Tests for the layout-driven effect editor. Each test builds an `Editor` from a layout
 * description and a processor, then checks several things: which layout cells get a control, how
 * each control is tagged with its parameter id, cell and help, and where it lands at each scale.
 * Further tests check the standard rule that picks a control from the parameter's kind and its
 * cell, a rule handed to the constructor, and the product's own layout. They also check that the
 * kept section picture paints like a direct paint, that refresh ticks start with `initialise`, and
 * that parameters stay usable after the editor is gone. Call order matters: before `initialise`
 * the editor keeps the base's plain 800 x 500 arrangement and does not refresh.
 */
#include "editors/Knob.h"
#include "editors/LayoutEditor.h"
#include "editors/ParamButton.h"
#include "editors/ParameterHelp.h"
#include "editors/product/ProductLayout.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/editors/TestProcessors.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/ChoiceButtons.h"
#include "ui/ComponentProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
    using aurelle_test::editor_support::ParameterKind;
    using aurelle_test::editor_support::ParameterSetProcessor;
    using effect_layout::Editor;
    using Rect = juce::Rectangle<int>;
    using vt::layout::Item;
    using vt::layout::Row;

    // Two sections side by side: "alpha" with a hero view "scope" over a row of two large knobs
    // and a row of a drop-down and a switch; "beta" with "mix" twice in a row of small knobs and a
    // cell "nosuch" that names no parameter. Solved: 608 x 320 design units.
    vt::layout::Description describeTestLayout()
    {
        vt::layout::Description d;
        d.name = "Test";
        vt::layout::Node band;
        band.kind = 1;
        // A Row's first value is the row kind that rules read as `cell.rowKind`. The tests below
        // expect "size" in kind 0 to become a class 0 knob, and the kind 3 row to hold the
        // drop-down and the switch.
        band.children.push_back (vt::layout::makeSection (
            "alpha", "Alpha",
            { Row{ 0, { Item ("size"), Item ("width") }, 0 }, Row{ 3, { Item ("type", 2, 1), Item ("freeze", 1, 2) }, 0 } },
            "scope"));
        // "mix" appears twice on purpose, and "nosuch" must produce no control. The caption map in
        // the fixture renames "decayman".
        band.children.push_back (vt::layout::makeSection (
            "beta", "Beta",
            { Row{ 2, { Item ("mix"), Item ("decay"), Item ("mix") }, 2 },
              Row{ 1, { Item ("decayman", 1, 2, {}, true), Item ("nosuch") }, 1 } }));
        d.roots.push_back (std::move (band));
        return d;
    }

    juce::String property (const juce::Component& c, const juce::Identifier& key)
    {
        // A missing key reads as a void var, so the result is then an empty string rather than an
        // error.
        return c.getProperties()[key].toString();
    }

    // `std::map` keeps its keys sorted, which is why every expected list of views below is in
    // alphabetical order.
    std::vector<juce::String> keysOf (const std::map<juce::String, juce::Component*>& views)
    {
        std::vector<juce::String> keys;
        for (const auto& entry : views)
            keys.push_back (entry.first);
        return keys;
    }

    // `processor` is declared before `editor`, so it is built first and destroyed last; the editor
    // is constructed from it and must not outlive it.
    class LayoutEditorOnProduct : public ::testing::Test
    {
    protected:
        canyon_bloom::CanyonBloomProcessor processor;
        // The third argument maps cell names to captions, here giving "decayman" the caption
        // "Manual".
        Editor editor{ processor, describeTestLayout(), { { "decayman", "Manual" } } };

        // Throwing instead of returning null turns a missing view into a reported test failure
        // rather than a null dereference.
        juce::Component& view (const char* name)
        {
            auto* v = editor.getView (name);
            if (v == nullptr)
                throw std::runtime_error (std::string ("no view ") + name);
            return *v;
        }
    };
} // namespace

TEST_F (LayoutEditorOnProduct, parameterCellsGetOneTaggedControlWithItsHelp)
{
    // Seven keys, although the layout has nine cells: the duplicate "mix" collapses into one view
    // and "nosuch" gets none.
    const std::vector<juce::String> expected{ "decay", "decayman", "freeze", "mix", "size", "type", "width" };
    EXPECT_EQ (keysOf (editor.getViews()), expected);
    EXPECT_EQ (editor.getView ("scope"), nullptr); // the hero view is the product's to add
    EXPECT_EQ (editor.getView ("alpha$dice"), nullptr); // dice are the base's
    EXPECT_EQ (editor.getView ("nosuch"), nullptr);

    const auto& keys = vt::getPropertyKeys();
    const auto help = [] (const char* id)
    { return ambient::getParameterHelp ("Canyon Bloom", id); };
    // The random-range hint is expected only on knobs ("size", "mix"); the switch, the drop-down
    // and the manual button get the plain help text.
    const juce::String hint (" (Alt+drag: random range)");

    const struct
    {
        const char* id;
        juce::String helpName;
        juce::String helpText;
    } cases[]{ { "size", "Size", help ("size") + hint },
               { "mix", "Mix", help ("mix") + hint },
               { "freeze", "Freeze", help ("freeze") },
               { "decayman", "Manual Decay", help ("decayman") }, // the caption is "Manual"
               { "type", "Space", help ("type") } };

    for (const auto& c : cases)
    {
        auto& v = view (c.id);
        EXPECT_EQ (v.getParentComponent(), &editor) << c.id;
        EXPECT_TRUE (v.isVisible()) << c.id;
        // Each control carries both its parameter id and its layout cell name, and for these cells
        // the two are equal.
        EXPECT_EQ (property (v, keys.parameterId), c.id);
        EXPECT_EQ (property (v, keys.layoutCell), c.id);
        EXPECT_EQ (property (v, keys.helpName), c.helpName) << c.id;
        EXPECT_EQ (property (v, keys.helpText), c.helpText) << c.id;
    }

    // The caption from the constructor's map reaches the button's own text, while its help name
    // keeps the parameter's full name.
    EXPECT_EQ (dynamic_cast<ambient::ParamButton&> (view ("decayman")).getButtonText(), "Manual");
}

TEST_F (LayoutEditorOnProduct, twoCellsOfOneNameGiveOneControlPlacedByTheFirst)
{
    std::vector<const vt::layout::Result::Cell*> mixCells;
    for (const auto& cell : editor.getLayout().cells)
        if (cell.name == "mix")
            mixCells.push_back (&cell);
    ASSERT_EQ (mixCells.size(), 2u);

    // Counting after `initialise` shows that building the arrangement does not add a second "mix"
    // control either.
    editor.initialise();
    int mixViews = 0;
    for (int i = 0; i < editor.getNumChildComponents(); ++i)
        mixViews += property (*editor.getChildComponent (i), vt::getPropertyKeys().parameterId) == "mix" ? 1 : 0;
    EXPECT_EQ (mixViews, 1);

    const auto& first = *mixCells[0];
    // After `initialise` the editor is at its solved size, scale 1, so the one "mix" view must sit
    // exactly on the first of its two cells.
    EXPECT_EQ (view ("mix").getBounds(),
               Rect ((int) first.x, juce::roundToInt (first.y), (int) first.width, (int) first.height));
    // The two cells differ in x, so this check tells apart placement by the first cell from
    // placement by the second.
    EXPECT_NE (view ("mix").getX(), juce::roundToInt (mixCells[1]->x));
}

TEST_F (LayoutEditorOnProduct, beforeInitialiseThePlainArrangementAndNoRefresh)
{
    EXPECT_FALSE (editor.isRefreshing());
    EXPECT_FALSE (editor.usesLayoutArrangement());
    // Until `initialise`, the design size is the base's 800 x 500, not the solved 608 x 320.
    EXPECT_EQ (editor.getDesignWidth(), 800);
    EXPECT_EQ (editor.getDesignHeight(), 500);

    // The base's plain arrangement at 800 x 500 design units: scale 2 at 1600 wide.
    editor.setSize (1600, 1000);
    EXPECT_EQ (view ("size").getBounds(), editor.getLayout().getCellBounds ("size", 2.0f));
    // Pumping 80 ms of messages proves no refresh starts on its own before `initialise`.
    aurelle_test::pumpMessagesFor (80);
    EXPECT_FALSE (editor.isRefreshing());

    editor.initialise();
    EXPECT_TRUE (editor.isRefreshing());
    EXPECT_TRUE (editor.usesLayoutArrangement());
    // `initialise` resizes the editor to the solved layout, 608 x 320.
    EXPECT_EQ (editor.getBounds(), Rect (0, 0, 608, 320));
    // The limits follow scales from 0.6 to 2.5: 0.6 × 608 = 364.8, rounded up to 365, and 2.5 ×
    // 320 = 800.
    EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 365); // 364.8
    EXPECT_EQ (editor.getConstrainer()->getMaximumHeight(), 800);
}

TEST_F (LayoutEditorOnProduct, viewsLandOnTheirCellsAtEveryScale)
{
    // A view registered before `initialise` is taken over by the editor and placed on its cell
    // like the parameter controls.
    auto& scope = editor.registerView ("scope", std::make_unique<juce::Component>());
    editor.initialise();
    EXPECT_EQ (editor.getView ("scope"), &scope);
    EXPECT_EQ (scope.getParentComponent(), &editor);

    for (const auto scale : { 0.6f, 1.0f, 1.5f, 2.5f })
    {
        editor.setSize (juce::roundToInt (608.0f * scale), juce::roundToInt (320.0f * scale));
        // The scale is taken from the width actually set, not the nominal one. At 0.6, 608 × 0.6 =
        // 364.8 rounds to 365, so s = 365 / 608 ≈ 0.6003.
        const auto s = (float) editor.getWidth() / 608.0f;

        for (const auto& [name, v] : editor.getViews())
            EXPECT_EQ (v->getBounds(), editor.getLayout().getCellBounds (name, s)) << name << " at " << scale;
    }

    // Worked by hand from the solver's rules: the hero band lies 24 units under the top of
    // "alpha" (12, 48), 12 in from each side; the first knob row sits 1.5 units lower for the 6
    // units of slack shared by alpha's two rows, centred across 336 units.
    editor.setSize (608, 320);
    EXPECT_EQ (scope.getBounds(), Rect (24, 72, 336, 48));
    EXPECT_EQ (view ("size").getBounds(), Rect (80, 122, 112, 104)); // top 121.5 to the even 122
    // At scale 1.5 every unit triples and halves: scope 24, 72, 336, 48 becomes 36, 108, 504, 72.
    // The knob's top 121.5 × 1.5 = 182.25 rounds to 182.
    editor.setSize (912, 480);
    EXPECT_EQ (scope.getBounds(), Rect (36, 108, 504, 72));
    EXPECT_EQ (view ("size").getBounds(), Rect (120, 182, 168, 156));
    // Knobs in plain section rows keep their own arc colour.
    EXPECT_FALSE (dynamic_cast<ambient::Knob&> (view ("size")).getSlider().getProperties().contains (vt::getPropertyKeys().arcColour));
}

TEST (LayoutEditorRule, theStandardRuleChoosesByParameterAndCell)
{
    // Seven parameters p0 to p6, in this order of kinds; the row kinds below then decide the knob
    // classes and control types.
    ParameterSetProcessor processor ({ ParameterKind::continuous, ParameterKind::toggle, ParameterKind::choice,
                                       ParameterKind::longChoice, ParameterKind::choice, ParameterKind::continuous,
                                       ParameterKind::continuous });
    vt::layout::Description d;
    d.roots.push_back (vt::layout::makeSection (
        "s", "S",
        { Row{ 0, { Item ("p0") }, 0 },
          Row{ 3, { Item ("p1", 1, 2), Item ("p2"), Item ("p3"), Item ("p4", 1, 1) }, 1 },
          Row{ 2, { Item ("p5") }, 2 },
          Row{ 1, { Item ("p6") }, 1 } }));
    // An empty caption map and no rule argument, so the standard rule builds every control.
    Editor editor (processor, std::move (d), {});

    enum What
    {
        knob,
        button,
        buttons,
        box
    };
    const struct
    {
        const char* id;
        What what;
        int sizeClassOrItems; // knob: size class; buttons and box: number of options
    } cases[]{ { "p0", knob, 0 }, { "p1", button, 0 }, { "p2", buttons, 3 }, { "p3", box, 6 }, { "p4", box, 3 }, { "p5", knob, 2 }, { "p6", knob, 1 } };

    for (const auto& c : cases)
    {
        auto* v = editor.getView (c.id);
        ASSERT_NE (v, nullptr) << c.id;

        switch (c.what)
        {
            case knob:
            {
                auto* k = dynamic_cast<ambient::Knob*> (v);
                ASSERT_NE (k, nullptr) << c.id;
                // Only the layout form has metrics, so a knob without them would mean the plain
                // form was built.
                ASSERT_TRUE (k->getMetrics().has_value()) << c.id; // the layout form
                EXPECT_EQ ((int) k->getSlider().getProperties()[vt::getPropertyKeys().knobRole], c.sizeClassOrItems);
                EXPECT_EQ (k->getMetrics()->diameter, vt::getKnobMetrics (c.sizeClassOrItems).diameter) << c.id;
                // The knob's cell width is its cell's, not its class's.
                const auto cell = std::find_if (editor.getLayout().cells.begin(), editor.getLayout().cells.end(),
                                                [&] (const auto& x)
                                                { return x.name == c.id; });
                EXPECT_EQ (k->getMetrics()->cellWidth, cell->width) << c.id;
                break;
            }
            case button:
                EXPECT_NE (dynamic_cast<ambient::ParamButton*> (v), nullptr) << c.id;
                break;
            case buttons:
            {
                auto* row = dynamic_cast<vt::ChoiceButtons*> (v);
                ASSERT_NE (row, nullptr) << c.id;
                EXPECT_EQ (row->getNumButtons(), c.sizeClassOrItems);
                break;
            }
            case box:
            {
                auto* b = dynamic_cast<juce::ComboBox*> (v);
                ASSERT_NE (b, nullptr) << c.id;
                EXPECT_EQ (b->getNumItems(), c.sizeClassOrItems) << c.id;
                EXPECT_TRUE ((bool) b->getProperties()[vt::getPropertyKeys().boxed]);
                EXPECT_EQ (b->getJustificationType().getFlags(), juce::Justification::centred);
                break;
            }
        }
    }

    // The boxes and the row of buttons follow their parameters.
    for (const char* id : { "p2", "p3" })
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (2.0f));
    }
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (editor.getView ("p3"))->getSelectedItemIndex(), 2);
    EXPECT_EQ (dynamic_cast<vt::ChoiceButtons*> (editor.getView ("p2"))->getSelectedIndex(), 2);
}

namespace
{
    // A product editor with a rule of its own: every continuous parameter becomes a label with
    // its caption and its cell's row kind; switches and choices get no control.
    class EditorWithItsOwnRule : public Editor
    {
    public:
        explicit EditorWithItsOwnRule (ambient::BaseProcessor& p) :
            Editor (p, describeTestLayout(), { { "mix", "Blend" } }, makeLabel)
        {
        }

        // Static so it can be handed to the base constructor as the rule. Non-float parameters are
        // returned with no component, and the test expects such cells to get no view at all.
        static CellControl makeLabel (ambient::BaseProcessor&, const ControlRequest& request)
        {
            CellControl built;
            // Being an `AudioParameterFloat` is what this rule treats as continuous.
            if (dynamic_cast<juce::AudioParameterFloat*> (&request.parameter) != nullptr)
                built.component = std::make_unique<juce::Label> (
                    "", request.caption + " / " + juce::String (request.cell.rowKind));
            return built;
        }
    };
} // namespace

TEST (LayoutEditorRule, aRuleHandedToTheConstructorMakesTheControls)
{
    canyon_bloom::CanyonBloomProcessor processor;
    EditorWithItsOwnRule editor (processor);

    // Only the float parameters of the test layout remain; "decayman", "freeze" and "type" get no
    // control from this rule.
    const std::vector<juce::String> expected{ "decay", "mix", "size", "width" };
    EXPECT_EQ (keysOf (editor.getViews()), expected);

    const struct
    {
        const char* id;
        const char* text;
    } cases[]{ { "size", "Size / 0" }, { "mix", "Blend / 2" }, { "decay", "Decay / 2" } };

    for (const auto& c : cases)
    {
        auto* label = dynamic_cast<juce::Label*> (editor.getView (c.id));
        ASSERT_NE (label, nullptr) << c.id;
        EXPECT_EQ (label->getText(), c.text);
        // Tagged and given its help by the editor, whatever the rule built. Not a knob: no hint.
        EXPECT_EQ (property (*label, vt::getPropertyKeys().parameterId), c.id);
        EXPECT_EQ (property (*label, vt::getPropertyKeys().helpText), ambient::getParameterHelp ("Canyon Bloom", c.id));
    }
}

TEST (LayoutEditorRule, theProductLayoutGetsTheProductsControls)
{
    canyon_bloom::CanyonBloomProcessor processor;
    // The product's own layout with its caption map; "tail" is a cell that gets no view.
    Editor editor (processor, canyon_bloom::describeLayout(), { { "early", "Early" }, { "mod", "Mod" }, { "decayman", "Manual" } });

    EXPECT_EQ (editor.getView ("tail"), nullptr);
    EXPECT_EQ (editor.getViews().size(), 15u);
    EXPECT_NE (dynamic_cast<ambient::ParamButton*> (editor.getView ("freeze")), nullptr);
    EXPECT_NE (dynamic_cast<ambient::ParamButton*> (editor.getView ("decayman")), nullptr);
    EXPECT_NE (dynamic_cast<juce::ComboBox*> (editor.getView ("type")), nullptr); // five choices, a bar cell

    const struct
    {
        const char* id;
        int sizeClass;
    } knobs[]{ { "size", 0 }, { "width", 0 }, { "decay", 1 }, { "predelay", 1 }, { "early", 1 }, { "diffusion", 1 }, { "damping", 2 }, { "mod", 2 }, { "lowcut", 2 }, { "highcut", 2 }, { "mix", 2 }, { "output", 2 } };

    for (const auto& k : knobs)
    {
        auto* knob = dynamic_cast<ambient::Knob*> (editor.getView (k.id));
        ASSERT_NE (knob, nullptr) << k.id;
        // Knob classes follow the rows the product layout puts them in: the two large knobs first,
        // then the mid row, then the small row.
        EXPECT_EQ ((int) knob->getSlider().getProperties()[vt::getPropertyKeys().knobRole], k.sizeClass) << k.id;
    }

    EXPECT_EQ (dynamic_cast<ambient::Knob*> (editor.getView ("early"))->getCaption(), "Early");
    editor.initialise();
    // The product layout solves to 872 x 336 design units.
    EXPECT_EQ (editor.getBounds(), Rect (0, 0, 872, 336));
}

namespace
{
    // Pixels whose channels differ by more than the rounding of compositing a layer.
    int countDifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        // `EXPECT` rather than `ASSERT`, so a size mismatch is reported while the pixels are still
        // compared over a's bounds.
        EXPECT_EQ (a.getBounds(), b.getBounds());
        int different = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                // A tolerance of 3 per channel absorbs the rounding that compositing a layer adds.
                const auto apart = [] (juce::uint8 u, juce::uint8 v)
                { return std::abs ((int) u - (int) v) > 3; };
                if (apart (p.getAlpha(), q.getAlpha()) || apart (p.getRed(), q.getRed()) || apart (p.getGreen(), q.getGreen()) || apart (p.getBlue(), q.getBlue()))
                    ++different;
            }
        return different;
    }
} // namespace

TEST_F (LayoutEditorOnProduct, theKeptSectionsLookLikeTheSectionsPaintedDirectly)
{
    // Painted once in the plain arrangement at the size that initialise then keeps: only the
    // scale changes, and the kept picture must follow it.
    editor.setSize (608, 320);
    // This first paint is discarded; it only makes the editor paint once in the plain arrangement
    // before `initialise`.
    vt::test::renderOffscreen (608, 320, [&] (juce::Graphics& g)
                               { editor.paint (g); });
    editor.initialise();

    // Both the solved size and 1.5 times it, each at pixel scales 1 and 2, so the kept picture
    // must be remade or rescaled to match.
    for (const auto size : { juce::Point<int> (608, 320), juce::Point<int> (912, 480) })
    {
        editor.setSize (size.x, size.y);

        for (const auto pixelScale : { 1.0f, 2.0f })
        {
            // The base's background and the sections over it, all with vectors.
            const auto direct = vt::test::renderOffscreen (
                size.x, size.y, [&] (juce::Graphics& g)
                {
                    editor.paintBackground (g);
                    editor.paintBody (g, editor.getBodyBounds()); },
                {}, pixelScale);
            // The first paint makes the picture, the second only composites it.
            for (int frame = 0; frame < 2; ++frame)
            {
                const auto kept = vt::test::renderOffscreen (
                    size.x, size.y, [&] (juce::Graphics& g)
                    { editor.paint (g); },
                    {}, pixelScale);
                const vt::test::ScopedFailureDump dump (kept, juce::String (size.x) + "x" + juce::String (pixelScale));
                EXPECT_EQ (countDifferentPixels (kept, direct), 0) << size.x << " wide at pixel scale " << pixelScale;
            }
        }
    }
}

namespace
{
    // Counts its paints so the test can see refresh ticks repaint registered views.
    struct PaintCounter : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics&) override { ++paints; }
    };

    class CountingEditor : public Editor
    {
    public:
        explicit CountingEditor (ambient::BaseProcessor& p) :
            Editor (p, describeTestLayout(), {}) {}
        // Counts each call, so the test can see when the refresh calls the hook.
        void updateControlStates() override { ++updates; }
        int updates = 0;
    };
} // namespace

TEST (LayoutEditorRefresh, everyTickUpdatesTheControlStatesAndRepaintsTheViews)
{
    AURELLE_REQUIRE_DESKTOP_REPAINTS();
    canyon_bloom::CanyonBloomProcessor processor;
    CountingEditor editor (processor);
    auto& scope = dynamic_cast<PaintCounter&> (editor.registerView ("scope", std::make_unique<PaintCounter>()));

    const vt::test::ScopedDesktopWindow window (editor);
    aurelle_test::pumpMessagesFor (100);
    // A visible window alone, pumped for 100 ms, causes no update before `initialise`.
    EXPECT_EQ (editor.updates, 0);

    editor.initialise();
    aurelle_test::pumpMessagesFor (100); // the first paints after the resize
    const auto paintsBefore = scope.paints;
    const auto updatesBefore = editor.updates;
    // About twelve ticks in 400 ms; a loaded machine may lose many, and only a tick that never
    // comes is the fault.
    EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                  { return editor.updates - updatesBefore >= 4 && scope.paints - paintsBefore >= 4; },
                                                  10000))
        << editor.updates - updatesBefore << " updates, " << scope.paints - paintsBefore << " paints";
}

TEST (LayoutEditorLifetime, closingTheEditorLeavesTheParametersFree)
{
    canyon_bloom::CanyonBloomProcessor processor;
    {
        // The editor lives only in this block, so the parameters are used below after it is
        // destroyed.
        Editor editor (processor, describeTestLayout(), {});
        editor.initialise();
    }

    for (const char* id : { "type", "size", "freeze" })
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        // Setting each parameter to its normalised top and reading it back shows nothing left
        // behind by the editor holds or blocks the value.
        p->setValueNotifyingHost (1.0f);
        EXPECT_EQ (p->getValue(), 1.0f) << id;
    }
}
