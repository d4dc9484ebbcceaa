/*
 * Tests the parameter controls (knob, switch and choice box) on a real desktop window, with mouse
 * events sent through the window's peer and modifier keys held in scope. The suite runs twice,
 * once with the knob in its plain form and once in its layout form. Alt hover and Alt drag work on
 * the knob's vary depth: a drag sets it as one undo step with no host gesture, and the change
 * message arrives asynchronously. Plain drags, double clicks, switch clicks and choice selections
 * are checked as host gestures that take no undo snapshot. `SetUp` first lets the processor's
 * first snapshot arrive, so history counts start from it.
 */
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/editors/EditorTestSupport.h"
#include "tests/ui/RenderHarness.h"

#include <gtest/gtest.h>

// The controls on a real window under Xvfb, driven through the window's peer.
namespace
{
    using aurelle_test::editor_support::ChangeCounter;
    using aurelle_test::editor_support::GestureCounter;
    using aurelle_test::editor_support::PeerMouse;
    using aurelle_test::editor_support::ScopedKeyboardModifiers;

    // The Alt modifier that `ScopedKeyboardModifiers` holds during the vary tests.
    const juce::ModifierKeys alt{ juce::ModifierKeys::altModifier };

    class ControlsOnWindow : public ::testing::TestWithParam<bool> // true: the knob in its layout form
    {
    protected:
        void SetUp() override
        {
            AURELLE_REQUIRE_DISPLAY();
            // The processor posts its first undo snapshot; let it arrive.
            aurelle_test::pumpMessagesFor (20);
            window.setBounds (10, 10, 240, 160);
            // The window gets its bounds before it goes on the desktop.
            desktop = std::make_unique<vt::test::ScopedDesktopWindow> (window);
        }

        // Takes the window off the desktop before the controls, the window and the processor are
        // destroyed.
        void TearDown() override { desktop.reset(); }

        // Adds a control to the window at the bounds and returns it.
        template <typename Control>
        Control& add (std::unique_ptr<Control> control, juce::Rectangle<int> bounds)
        {
            // Keeps a reference before the pointer moves into `owned`, which keeps every control
            // alive. `owned` is declared after `window`, so the controls are destroyed before the
            // window they sit in.
            auto& c = *control;
            window.addAndMakeVisible (c);
            c.setBounds (bounds);
            owned.push_back (std::move (control));
            return c;
        }

        ambient::Knob& addKnob (const char* id)
        {
            // Added with empty bounds; the real bounds are set after the form is chosen.
            auto& knob = add (std::make_unique<ambient::Knob> (processor, id, ""), {});
            if (GetParam())
                knob.useLayout (vt::mediumKnob);
            knob.setBounds (0, 0, 84, 90);
            return knob;
        }

        // Converts into window coordinates, since the mouse is driven through the window's peer.
        juce::Point<float> centreOf (const juce::Component& c) const
        {
            return window.getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        }

        juce::RangedAudioParameter& parameter (const char* id) { return *processor.getValueTreeState().getParameter (id); }
        int varyIndex (const char* id) const { return processor.getVary().indexOf (id); }
        float depth (const char* id) const { return processor.getVary().getDepth (varyIndex (id)); }

        // Reads the depth as stored in the preset tree; it is void when no depth is recorded, as
        // the undo check expects.
        juce::var depthInState (const char* id)
        {
            return processor.createPresetTree().getChildWithName ("VARY").getProperty (id);
        }

        canyon_bloom::CanyonBloomProcessor processor;
        juce::Component window;
        PeerMouse mouse{ window };
        std::vector<std::unique_ptr<juce::Component>> owned;
        std::unique_ptr<vt::test::ScopedDesktopWindow> desktop;
    };

    std::string formName (const ::testing::TestParamInfo<bool>& form)
    {
        return form.param ? "layoutForm" : "plainForm";
    }

    INSTANTIATE_TEST_SUITE_P (KnobForms, ControlsOnWindow, ::testing::Values (false, true), formName);
} // namespace

TEST_P (ControlsOnWindow, hoverWithAltShowsTheVaryTextAndTheValueReturnsWithoutAlt)
{
    auto& knob = addKnob ("size");
    processor.getVary().setDepth (varyIndex ("size"), 0.25f);
    const auto over = centreOf (knob.getSlider());
    const auto& p = parameter ("size");
    const auto valueText = p.getText (p.getValue(), 0);
    ASSERT_TRUE (valueText.endsWith ("%"));

    // Starting from a leave ensures the label shows the caption before the Alt hover.
    mouse.leave();
    EXPECT_EQ (knob.getLabel().getText(), "Size");
    {
        const ScopedKeyboardModifiers altHeld (alt);
        mouse.move (over);
        EXPECT_EQ (knob.getLabel().getText(), juce::CharPointer_UTF8 ("Vary \xc2\xb1"
                                                                      "25 %"));
        EXPECT_EQ (knob.getLabel().findColour (juce::Label::textColourId), juce::Colour (0xfff3e7d8u));
    }

    // Alt released: the value text comes back at the next refresh, here the mouse leaving and
    // entering again.
    mouse.leave();
    EXPECT_EQ (knob.getLabel().getText(), "Size");
    EXPECT_EQ (knob.getLabel().findColour (juce::Label::textColourId), juce::Colour (0xffd0bfa6u));
    mouse.move (over);
    EXPECT_EQ (knob.getLabel().getText(), valueText);

    // Without a depth, Alt shows the value, not a Vary text of 0.
    processor.getVary().setDepth (varyIndex ("size"), 0.0f);
    // The Alt hold below lasts to the end of the test.
    mouse.leave();
    const ScopedKeyboardModifiers altHeld (alt);
    mouse.move (over);
    EXPECT_EQ (knob.getLabel().getText(), valueText);
}

TEST_P (ControlsOnWindow, altDragSetsTheDepthAsOneUndoStepWithoutAHostGesture)
{
    auto& knob = addKnob ("size");
    auto& p = parameter ("size");
    const auto valueBefore = p.getValue();
    const auto historyBefore = processor.getHistorySize();
    // Exactly one entry, the first snapshot `SetUp` waited for.
    ASSERT_EQ (historyBefore, 1);
    GestureCounter gestures (p);
    ChangeCounter changes (processor);

    {
        const ScopedKeyboardModifiers altHeld (alt);
        const auto from = centreOf (knob.getSlider());
        // 100 pixels up gives a depth of 0.25 and 40 pixels gives 0.1, consistent with 400 pixels
        // per unit of depth.
        mouse.dragFromTo (from, from - juce::Point<float> (0.0f, 100.0f)); // 100 pixels up: 0.25
    }

    EXPECT_FLOAT_EQ (depth ("size"), 0.25f);
    EXPECT_EQ (p.getValue(), valueBefore);
    // The depth drag must not touch the parameter or signal the host at all.
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.ends, 0);
    EXPECT_EQ (gestures.valueChanges, 0);
    // The start's snapshot equals the current entry and is skipped; the end's is the new step.
    EXPECT_EQ (processor.getHistorySize(), historyBefore + 1);
    // The change message is asynchronous, so the test pumps until it arrives, then checks that
    // only one came.
    EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                  { return changes.count > 0; },
                                                  10000));
    EXPECT_EQ (changes.count, 1);
    EXPECT_FLOAT_EQ ((float) (double) depthInState ("size"), 0.25f);

    // Undo must clear both the live depth and its entry in the saved state.
    processor.undo();
    EXPECT_EQ (depth ("size"), 0.0f);
    EXPECT_TRUE (depthInState ("size").isVoid());
    processor.redo();
    EXPECT_FLOAT_EQ (depth ("size"), 0.25f);
}

TEST_P (ControlsOnWindow, varyGestureFirstRecordsAPlainChangeNotYetInTheHistory)
{
    auto& knob = addKnob ("size");
    auto& p = parameter ("size");
    const auto historyBefore = processor.getHistorySize();
    const auto defaultValue = p.getValue();
    p.setValueNotifyingHost (p.convertTo0to1 (80.0f)); // a plain change: no snapshot of its own

    {
        const ScopedKeyboardModifiers altHeld (alt);
        const auto from = centreOf (knob.getSlider());
        mouse.dragFromTo (from, from - juce::Point<float> (0.0f, 40.0f)); // 0.1
    }

    EXPECT_NEAR (depth ("size"), 0.1f, 1.0e-6f);
    // Two steps: the vary gesture's start snapshots the earlier plain change, and its end records
    // the depth.
    EXPECT_EQ (processor.getHistorySize(), historyBefore + 2);

    processor.undo(); // the depth goes, the plain change stays
    EXPECT_EQ (depth ("size"), 0.0f);
    EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), 80.0f, 1.0e-3f);
    processor.undo();
    EXPECT_EQ (p.getValue(), defaultValue);
}

TEST_P (ControlsOnWindow, altPressWithoutMovementAddsNoStepButSendsTheChange)
{
    auto& knob = addKnob ("width");
    processor.getVary().setDepth (varyIndex ("width"), 0.3f);
    // Records the current state, so a start snapshot equal to it is skipped.
    processor.pushHistory();
    const auto historyBefore = processor.getHistorySize();
    // A change message still pending from before would reach the counter too; only the
    // knob's own may count.
    ASSERT_TRUE (aurelle_test::pumpMessagesPostedSoFar (10000));
    ChangeCounter changes (processor);

    {
        const ScopedKeyboardModifiers altHeld (alt);
        mouse.click (centreOf (knob.getSlider()));
    }

    // A click without movement leaves the depth as it was and adds no history, though the change
    // message is still expected.
    EXPECT_FLOAT_EQ (depth ("width"), 0.3f);
    EXPECT_EQ (processor.getHistorySize(), historyBefore);
    EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                  { return changes.count > 0; },
                                                  10000));
}

TEST_P (ControlsOnWindow, plainDragIsOneHostGestureAndTakesNoSnapshot)
{
    auto& knob = addKnob ("decay");
    auto& p = parameter ("decay");
    const auto valueBefore = p.getValue();
    const auto historyBefore = processor.getHistorySize();
    GestureCounter gestures (p);

    const auto from = centreOf (knob.getSlider());
    // 20 pixels up raises the value; many value changes fall inside one begin/end pair.
    mouse.dragFromTo (from, from - juce::Point<float> (0.0f, 20.0f)); // ends over the knob

    EXPECT_GT (p.getValue(), valueBefore);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_GT (gestures.valueChanges, 1);
    EXPECT_EQ (depth ("decay"), 0.0f);
    EXPECT_EQ (processor.getHistorySize(), historyBefore);
    // Released over the knob: the caption line shows the new value.
    EXPECT_EQ (knob.getLabel().getText(), p.getText (p.getValue(), 0));
}

TEST_P (ControlsOnWindow, doubleClickReturnsTheDefaultAsOneGesture)
{
    auto& knob = addKnob ("predelay");
    auto& p = parameter ("predelay");
    const auto defaultValue = p.getDefaultValue();
    // Moves the value off its default so the double click has something to restore.
    p.setValueNotifyingHost (0.9f);
    GestureCounter gestures (p);

    mouse.doubleClick (centreOf (knob.getSlider()));

    EXPECT_FLOAT_EQ (p.getValue(), defaultValue);
    // The first click of the pair is a press without movement; only the double click sets.
    EXPECT_EQ (gestures.begins, gestures.ends);
    // One value change in total: the reset to the default.
    EXPECT_EQ (gestures.valueChanges, 1);
}

TEST_P (ControlsOnWindow, switchClickTogglesAsOneGestureEachTime)
{
    auto& button = add (std::make_unique<ambient::ParamButton> (processor, "freeze", ""), { 100, 10, 94, 30 });
    auto& p = parameter ("freeze");
    GestureCounter gestures (p);

    mouse.click (centreOf (button));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (p.getValue(), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    mouse.click (centreOf (button));
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (p.getValue(), 0.0f);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

TEST_P (ControlsOnWindow, choiceSelectionIsOneGesture)
{
    auto& choice = add (std::make_unique<ambient::ParamChoice> (processor, "type", ""), { 100, 50, 94, 54 });
    auto& p = parameter ("type");
    GestureCounter gestures (p);

    // What the box's menu does when an item is picked: select it with an asynchronous change.
    choice.getComboBox().setSelectedItemIndex (3);
    EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                  { return gestures.ends > 0; },
                                                  10000));

    // Index 3 of the choice, read back in the parameter's own units.
    EXPECT_EQ (p.convertFrom0to1 (p.getValue()), 3.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}
