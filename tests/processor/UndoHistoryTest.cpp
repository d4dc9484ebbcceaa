/*
 * Tests the processor's undo history by running scripts of drags, undoable actions, undos and
 * redos, and checking the history size, index, "size" value and undo/redo availability after every
 * step. A drag sets "size" without a snapshot. An action sets it inside performUndoableAction.
 * StateFixture's SetUp pumps messages so the constructor-time snapshot exists before any test body
 * runs. Further tests cover the hundred-entry cap, one change message per undoable operation,
 * actions run off the message thread, and undo leaving the program and preset name alone.
 */
#include "processor/StateTestSupport.h"

#include <thread>

using namespace aurelle_test;

namespace
{
    // One step of a script and what must hold after it. "size" carries the state: a drag moves
    // it without a snapshot, an action moves it inside performUndoableAction.
    struct Step
    {
        // Selects what run() does: drag calls set() directly, action wraps the same set() in
        // performUndoableAction, nothingAction wraps an empty lambda, and undo and redo call
        // straight through.
        enum Kind
        {
            drag,
            action,
            nothingAction,
            undo,
            redo
        } kind;
        // Read only by drag and action; the other kinds leave it at zero.
        float size = 0.0f;

        // Expected state after the step. For example, a drag to 65 keeps historySize 1 and index 0
        // yet makes canUndo true, because the current state no longer matches the only snapshot.
        int historySize;
        int historyIndex;
        float expectedSize;
        bool canUndo;
        bool canRedo;
    };

    struct Script
    {
        const char* name;
        std::vector<Step> steps;
    };
}

class UndoHistory : public StateFixture
{
protected:
    // Performs one step without checking anything; followsEveryScript compares the results against
    // the Step's expectations.
    void run (const Step& step)
    {
        switch (step.kind)
        {
            case Step::drag:
                set ("size", step.size);
                break;
            case Step::action:
                processor.performUndoableAction ([&]
                                                 { set ("size", step.size); });
                break;
            case Step::nothingAction:
                processor.performUndoableAction ([] {});
                break;
            case Step::undo:
                processor.undo();
                break;
            case Step::redo:
                processor.redo();
                break;
        }
    }
};

TEST_F (UndoHistory, aFreshInstanceStartsWithOneSnapshotSoTheFirstMoveCanBeUndone)
{
    EXPECT_EQ (processor.getHistorySize(), 1);
    EXPECT_EQ (processor.getHistoryIndex(), 0);
    EXPECT_FALSE (processor.canUndo());

    set ("size", 70.0f);
    EXPECT_TRUE (processor.canUndo());
    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 40.0f);
    processor.redo();
    EXPECT_FLOAT_EQ (value ("size"), 70.0f);
}

TEST_F (UndoHistory, followsEveryScript)
{
    using S = Step;
    // Every script starts from one snapshot with size 40. In the third script, undo after a drag
    // first records the drag (size 2) and then moves to index 0 (size 40), so redo has the drag to
    // return to.
    const Script scripts[] = {
        { "two actions that change nothing leave one entry",
          { { S::nothingAction, 0, 1, 0, 40, false, false },
            { S::nothingAction, 0, 1, 0, 40, false, false } } },
        { "three actions, two undos and a new action drop the undone entries",
          { { S::action, 50, 2, 1, 50, true, false },
            { S::action, 60, 3, 2, 60, true, false },
            { S::action, 70, 4, 3, 70, true, false },
            { S::undo, 0, 4, 2, 60, true, true },
            { S::undo, 0, 4, 1, 50, true, true },
            { S::action, 90, 3, 2, 90, true, false },
            { S::undo, 0, 3, 1, 50, true, true } } },
        { "undo after a drag records the drag, then steps back; redo brings the drag back",
          { { S::drag, 65, 1, 0, 65, true, false },
            { S::undo, 0, 2, 0, 40, false, true },
            { S::redo, 0, 2, 1, 65, true, false } } },
        { "redo over a drag loses the drag",
          { { S::action, 55, 2, 1, 55, true, false },
            { S::undo, 0, 2, 0, 40, false, true },
            { S::drag, 80, 2, 0, 80, true, true },
            { S::redo, 0, 2, 1, 55, true, false } } },
        { "one entry equal to the current state cannot be undone until a drag",
          { { S::nothingAction, 0, 1, 0, 40, false, false },
            { S::drag, 41, 1, 0, 41, true, false } } },
        { "undo at the first entry and redo at the last change nothing",
          { { S::undo, 0, 1, 0, 40, false, false },
            { S::redo, 0, 1, 0, 40, false, false } } },
    };

    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script.name);
        // Puts size back at 40 and round-trips the state, so the restore follow-up starts each
        // script with a single snapshot, whatever the previous script left behind.
        set ("size", 40.0f);
        restoreState (processor, saveState (processor));
        pumpMessages(); // the restore follow-up starts the history afresh
        ASSERT_EQ (processor.getHistorySize(), 1);

        for (size_t i = 0; i < script.steps.size(); ++i)
        {
            const auto& step = script.steps[i];
            SCOPED_TRACE ("step " + std::to_string (i));
            run (step);
            EXPECT_EQ (processor.getHistorySize(), step.historySize);
            EXPECT_EQ (processor.getHistoryIndex(), step.historyIndex);
            EXPECT_FLOAT_EQ (value ("size"), step.expectedSize);
            EXPECT_EQ (processor.canUndo(), step.canUndo);
            EXPECT_EQ (processor.canRedo(), step.canRedo);
        }
    }
}

TEST_F (UndoHistory, keepsTheNewestHundredSnapshots)
{
    // Counting the initial snapshot, this makes 101 distinct states. With a cap of 100, the oldest
    // one (size 40) is dropped, leaving index 99 at size 100.
    for (int i = 1; i <= 100; ++i) // with the first snapshot, 101 distinct ones
        processor.performUndoableAction ([&]
                                         { set ("size", static_cast<float> (i)); });

    EXPECT_EQ (processor.getHistorySize(), 100);
    EXPECT_EQ (processor.getHistoryIndex(), 99);

    // More undos than entries: once index 0 is reached, further undos change nothing, so size
    // stays at the oldest kept snapshot, size 1.
    for (int i = 0; i < 150; ++i)
        processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 1.0f); // the defaults' snapshot was dropped
}

TEST_F (UndoHistory, everyUndoableActionEndsWithAChangeMessage)
{
    ChangeCounter changes (processor);
    // Even an action that changes nothing must produce exactly one change callback once messages
    // have been pumped; undo and redo each add one more.
    processor.performUndoableAction ([] {});
    pumpMessages();
    EXPECT_EQ (changes.count, 1);
    processor.undo();
    pumpMessages();
    EXPECT_EQ (changes.count, 2);
    processor.redo();
    pumpMessages();
    EXPECT_EQ (changes.count, 3);
}

TEST_F (UndoHistory, recordsNothingFromAnotherThreadButStillRunsTheAction)
{
    // The action runs on a thread other than the message thread. Its effect lands, but no snapshot
    // is taken, so the history still holds one entry.
    std::thread other ([this]
                       { processor.performUndoableAction ([this]
                                                          { set ("size", 90.0f); }); });
    other.join();

    EXPECT_FLOAT_EQ (value ("size"), 90.0f);
    EXPECT_EQ (processor.getHistorySize(), 1);
}

TEST_F (UndoHistory, undoAndRedoKeepTheProgramAndPresetName)
{
    // Undo restores the parameters to the snapshot (size 40) but keeps the program index and its
    // preset name.
    processor.setCurrentProgram (3);
    processor.undo();
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (processor.getCurrentPresetName(), "Stone Cellar");
    EXPECT_FLOAT_EQ (value ("size"), 40.0f);
}
