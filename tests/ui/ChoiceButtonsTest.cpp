/*
 * Tests the ChoiceButtons row: segment edges and the lit segment at construction, how out-of-range
 * and fractional values are shown, and how the row's width is split. Using ProcessorFixture, it
 * also tests how an attached row reports state, follows automation from another thread and turns a
 * click into one host gesture. litButtons reads toggle states to find the lit segments. HostLog
 * records what a parameter's listeners hear. click delivers a click through the message queue and
 * pumps until onChange reports it.
 */
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorFixture.h"
#include "ui/ChoiceButtons.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    using vt::ChoiceButtons;

    // Collects the indices of toggled-on buttons in ascending order; an empty result means none is
    // lit.
    std::vector<int> litButtons (const ChoiceButtons& row)
    {
        std::vector<int> lit;
        for (int i = 0; i < row.getNumButtons(); ++i)
            if (row.getButton (i).getToggleState())
                lit.push_back (i);
        return lit;
    }

    TEST (ChoiceButtons, SegmentsConnectToTheirNeighboursAndTheFirstIsLit)
    {
        // The second argument is false here; with true, as for the row built at the end of this
        // test, construction lights no segment.
        ChoiceButtons row ({ "Room", "Hall", "Plate" }, false);

        ASSERT_EQ (row.getNumButtons(), 3);
        // The first segment connects only on its right, the middle one on both sides and the last
        // only on its left.
        const int edges[]{ juce::Button::ConnectedOnRight, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                           juce::Button::ConnectedOnLeft };

        for (int i = 0; i < 3; ++i)
        {
            auto& button = row.getButton (i);
            EXPECT_EQ (button.isConnectedOnLeft(), (edges[i] & juce::Button::ConnectedOnLeft) != 0) << i;
            EXPECT_EQ (button.isConnectedOnRight(), (edges[i] & juce::Button::ConnectedOnRight) != 0) << i;
            EXPECT_TRUE (button.isToggleable()) << i;
            // A click does not toggle a button by itself; the lit state comes from the row's
            // selection.
            EXPECT_FALSE (button.getClickingTogglesState()) << i;
            EXPECT_TRUE ((bool) button.getProperties()["vtCompactChoice"]) << i;
            EXPECT_EQ (button.getParentComponent(), &row) << i;
        }

        EXPECT_EQ (row.getButton (1).getButtonText(), "Hall");
        EXPECT_EQ (litButtons (row), std::vector<int>{ 0 });
        EXPECT_EQ ((int) row.getProperties()["vtChoiceValue"], 0);
        // Before attach there is no parameter state; after attach, a value is reported whatever ID
        // is asked for.
        EXPECT_FALSE (row.getParameterState ("type").has_value()); // not attached yet

        ChoiceButtons single ({ "Only" }, false);
        // A single segment connects on neither side.
        EXPECT_FALSE (single.getButton (0).isConnectedOnLeft() || single.getButton (0).isConnectedOnRight());

        ChoiceButtons several ({ "A", "B" }, true);
        EXPECT_TRUE (litButtons (several).empty());
    }

    TEST (ChoiceButtons, SelectingOutsideTheChoicesLightsNoneButIsKept)
    {
        ChoiceButtons row ({ "Room", "Hall", "Plate" }, false);
        // Index 5 is past the three choices.
        row.setSelected (5);
        EXPECT_TRUE (litButtons (row).empty());
        EXPECT_EQ (row.getSelectedIndex(), 5);
        EXPECT_EQ ((int) row.getProperties()["vtChoiceValue"], 5);
    }

    TEST (ChoiceButtons, SegmentsShareTheirEdgesAndFillTheRow)
    {
        struct Case
        {
            int width, count;
            // Each pair is a segment's left and right pixel edge, and neighbours share an edge.
            std::vector<std::pair<int, int>> spans;
        };

        // Edges are i × width / count, rounded half to even. For 100 / 3 this gives 33.3 and 66.7,
        // so the edges are 33 and 67 and the widths are 33, 34 and 33.
        const Case cases[]{
            { 100, 3, { { 0, 33 }, { 33, 67 }, { 67, 100 } } },
            { 7, 2, { { 0, 4 }, { 4, 7 } } }, // 3.5 goes to the even 4
            { 10, 4, { { 0, 2 }, { 2, 5 }, { 5, 8 }, { 8, 10 } } }, // 2.5 -> 2, 7.5 -> 8
        };

        for (const auto& c : cases)
        {
            juce::StringArray names;
            for (int i = 0; i < c.count; ++i)
                names.add (juce::String (i));

            ChoiceButtons row (names, false);
            row.setSize (c.width, 22);

            for (int i = 0; i < c.count; ++i)
            {
                const auto bounds = row.getButton (i).getBounds();
                EXPECT_EQ (bounds, juce::Rectangle<int> (c.spans[(size_t) i].first, 0, c.spans[(size_t) i].second - c.spans[(size_t) i].first, 22))
                    << c.width << " / " << c.count << " #" << i;
            }
        }
    }

    TEST (ChoiceButtons, AFractionalValueSelectsTheNearestChoice)
    {
        // A choice parameter snaps before any listener hears it; a float parameter does not,
        // so it hands the row's value callback the host's raw value.
        juce::AudioParameterFloat raw (juce::ParameterID{ "raw", 1 }, "Raw", 0.0f, 4.0f, 0.0f);
        ChoiceButtons row ({ "A", "B", "C", "D", "E" }, false);
        row.attach (raw, "rawCell");

        // Values between choices go to the nearest index, with halves going to the even one: 1.6 →
        // 2, 1.4 → 1, 3.5 → 4 and 2.5 → 2.
        const std::pair<float, int> cases[]{ { 1.6f, 2 }, { 1.4f, 1 }, { 3.5f, 4 }, { 2.5f, 2 }, { 0.0f, 0 } };
        for (const auto& [value, index] : cases)
        {
            // The value is normalised over 0 to 4, so 1.6 becomes 0.4. The checks that follow
            // expect the row to have updated at once, since this runs on the message thread.
            raw.setValueNotifyingHost (raw.convertTo0to1 (value));
            EXPECT_EQ (row.getSelectedIndex(), index) << value;
            EXPECT_EQ (litButtons (row), std::vector<int>{ index }) << value;
        }
    }

    //==============================================================================
    // What the host hears of a parameter: gestures and values, in order.
    struct HostLog : juce::AudioProcessorParameter::Listener
    {
        // Registers on construction and unregisters in the destructor, so a log must not outlive
        // its parameter.
        explicit HostLog (juce::AudioProcessorParameter& p) :
            parameter (p) { parameter.addListener (this); }
        ~HostLog() override { parameter.removeListener (this); }

        // Values are formatted to 3 decimals, the same way the expectations format them, so the
        // strings compare exactly.
        void parameterValueChanged (int, float value) override { events.push_back ("value " + juce::String (value, 3)); }
        void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

        juce::AudioProcessorParameter& parameter;
        std::vector<juce::String> events;
    };

    class ChoiceButtonsOnAProcessor : public aurelle_test::ProcessorFixture
    {
    protected:
        // Builds a row from the "type" parameter's own choices but does not attach it; each test
        // attaches when it needs to. The assertion ends the test if "type" is not a choice
        // parameter.
        void SetUp() override
        {
            auto& type = parameter ("type");
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&type);
            ASSERT_NE (choice, nullptr);
            row = std::make_unique<ChoiceButtons> (choice->choices, false);
            row->setSize (300, 24);
            // Each onChange call is appended in order as an (index, state) pair.
            row->onChange = [this] (int index, bool state)
            { changes.push_back ({ index, state }); };
        }

        // A click as the mouse makes it, delivered through the message queue: handled once the
        // row has told its owner, the last thing it does with a click.
        void click (int index)
        {
            const auto before = changes.size();
            // triggerClick posts the click instead of handling it at once, hence the wait, with a
            // limit of 20 s.
            row->getButton (index).triggerClick();
            ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                          { return changes.size() > before; },
                                                          20000))
                << "the click on " << index << " never arrived";
        }

        std::unique_ptr<ChoiceButtons> row;
        std::vector<std::pair<int, bool>> changes;
    };

    TEST_F (ChoiceButtonsOnAProcessor, AttachingShowsTheCurrentChoiceAndTagsTheRow)
    {
        // The value is set before attaching, so the row still shows its construction state.
        set ("type", 3.0f);
        EXPECT_EQ (litButtons (*row), std::vector<int>{ 0 }); // construction lights the first

        row->attach (parameter ("type"), "typeCell");
        EXPECT_EQ (litButtons (*row), std::vector<int>{ 3 });
        // The state reports 3 even for an ID other than "type".
        EXPECT_EQ (row->getParameterState ("anything"), std::optional<int> (3));
        EXPECT_EQ (row->getProperties()["vtParameterID"].toString(), "type");
        EXPECT_EQ (row->getProperties()["vtLayoutCell"].toString(), "typeCell");
        // Neither attaching nor showing a value calls onChange.
        EXPECT_TRUE (changes.empty());
    }

    TEST_F (ChoiceButtonsOnAProcessor, AutomationMovesTheLitSegmentWithoutOnChange)
    {
        row->attach (parameter ("type"), "type");

        // Host automation arrives on another thread; the row follows on the message thread.
        std::thread host ([this]
                          { set ("type", 2.0f); });
        // Joining makes sure the value is set before pumping; the row only catches up while
        // messages are pumped.
        host.join();
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([this]
                                                      { return row->getSelectedIndex() == 2; },
                                                      10000));
        EXPECT_EQ (litButtons (*row), std::vector<int>{ 2 });

        set ("type", 4.0f); // and on the message thread at once
        EXPECT_EQ (litButtons (*row), std::vector<int>{ 4 });
        EXPECT_TRUE (changes.empty());
    }

    TEST_F (ChoiceButtonsOnAProcessor, AClickIsOneCompleteGesture)
    {
        row->attach (parameter ("type"), "type");
        HostLog log (parameter ("type"));

        click (3);

        // The host hears the normalised form of choice 3.
        const auto normalised = parameter ("type").convertTo0to1 (3.0f);
        EXPECT_EQ (log.events, (std::vector<juce::String>{ "begin", "value " + juce::String (normalised, 3), "end" }));
        // Reading the value back and rounding it confirms the parameter now holds choice 3.
        EXPECT_EQ (juce::roundToInt (parameter ("type").convertFrom0to1 (parameter ("type").getValue())), 3);
        EXPECT_EQ (litButtons (*row), std::vector<int>{ 3 });
        EXPECT_EQ (changes, (std::vector<std::pair<int, bool>>{ { 3, true } }));
    }

    TEST_F (ChoiceButtonsOnAProcessor, ClickingTheLitSegmentKeepsItLitAndTellsTheOwner)
    {
        row->attach (parameter ("type"), "type");
        // After attach, the lit index is the parameter's current value, whatever the fixture
        // starts with.
        const auto lit = row->getSelectedIndex();
        HostLog log (parameter ("type"));

        click (lit);

        // JUCE's attachment sends nothing for an unchanged value, so the host sees no gesture.
        EXPECT_TRUE (log.events.empty());
        EXPECT_EQ (litButtons (*row), std::vector<int>{ lit });
        // onChange still fires with true, even though nothing was sent to the host.
        EXPECT_EQ (changes, (std::vector<std::pair<int, bool>>{ { lit, true } }));
    }
}
