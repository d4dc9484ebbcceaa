/*
 * Checks the knob, button and choice controls bound to a reverb processor's parameters. It covers
 * how captions and help texts are chosen, the pixel geometry of each form, which knobs take Vary
 * depths from the processor's Vary engine, how controls for an unknown id behave, and that
 * controls follow parameter changes made through the value tree state. Most tests use the
 * fixture's processor, which gtest builds fresh for each test; two tests build their own processor
 * from a custom parameter list. Controls are read back through their component properties, keyed
 * by vt::getPropertyKeys(), and Vary state reaches a knob only after the message loop has run its
 * timer.
 */
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "editors/ParameterHelp.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/editors/TestProcessors.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/ComponentProperties.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using Rect = juce::Rectangle<int>;

    // A missing key gives a void var, whose string is empty; the unknown-id and beyond-reach tests
    // rely on that when they expect "".
    juce::String helpNameOf (const juce::Component& c)
    {
        return c.getProperties()[vt::getPropertyKeys().helpName].toString();
    }

    // Same lookup as helpNameOf, for the help text that may carry the Vary hint.
    juce::String helpTextOf (const juce::Component& c)
    {
        return c.getProperties()[vt::getPropertyKeys().helpText].toString();
    }

    // gtest creates a new fixture object for each TEST_F, so every test starts from a processor
    // with default parameter values.
    class ParameterControls : public ::testing::Test
    {
    protected:
        canyon_bloom::CanyonBloomProcessor processor;
    };
} // namespace

TEST_F (ParameterControls, captionsComeFromTheCallerOrTheParameterName)
{
    // Each row holds the id, the caption passed to the control (empty means the parameter's own
    // name is used) and the caption every view of the control should show.
    const struct
    {
        const char* id;
        const char* captionArgument;
        const char* caption;
    } cases[]{ { "early", "", "Early Refl." }, { "early", "Early", "Early" }, { "mod", "", "Modulation" }, { "decay", "", "Decay" } };

    // The caption must reach the caption getter, the label, the slider's name and the help name
    // alike; an explicit argument ("Early") wins over the parameter name ("Early Refl.").
    for (const auto& c : cases)
    {
        ambient::Knob knob (processor, c.id, c.captionArgument);
        EXPECT_EQ (knob.getCaption(), c.caption) << c.id;
        EXPECT_EQ (knob.getLabel().getText(), c.caption) << c.id;
        EXPECT_EQ (knob.getSlider().getName(), c.caption) << c.id;
        EXPECT_EQ (helpNameOf (knob), c.caption) << c.id;
    }

    // With an empty caption the button text falls back to the parameter name, while the component
    // name is left empty.
    ambient::ParamButton button (processor, "decayman", "");
    EXPECT_EQ (button.getButtonText(), "Manual Decay");
    EXPECT_EQ (button.getName(), "");
    // An explicit caption on a choice replaces the parameter name both on its label and in its
    // help name.
    ambient::ParamChoice choice (processor, "type", "Room type");
    EXPECT_EQ (choice.getLabel().getText(), "Room type");
    EXPECT_EQ (helpNameOf (choice), "Room type");
}

// Uses its own processor, because the fixture's parameter names are all shorter than the cut.
TEST (ParameterControlsCaption, longParameterNamesAreCutTo32Characters)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const juce::String longName ("A parameter name of forty characters...!");
    // Guards the premise: only a name longer than 32 characters shows the cut.
    ASSERT_EQ (longName.length(), 40);
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "long", 1 }, longName, 0.0f, 1.0f, 0.5f));

    // A minimal BaseProcessor that only carries the layout; its audio callbacks do nothing because
    // only the parameter name is read.
    struct LongNameProcessor : ambient::BaseProcessor
    {
        explicit LongNameProcessor (juce::AudioProcessorValueTreeState::ParameterLayout l) :
            BaseProcessor (std::move (l), "t", 0xff000000u, {}, 1.0)
        {
        }
        void prepareToPlay (double, int) override {}
        void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    } processor (std::move (layout));

    ambient::Knob knob (processor, "long", "");
    // The caption keeps exactly the first 32 of the 40 characters.
    EXPECT_EQ (knob.getCaption(), longName.substring (0, 32));
}

TEST_F (ParameterControls, helpTextsCarryTheVaryHintOnlyOnKnobsInTheVaryList)
{
    // The expected texts come from the same lookup the controls use, so the test pins only where
    // the hint is appended, not the wording.
    const auto text = [] (const char* id)
    { return ambient::getParameterHelp ("Canyon Bloom", id); };
    // The suffix starts with a space because it is appended directly to the help text.
    const juce::String hint (" (Alt+drag: random range)");

    ambient::Knob sizeKnob (processor, "size", "");
    ambient::Knob outputKnob (processor, "output", "");
    ambient::Knob typeKnob (processor, "type", ""); // a choice has no Vary entry
    // Buttons never get the hint, even for a parameter in the Vary list (the next line binds one
    // to "size").
    ambient::ParamButton freeze (processor, "freeze", "");
    ambient::ParamButton buttonOnVaryParameter (processor, "size", "");
    ambient::ParamChoice type (processor, "type", "");

    const struct
    {
        const juce::Component& control;
        juce::String expected;
    } cases[]{ { sizeKnob, text ("size") + hint }, { outputKnob, text ("output") + hint }, { typeKnob, text ("type") }, { freeze, text ("freeze") }, { buttonOnVaryParameter, text ("size") }, { type, text ("type") } };

    for (const auto& c : cases)
        EXPECT_EQ (helpTextOf (c.control), c.expected) << helpNameOf (c.control);

    // Guards against both sides being empty, which would let the "size" case pass trivially.
    EXPECT_TRUE (text ("size").isNotEmpty());
}

TEST_F (ParameterControls, controlGeometry)
{
    // Each control reports two rectangles; their meaning depends on the control, as the field
    // comments say.
    struct Expected
    {
        Rect first; // knob: slider; choice: label
        Rect second; // knob: label; choice: box
    };

    // A sizeClass below zero leaves the knob in its plain form; otherwise the knob switches to the
    // layout form with that class's metrics and a chosen cell width, which sets the scale k.
    const auto knobGeometry = [this] (int width, int height, int sizeClass, float cellWidth)
    {
        ambient::Knob knob (processor, "size", "");
        if (sizeClass >= 0)
        {
            knob.useLayout (sizeClass);
            auto m = vt::getKnobMetrics (sizeClass);
            m.cellWidth = cellWidth;
            knob.setMetrics (m);
        }
        // setSize runs resized at once, so the child bounds read on the next line are already laid
        // out.
        knob.setSize (width, height);
        return Expected{ knob.getSlider().getBounds(), knob.getLabel().getBounds() };
    };

    const auto choiceGeometry = [this] (int width, int height)
    {
        ambient::ParamChoice choice (processor, "type", "");
        choice.setSize (width, height);
        return Expected{ choice.getLabel().getBounds(), choice.getComboBox().getBounds() };
    };

    // Worked example, plain 80 x 100: the label takes the bottom 14 rows at y 86, and the 61-unit
    // square is centred with x = (80 - 61) / 2 = 9. For the choice at 94 x 90, t = 20 leaves 70,
    // so the 32-high box starts at 20 + (70 - 32) / 2 = 39.
    const struct
    {
        const char* what;
        Expected actual;
        Expected expected;
    } cases[]{
        // t = 14, side = min(61, 86, 80), its bottom 14 / 5 above the label
        { "plain 80 x 100", knobGeometry (80, 100, -1, 0), { { 9, 23, 61, 61 }, { 0, 86, 80, 14 } } },
        // a grid cell at scale 1: t = 16, side = min(70, 96, 94)
        { "plain 94 x 112", knobGeometry (94, 112, -1, 0), { { 12, 23, 70, 70 }, { 0, 96, 94, 16 } } },
        // t never below 12; the knob squeezed to what is left above the label
        { "plain 30 x 20", knobGeometry (30, 20, -1, 0), { { 11, -2, 8, 8 }, { 0, 8, 30, 12 } } },
        // medium class at its own cell width: k = 1
        { "layout medium", knobGeometry (84, 90, 1, 84), { { 19, 4, 46, 46 }, { 0, 53, 84, 14 } } },
        // large class at 1.5: label top 100.5 goes to the even 100
        { "layout large 1.5", knobGeometry (168, 156, 0, 112), { { 39, 6, 90, 90 }, { 0, 100, 168, 21 } } },
        // a small knob in a wider cell keeps k = 1 and centres its square
        { "layout small wide cell", knobGeometry (80, 76, 2, 80), { { 23, 3, 34, 34 }, { 0, 40, 80, 14 } } },
        // t = 12: a 12-unit caption, the box min(19, 18) high right under it
        { "choice 94 x 30", choiceGeometry (94, 30), { { 0, 0, 94, 12 }, { 0, 12, 94, 18 } } },
        // a grid cell's choice: t = 18, box 28 high centred in the 36 left
        { "choice 94 x 54", choiceGeometry (94, 54), { { 0, 0, 94, 18 }, { 0, 22, 94, 28 } } },
        // t capped at 20
        { "choice 94 x 90", choiceGeometry (94, 90), { { 0, 0, 94, 20 }, { 0, 39, 94, 32 } } },
    };

    // The two rectangles are compared separately and labelled with the case, so a failure shows
    // which part of which form moved.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.actual.first, c.expected.first) << c.what;
        EXPECT_EQ (c.actual.second, c.expected.second) << c.what;
    }
}

TEST_F (ParameterControls, layoutFormHidesTheValueRowWhenTheKnobIsTooShort)
{
    // Small class: the value row ends at 58 + 16 = 74; it is drawn while 74 - 0.5 fits.
    const Rect valueRow{ 0, 59, 64, 14 };
    // The heights straddle the threshold worked out above: at 73 the row is hidden, and 74 is the
    // first height at which it is drawn.
    const struct
    {
        int height;
        bool valueRowDrawn;
    } cases[]{ { 73, false }, { 74, true }, { 90, true } };

    for (const auto& c : cases)
    {
        // A fresh knob for each height, so nothing from an earlier layout carries over.
        ambient::Knob knob (processor, "lowcut", "");
        knob.useLayout (vt::smallKnob);
        knob.setSize (64, c.height);
        // In the layout form the Label child is hidden at every height; the caption row checked
        // below is still drawn, so its pixels do not come from that child.
        EXPECT_FALSE (knob.getLabel().isVisible());

        // The image is rendered offscreen and handed, with a name per height, to the failure dump
        // object.
        const auto image = vt::test::renderComponent (knob);
        const vt::test::ScopedFailureDump dump (image, "height" + juce::String (c.height));
        const vt::test::PixelProbe probe (image);
        // Any non-zero alpha inside the value row counts as drawn.
        EXPECT_EQ (probe.maxAlpha (valueRow) > 0, c.valueRowDrawn) << c.height;
        // The caption row is drawn either way.
        EXPECT_GT (probe.maxAlpha ({ 0, 40, 64, 14 }), 0) << c.height;
    }
}

TEST_F (ParameterControls, knobsInTheVaryListFollowTheEngineOnTheirTimer)
{
    auto& vary = processor.getVary();
    const auto& keys = vt::getPropertyKeys();

    ambient::Knob sizeKnob (processor, "size", "");
    ambient::Knob typeKnob (processor, "type", "");
    // Only "size" gets a depth; the knob learns of it on its timer, not at this call.
    vary.setDepth (vary.indexOf ("size"), 0.2f);

    // Waits up to 10000 ms of message pumping for the knob's timer to publish the varyRange
    // property on the slider.
    EXPECT_TRUE (aurelle_test::pumpMessagesUntil (
        [&]
        { return sizeKnob.getSlider().getProperties().contains (keys.varyRange); },
        10000));
    // The property holds a double, which is narrowed to float so it can be compared with the depth
    // set above.
    EXPECT_FLOAT_EQ ((float) (double) sizeKnob.getSlider().getProperties()[keys.varyRange], 0.2f);
    EXPECT_FLOAT_EQ (sizeKnob.getSlider().getVaryDepth(), 0.2f);

    // No Vary entry: no callbacks, and nothing keeps the Vary properties.
    aurelle_test::pumpMessagesFor (150);
    // getVaryDepth is a std::function-style member; for a parameter outside the Vary list it is
    // never assigned, so it compares equal to nullptr.
    EXPECT_EQ (typeKnob.getSlider().getVaryDepth, nullptr);
    // With no depth source, the slider shows its Vary text at zero.
    EXPECT_EQ (typeKnob.getSlider().getVaryText(), juce::CharPointer_UTF8 ("Vary \xc2\xb1"
                                                                           "0 %"));
    EXPECT_FALSE (typeKnob.getSlider().getProperties().contains (keys.varyRange));
}

TEST (ParameterControlsVary, parametersBeyondTheVaryEnginesReachHaveNoDepth)
{
    // The engine holds depths for the first 256 parameters only.
    aurelle_test::editor_support::ParameterSetProcessor processor (
        aurelle_test::editor_support::continuousParameters (260));
    // p255 is still within the engine's reach, while p257 lies past it.
    ambient::Knob last (processor, "p255", "");
    ambient::Knob beyond (processor, "p257", "");

    ASSERT_NE (last.getSlider().getVaryDepth, nullptr);
    // A depth set through the slider's hook goes into the engine and reads back unchanged.
    last.getSlider().setVaryDepth (0.4f);
    EXPECT_FLOAT_EQ (last.getSlider().getVaryDepth(), 0.4f);
    // Only a knob the engine reaches gets the Vary hint; the one beyond it gets no help text at
    // all.
    EXPECT_TRUE (helpTextOf (last).endsWith (" (Alt+drag: random range)"));

    EXPECT_EQ (beyond.getSlider().getVaryDepth, nullptr);
    EXPECT_EQ (helpTextOf (beyond), "");
    // The engine itself reports zero depth for index 257.
    EXPECT_EQ (processor.getVary().getDepth (257), 0.0f);
}

TEST_F (ParameterControls, controlsForAnUnknownIdAreInert)
{
    // Editors only build controls for their processor's ids; a wrong one must not take the
    // host down (a debug build stops at an assertion).
    ambient::Knob knob (processor, "nosuch", "");
    ambient::ParamButton button (processor, "nosuch", "");
    ambient::ParamChoice choice (processor, "nosuch", "");

    // None of the three controls binds when the id is not among the processor's parameters.
    EXPECT_FALSE (knob.isBoundToParameter());
    EXPECT_FALSE (button.isBoundToParameter());
    EXPECT_FALSE (choice.isBoundToParameter());
    // With no parameter to name it, the caption falls back to the raw id.
    EXPECT_EQ (knob.getCaption(), "nosuch");
    EXPECT_EQ (knob.getSlider().getVaryDepth, nullptr);
    EXPECT_EQ (helpTextOf (knob), "");
    // An unbound choice has no items to offer.
    EXPECT_EQ (choice.getComboBox().getNumItems(), 0);

    // Layout and toggling must still work on unbound controls; the button just keeps its own
    // toggle state.
    knob.setSize (80, 100);
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (button.getToggleState());
}

TEST_F (ParameterControls, controlsFollowTheirParameters)
{
    ambient::Knob knob (processor, "predelay", "");
    ambient::ParamButton button (processor, "freeze", "");
    ambient::ParamChoice choice (processor, "type", "");

    auto& state = processor.getValueTreeState();
    // Takes a value in the parameter's own units and converts it to the normalised 0..1 range that
    // setValueNotifyingHost expects, which also fires the listeners the controls rely on.
    const auto setReal = [&] (const char* id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };

    // Five space types; ComboBox item ids start at 1 because JUCE treats id 0 as "nothing
    // selected".
    EXPECT_EQ (choice.getComboBox().getNumItems(), 5);
    EXPECT_EQ (choice.getComboBox().getItemText (0), "Room");
    EXPECT_EQ (choice.getComboBox().getItemId (0), 1);
    EXPECT_EQ (choice.getComboBox().getSelectedItemIndex(), 1); // the default space

    // No messages are pumped before the checks that follow, so each control has to update during
    // these calls.
    setReal ("predelay", 120.0f);
    setReal ("freeze", 1.0f);
    // A choice value of 4 is the fifth space type, combo index 4.
    setReal ("type", 4.0f);

    EXPECT_NEAR (knob.getSlider().getValue(), 120.0, 1.0e-3);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (choice.getComboBox().getSelectedItemIndex(), 4);
    // The double-click value is the default in the parameter's own units.
    EXPECT_NEAR (knob.getSlider().getDoubleClickReturnValue(), 10.0, 1.0e-4);
}
