/*
 * Checks the bar of undo, redo, randomise, rate and amount controls against a real reverb
 * processor that the bar is built over. Each fixture test drives a control the way a user would: a
 * click, a selection, or a slider or label edit. It then reads the processor's history, state,
 * rate index or amount. For the buttons it waits on the message loop, because the bar updates them
 * only when its own poll or a posted message runs. One plain test feeds the static amount parser a
 * table of texts, and the last test checks control bounds in the plain and the layout
 * arrangements.
 */
#include "editors/RandomBar.h"
#include "processor/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace aurelle_test;

    class RandomBarTest : public ::testing::Test
    {
    protected:
        // Lets messages queued while the processor and bar were built be handled before each test
        // begins, so they do not arrive between a test's steps.
        void SetUp() override { pumpMessages(); }

        // Only the bar's own poll can notice a plain change; a busy machine may deliver it late,
        // so the deadline is one that only a poll that never comes reaches.
        bool undoEnabledSoon()
        {
            // The predicate reads the undo button each time the loop is pumped, so the call
            // returns true as soon as the bar enables it and false only once the 10000 limit
            // passes.
            return pumpMessagesUntil ([this]
                                      { return bar.getUndoButton().isEnabled(); },
                                      10000);
        }

        canyon_bloom::CanyonBloomProcessor processor;
        // Declared after the processor, so it is built after the processor it is given and
        // destroyed before it.
        ambient::RandomBar bar{ processor };
    };

    TEST_F (RandomBarTest, afterARestoreUndoWaitsForAPlainChangeAndLightsUpWithinOnePoll)
    {
        // Restores the processor from its own saved state: the sound stays the same, and the
        // restore itself must not appear as a step the buttons can undo.
        restoreState (processor, saveState (processor));
        // Gives the bar time to react to the restore before the buttons are checked, so a late
        // enable would still be caught.
        pumpMessages (50);

        EXPECT_FALSE (bar.getUndoButton().isEnabled());
        EXPECT_FALSE (bar.getRedoButton().isEnabled());

        // A plain change, as a knob drag or the host makes it: no snapshot, no change message.
        auto& size = *processor.getValueTreeState().getParameter ("size");
        // The value is normalised to 0..1, so 0.9 is a knob position, not a size in the
        // parameter's own units.
        size.setValueNotifyingHost (0.9f);

        EXPECT_TRUE (undoEnabledSoon());
        // Nothing has been undone yet, so the redo side stays off.
        EXPECT_FALSE (bar.getRedoButton().isEnabled());
    }

    TEST_F (RandomBarTest, undoAndRedoButtonsWalkTheHistory)
    {
        // Each shows the arrow of the way it walks.
        EXPECT_EQ (bar.getUndoButton().getIcon(), vt::IconButton::undo);
        EXPECT_EQ (bar.getRedoButton().getIcon(), vt::IconButton::redo);

        // A click randomises the parameters and records a snapshot; undo turning on is the sign
        // that the snapshot exists.
        bar.getRandomButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this]
                                        { return bar.getUndoButton().isEnabled(); },
                                        10000));
        // Kept for comparison: undo must leave this state and redo must bring back exactly this
        // state.
        const auto randomised = processor.createPresetTree();

        bar.getUndoButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this]
                                        { return bar.getRedoButton().isEnabled(); },
                                        10000));
        EXPECT_FALSE (ambient::BaseProcessor::isSameState (processor.createPresetTree(), randomised));

        // Redoing the only undone step reaches the end of the history, and that is what turns redo
        // off again.
        bar.getRedoButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this]
                                        { return !bar.getRedoButton().isEnabled(); },
                                        10000));
        EXPECT_TRUE (ambient::BaseProcessor::isSameState (processor.createPresetTree(), randomised));
        EXPECT_TRUE (bar.getUndoButton().isEnabled());
    }

    TEST_F (RandomBarTest, choosingARateIsOneUndoStepAndTheSameRateNone)
    {
        auto& box = bar.getRateBox();
        // Ids here are the rate index plus one: id 14 is rate index 13, id 9 is index 8 and id 3
        // is index 2.
        EXPECT_EQ (box.getSelectedId(), 14);
        EXPECT_EQ (box.getItemText (0), "Vary 1/64");
        EXPECT_EQ (box.getNumItems(), 17);

        const auto history = processor.getHistorySize();
        // Picking the id already shown must add no history entry.
        box.setSelectedId (14, juce::sendNotificationSync);
        EXPECT_EQ (processor.getHistorySize(), history);

        box.setSelectedId (9, juce::sendNotificationSync);
        EXPECT_EQ (processor.getVary().getRateIndex(), 8);
        EXPECT_TRUE (processor.canUndo());

        // Undo goes straight to the processor and the box hears of it later, so the test waits on
        // the loop and prints the id the box shows if it never reaches 14.
        processor.undo();
        EXPECT_EQ (processor.getVary().getRateIndex(), 13);
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return box.getSelectedId() == 14; },
                                        10000))
            << "the box shows " << box.getSelectedId();

        // Saved with the state: a fresh processor restores it.
        box.setSelectedId (3, juce::sendNotificationSync);
        canyon_bloom::CanyonBloomProcessor other;
        // Only the saved state carries the rate across: id 3 picked on the first processor must
        // come back as index 2 on the second.
        restoreState (other, saveState (processor));
        EXPECT_EQ (other.getVary().getRateIndex(), 2);
    }

    TEST_F (RandomBarTest, amountSliderSetsTheRandomAmountWithoutASnapshot)
    {
        auto& slider = bar.getAmountSlider();
        // The slider works in percent: 30 on the slider is an amount of 0.3, and the 70 set below
        // becomes 0.7.
        EXPECT_DOUBLE_EQ (slider.getValue(), 30.0);
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "30 %");

        const auto history = processor.getHistorySize();
        slider.setValue (70.0, juce::sendNotificationSync);

        EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.7f);
        // Moving the amount changes no parameter state, so the history size must not grow.
        EXPECT_EQ (processor.getHistorySize(), history);

        // What is typed into its text box is read like the label's text: limited, never wrapped.
        EXPECT_DOUBLE_EQ (slider.getValueFromText ("45 %"), 45.0);
        EXPECT_DOUBLE_EQ (slider.getValueFromText ("+250"), 100.0);
        // Expected 0, not the clamped 100 that "+250" gives: this text has no digit before its
        // dot.
        EXPECT_DOUBLE_EQ (slider.getValueFromText (".111e111111111110"), 0.0);
    }

    // parseAmountText turns text into an amount from 0 to 1 on its own, with no bar or processor.
    // It reads whole percents from leading digits after optional spaces and one plus sign, clamps
    // them to 0..100 and divides by 100.
    TEST (RandomBarAmountText, readsWholePercentsSafely)
    {
        struct Case
        {
            const char* text;
            float amount;
        };
        // "7.9" gives 0.07 because only the whole part counts; anything below zero or not a number
        // gives 0.
        const Case cases[] = {
            { "30 %", 0.3f },
            { "30", 0.3f },
            { "  42", 0.42f },
            { "+5", 0.05f },
            { "150", 1.0f },
            { "-5", 0.0f },
            { "abc", 0.0f },
            { "", 0.0f },
            { "7.9", 0.07f },
            { "99999999999999999999999", 1.0f },
            { "4294967326", 1.0f }, // 2^32 + 30 would wrap to 30 in 32 bits
            { "--5", 0.0f },
            { "+-5", 0.0f },
            { "100", 1.0f },
            { "0", 0.0f },
        };

        // The failure message quotes the text, so the empty case and the space-led case can be
        // told apart in the output.
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (ambient::RandomBar::parseAmountText (c.text), c.amount) << "\"" << c.text << "\"";
    }

    TEST_F (RandomBarTest, amountLabelInTheLayoutArrangementStoresWhatIsTyped)
    {
        // Switches to the layout arrangement, where a label takes the slider's place for the
        // amount.
        bar.useLayout();
        auto& label = bar.getAmountLabel();

        EXPECT_FALSE (bar.getAmountSlider().isVisible());
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.getText(), "30 %");

        // "150" is clamped: the amount becomes 1.0 and the label is rewritten as "100 %", so the
        // screen shows the stored value, not the raw text.
        label.setText ("150", juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.getRandomAmount(), 1.0f);
        EXPECT_EQ (label.getText(), "100 %");

        // Both a plus sign and a percent sign are accepted, and the label comes back in its own
        // "12 %" form.
        label.setText ("+12 %", juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.12f);
        EXPECT_EQ (label.getText(), "12 %");
    }

    TEST_F (RandomBarTest, placesItsControlsInBothArrangements)
    {
        struct Expected
        {
            juce::Component* component;
            juce::Rectangle<int> bounds;
        };

        // Plain arrangement at 400 × 24: undo and redo are squares of the bar's height side by
        // side (0–48), then a 12 gap and random 72 wide (60–132). After an 8 gap the slider takes
        // the rest, 400 − 140 = 260.
        bar.setSize (400, 24);
        const Expected plain[] = {
            { &bar.getUndoButton(), { 0, 0, 24, 24 } },
            { &bar.getRedoButton(), { 24, 0, 24, 24 } },
            { &bar.getRandomButton(), { 60, 0, 72, 24 } },
            { &bar.getAmountSlider(), { 140, 0, 260, 24 } },
        };

        for (const auto& e : plain)
            EXPECT_EQ (e.component->getBounds(), e.bounds) << e.component->getName();

        bar.useLayout();
        // Layout arrangement at 300 × 22: rate box 88, a 4 gap, undo and redo 22 each (92–136), a
        // 3 gap and random 122 (139–261). After another 3 gap the amount label fills the last 36
        // up to 300.
        bar.setSize (300, 22);
        const Expected laidOut[] = {
            { &bar.getRateBox(), { 0, 0, 88, 22 } },
            { &bar.getUndoButton(), { 92, 0, 22, 22 } },
            { &bar.getRedoButton(), { 114, 0, 22, 22 } },
            { &bar.getAmountLabel(), { 264, 0, 36, 22 } },
            { &bar.getRandomButton(), { 139, 0, 122, 22 } },
        };

        for (const auto& e : laidOut)
            EXPECT_EQ (e.component->getBounds(), e.bounds) << e.component->getName();

        // Twice the height: every design proportion doubles.
        bar.setSize (600, 44);
        // From 22 to 44 high every size doubles: the rate box goes from 88 to 176, the label from
        // 36 to 72 at x 528 = 2 × 264, and the label font comes out 24 high.
        EXPECT_EQ (bar.getRateBox().getBounds(), juce::Rectangle<int> (0, 0, 176, 44));
        EXPECT_EQ (bar.getAmountLabel().getBounds(), juce::Rectangle<int> (528, 0, 72, 44));
        EXPECT_FLOAT_EQ (bar.getAmountLabel().getFont().getHeight(), 24.0f);
    }
}
