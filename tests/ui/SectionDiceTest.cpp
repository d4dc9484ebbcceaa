/*
 * Tests SectionDice, which turns a solved layout's sections into dice buttons on an editor and
 * collects the parameter ids of the views tagged into each section. DiceFixture builds a tree of
 * tagged views and a hand-made Result, and attach() wires in an id test, a callback that records
 * each randomise request, and optional extra actions and help text. The tests check the buttons
 * that attach() makes, what collect() returns for each section, and how clicks reach the
 * callbacks. Clicks are checked only after pumping messages, waiting until the callback has run or
 * a fixed time has passed.
 */
#include "tests/support/MessagePump.h"
#include "ui/ComponentProperties.h"
#include "ui/JuceCompat.h"
#include "ui/SectionDice.h"
#include "ui/layout/Solver.h"
#include "ui/layout/TagView.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace
{
    using vt::SectionDice;
    using vt::layout::Result;

    // SectionDice can be neither copied nor moved, so the fixture keeps one as a member and
    // attaches it again in place instead of replacing it.
    static_assert (!std::is_copy_constructible_v<SectionDice> && !std::is_copy_assignable_v<SectionDice>);
    static_assert (!std::is_move_constructible_v<SectionDice> && !std::is_move_assignable_v<SectionDice>);

    const juce::String helpText = "Randomize only this section, by the Random amount; undo restores it";

    // Names the dice cell after the section, e.g. "decay" gives "decay$dice". With dice false the
    // cell is left empty, which the meter section uses so that it gets no button.
    Result::Section makeSectionRecord (const juce::String& id, const juce::String& title, juce::StringArray cells, bool dice = true)
    {
        Result::Section section;
        section.id = id;
        section.title = title;
        section.cellNames = std::move (cells);
        section.diceCell = dice ? id + "$dice" : juce::String();
        return section;
    }

    // An editor holding tagged views, and a hand-made result naming their cells by section.
    struct DiceFixture
    {
        DiceFixture()
        {
            result.sections = {
                makeSectionRecord ("decay-section", "Decay", { "decay", "predelay", "pair" }),
                makeSectionRecord ("tone-section", "Tone", { "lowcut", "highcut" }),
                makeSectionRecord ("output-section", "Output", { "mix", "output" }),
                makeSectionRecord ("meter-section", "Meter", { "meter" }, false),
            };

            // The order here sets collect()'s walk order, so "predelay" comes before "decay" even
            // though the decay section lists "decay" first.
            for (const auto* id : { "predelay", "decay", "lowcut", "highcut", "mix", "output", "meter" })
                addView (editor, id, id);

            // A panel inside the editor holds a view showing two parameters, tagged by hand as a
            // multi-parameter view is: its single id first, then the list, which repeats "decay".
            editor.addAndMakeVisible (panel);
            // The "size" view sits in the cell "pair" of the decay section, so all of its ids
            // count for that section.
            auto& pair = addView (panel, "size", "pair");
            pair.getProperties().set ("vtParameterIDs", juce::Array<juce::var>{ "decay", "diffusion" });

            // Matched through its first id, which is a cell of the tone section; and a view whose cell
            // lies in the tone section although it shows a decay parameter.
            auto& untagged = addView (editor, "highcut", {});
            untagged.getProperties().remove ("vtLayoutCell");
            // Its cell "lowcut" puts this view in the tone section, so "predelay" is collected
            // there as well.
            addView (editor, "predelay", "lowcut");
        }

        // Owns each view through a unique_ptr, so the returned reference stays valid as the vector
        // grows. The view is shown in the given parent and tagged with its id and cell.
        juce::Component& addView (juce::Component& parent, const juce::String& id, const juce::String& cell)
        {
            views.push_back (std::make_unique<juce::Component>());
            auto& view = *views.back();
            parent.addAndMakeVisible (view);
            vt::layout::tagView (view, id, cell);
            return view;
        }

        // Returns the first view tagged with this cell. For "lowcut" that is the view whose own id
        // is "lowcut", since it was added before the "predelay" view placed in that cell.
        juce::Component* findView (const juce::String& cell)
        {
            for (auto& view : views)
                if (view->getProperties()["vtLayoutCell"].toString() == cell)
                    return view.get();
            return nullptr;
        }

        // The id test rejects "mix" and "output", so the output section has nothing to randomise.
        // Each randomise request is stored in calls as a section id with its ids.
        void attach (SectionDice::ExtraActions extras = {})
        {
            dice.attach (
                editor, result, [] (const juce::String& id)
                { return id != "mix" && id != "output"; },
                [this] (const juce::String& section, const juce::StringArray& ids)
                { calls.push_back ({ section, ids }); },
                std::move (extras), helpText);
        }

        struct Call
        {
            juce::String section;
            juce::StringArray ids;
        };

        juce::Component editor, panel;
        std::vector<std::unique_ptr<juce::Component>> views; // outlive the dice: declared before it
        Result result;
        std::vector<Call> calls;
        // Declared last, so it is destroyed before the views and components it was attached to.
        SectionDice dice;
    };

    // Lists the dice cell of each entry, in the order the entries were made.
    juce::StringArray cellsOf (const SectionDice& dice)
    {
        juce::StringArray cells;
        for (const auto& entry : dice.entries)
            cells.add (entry.cell);
        return cells;
    }

    TEST (SectionDice, CollectKeepsWalkOrderDropsRepeatsAndHonoursTheCells)
    {
        DiceFixture f;
        f.attach();

        // Depth first in child order: predelay, decay, then the panel's view (size, decay again,
        // diffusion); "highcut" matched through its id and the view in cell "lowcut" belong to tone.
        EXPECT_EQ (f.dice.collect ("decay-section", false), juce::StringArray ({ "predelay", "decay", "size", "diffusion" }));
        // The repeated "highcut" view is dropped, and the view in cell "lowcut" adds "predelay" to
        // the tone section.
        EXPECT_EQ (f.dice.collect ("tone-section", false), juce::StringArray ({ "lowcut", "highcut", "predelay" }));
        EXPECT_TRUE (f.dice.collect ("output-section", false).isEmpty()) << "the test rejects both";
        EXPECT_TRUE (f.dice.collect ("Decay-Section", false).isEmpty()) << "ids compare exactly";
        EXPECT_TRUE (f.dice.collect ("nowhere", false).isEmpty());

        // With true, collect() skips hidden views. Hiding the panel removes "size" and
        // "diffusion", and hiding the "decay" view leaves only "predelay". With false all four ids
        // come back.
        f.panel.setVisible (false);
        f.findView ("decay")->setVisible (false);
        EXPECT_EQ (f.dice.collect ("decay-section", true), juce::StringArray ({ "predelay" }));
        EXPECT_EQ (f.dice.collect ("decay-section", false).size(), 4);
    }

    // The output section is dropped because its ids fail the test, and the meter section because
    // it has no dice cell, which leaves two buttons.
    TEST (SectionDice, OneButtonPerSectionWithDiceAndSomethingToRandomise)
    {
        DiceFixture f;
        f.attach();

        ASSERT_EQ (cellsOf (f.dice), juce::StringArray ({ "decay-section$dice", "tone-section$dice" }));

        for (const auto& entry : f.dice.entries)
        {
            // Each button carries its dice cell as its name, the dice icon, the editor as parent,
            // and the shared help text.
            EXPECT_EQ (entry.button->getName(), entry.cell);
            EXPECT_EQ (entry.button->getIcon(), vt::IconButton::dice);
            EXPECT_EQ (entry.button->getParentComponent(), &f.editor);
            EXPECT_TRUE (entry.button->isVisible());
            EXPECT_EQ (entry.button->getProperties()["vtHelpText"].toString(), helpText);
        }

        // The help name is "Random " followed by the section title.
        EXPECT_EQ (f.dice.entries[0].button->getProperties()["vtHelpName"].toString(), "Random Decay");
        // The buttons are added after the views, so the last one is the editor's top child.
        EXPECT_EQ (f.editor.getChildComponent (f.editor.getNumChildComponents() - 1), f.dice.entries[1].button.get());
    }

    TEST (SectionDice, ClickRandomisesTheSectionsVisibleParameters)
    {
        DiceFixture f;
        f.attach();
        // Hiding the "decay" view moves "decay" after "size" in the result, because it is now
        // first met in the panel view's id list.
        f.findView ("decay")->setVisible (false);

        f.dice.entries[0].button->triggerClick();
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return !f.calls.empty(); },
                                                      10000));
        ASSERT_EQ (f.calls.size(), 1u);
        EXPECT_EQ (f.calls[0].section, "decay-section");
        EXPECT_EQ (f.calls[0].ids, juce::StringArray ({ "predelay", "size", "decay", "diffusion" }));

        // Everything hidden, even before attaching: the buttons are made all the same (attach
        // collects hidden views too), and their clicks do nothing.
        for (auto& view : f.views)
            view->setVisible (false);
        // Attaching again with every view hidden still makes both buttons. A click then finds no
        // visible id and makes no call, so the count stays at one.
        f.attach();
        ASSERT_EQ (f.dice.entries.size(), 2u);

        for (auto& entry : f.dice.entries)
            entry.button->triggerClick();
        aurelle_test::pumpMessagesFor (50);
        EXPECT_EQ (f.calls.size(), 1u);
    }

    // An extra action keyed by a section id gives that section a button even though its ids fail
    // the test. The help name still comes from the title, but the help text and the click come
    // from the action.
    TEST (SectionDice, ExtraActionsReplaceTheStandardHelpAndClick)
    {
        DiceFixture f;
        int outputClicks = 0;
        f.attach ({ { "output-section", { "Shuffle the output", [&outputClicks]
                                          { ++outputClicks; } } } });

        ASSERT_EQ (cellsOf (f.dice), juce::StringArray ({ "decay-section$dice", "tone-section$dice", "output-section$dice" }));
        auto& button = *f.dice.entries[2].button;
        EXPECT_EQ (button.getProperties()["vtHelpName"].toString(), "Random Output");
        EXPECT_EQ (button.getProperties()["vtHelpText"].toString(), "Shuffle the output");

        button.triggerClick();
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return outputClicks == 1; },
                                                      10000));
        // The click ran only the extra action and never reached the randomise callback.
        EXPECT_TRUE (f.calls.empty());
    }

    // Called with empty callbacks, attach() still makes the buttons, and clicking one must simply
    // do nothing.
    TEST (SectionDice, EmptyCallbacksStillMakeButtonsThatDoNothingAndReattachReplacesThem)
    {
        DiceFixture f;
        f.dice.attach (f.editor, f.result, {}, {}, {}, helpText);

        // An empty test accepts every id, so the output section gets a dice too.
        ASSERT_EQ (f.dice.entries.size(), 3u);
        f.dice.entries[0].button->triggerClick();
        aurelle_test::pumpMessagesFor (50);

        // Attaching with the fixture's test makes two buttons instead of three. The editor ends up
        // one child short, so all three old buttons were removed before the new ones were added.
        const auto childrenBefore = f.editor.getNumChildComponents();
        f.attach();
        EXPECT_EQ (f.dice.entries.size(), 2u);
        EXPECT_EQ (f.editor.getNumChildComponents(), childrenBefore - 1) << "the old buttons left the editor";
    }

    // Each record gets its own button, even when two records share a section id. collect() uses
    // the last record's cells, which here are "mix" and "meter", both accepted by the empty test.
    TEST (SectionDice, RepeatedSectionIdsGetAButtonPerRecordAndCollectFromTheLast)
    {
        DiceFixture f;
        f.result.sections.push_back (makeSectionRecord ("decay-section", "Decay Two", { "mix", "meter" }));
        f.dice.attach (f.editor, f.result, {}, {}, {}, helpText);

        EXPECT_EQ (cellsOf (f.dice), juce::StringArray ({ "decay-section$dice", "tone-section$dice", "output-section$dice", "decay-section$dice" }));
        EXPECT_EQ (f.dice.collect ("decay-section", false), juce::StringArray ({ "mix", "meter" }));
        EXPECT_EQ (f.dice.entries[3].button->getProperties()["vtHelpName"].toString(), "Random Decay Two");
    }

    // Solves a real two-section layout, tags one view per solved cell, and checks that place()
    // puts each dice button exactly on its dice cell at scale 1 and at scale 1.5.
    TEST (SectionDice, ButtonsLandOnTheirDiceCellsThroughTheLayout)
    {
        using namespace vt::layout;
        Description description;
        Node band;
        band.kind = 1;
        band.children = { makeSection ("decay-section", "Decay", { Row{ 2, { Item{ "decay" }, Item{ "predelay" } }, 2 } }),
                          makeSection ("tone-section", "Tone", { Row{ 2, { Item{ "lowcut" }, Item{ "highcut" } }, 2 } }) };
        description.roots = { band };
        const auto solved = solve (std::move (description));

        juce::Component editor;
        editor.setSize (solved.width, solved.height);
        std::vector<std::unique_ptr<juce::Component>> views;
        for (const auto& section : solved.sections)
            for (const auto& cell : section.cellNames)
            {
                views.push_back (std::make_unique<juce::Component>());
                editor.addAndMakeVisible (*views.back());
                tagView (*views.back(), cell, cell);
            }

        SectionDice dice;
        dice.attach (editor, solved, {}, {}, {}, helpText);
        ASSERT_EQ (dice.entries.size(), 2u);

        for (const auto scale : { 1.0f, 1.5f })
            for (const auto& entry : dice.entries)
            {
                const Result::Cell* cell = nullptr;
                // Takes the first solved cell with the entry's name.
                for (const auto& c : solved.cells)
                    if (c.name == entry.cell && cell == nullptr)
                        cell = &c;
                ASSERT_NE (cell, nullptr);

                solved.place (*entry.button, entry.cell, scale);

                // Each edge scaled and rounded half to even.
                const auto edge = [scale] (float v)
                { return vt::roundHalfToEven ((double) v * scale); };
                const auto left = edge (cell->x), top = edge (cell->y);
                // Width and height are taken from the rounded far edges minus the rounded near
                // edges. At scale 1.5, for example, an edge at 3 lands on 4.5, which rounds to 4.
                EXPECT_EQ (entry.button->getBounds(), juce::Rectangle<int> (left, top, edge (cell->x + cell->width) - left, edge (cell->y + cell->height) - top))
                    << entry.cell << " at " << scale;
                EXPECT_GT (entry.button->getWidth(), 0);
            }
    }
} // namespace
