/*
 * Tests how the help bar chooses and shows a description of the control under the pointer.
 * describeForHelp is checked against a fixed component tree as it walks up from the pointed-at
 * component toward the editor. On the way it takes help from properties, display-cased names,
 * keyword rows or tooltips, and a value from a slider's formatted text or a combo box's selected
 * item. Other tests check keyword matching for row order. HelpBar itself must repaint only when
 * show receives a different description, follow a real pointer through its polls, and draw its
 * colours and idle text as expected in rendered pixels.
 */
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/HelpBar.h"
#include "ui/HelpKeywords.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
    using vt::HelpDescription;

    // Returns the help text of the table row whose keyword equals the argument exactly, so
    // expectations follow the table rather than copying its wording.
    juce::String keywordText (const char* keyword)
    {
        for (const auto& row : vt::helpKeywords)
            if (juce::String (row.keyword) == keyword)
                return row.text;

        // A missing row is a non-fatal failure, and the empty string returned lets the remaining
        // checks still run and report.
        ADD_FAILURE() << "no keyword row " << keyword;
        return {};
    }

    // A small editor: a knob component carrying help properties around its slider and caption, a
    // panel with help around a plain child, and controls that carry no help of their own.
    struct HelpTree
    {
        HelpTree()
        {
            editor.setBounds (0, 0, 600, 300);
            editor.addAndMakeVisible (knob);
            knob.addAndMakeVisible (slider);
            knob.addAndMakeVisible (caption);
            // Help is set on the knob, not on the slider or the caption, so both children can only
            // find it by walking up one level.
            vt::setHelp (knob, "Decay", "How long the tail rings");
            slider.setRange (0.0, 10.0, 0.1);
            // The suffix makes the slider's text read "2.5 s", which the first case expects as its
            // value, unit included.
            slider.setTextValueSuffix (" s");
            slider.setValue (2.5, juce::dontSendNotification);

            editor.addAndMakeVisible (panel);
            panel.addAndMakeVisible (panelChild);
            vt::setHelp (panel, "Space", "The room the sound is in");

            for (auto* c : std::initializer_list<juce::Component*>{ &randomButton, &syncButton, &choice, &looseSlider, &tooltipOnly })
                editor.addAndMakeVisible (c);

            // Set to an empty string rather than left unset, so the sync case covers a help name
            // that is present but empty.
            syncButton.getProperties().set ("vtHelpName", juce::String());
            choice.addItem ("Hall", 1);
            choice.setSelectedId (1, juce::dontSendNotification);
            // An upper-case name, so the mix case checks that the described name is display-cased
            // to "Mix" and still matches the lower-case "mix" row.
            looseSlider.setName ("MIX");
            looseSlider.setRange (0.0, 100.0, 1.0);
            looseSlider.setValue (40.0, juce::dontSendNotification);
            tooltipOnly.setTooltip ("Quiet corner");
        }

        // outsider is never added to the editor, so describing it finds no path up to the editor.
        juce::Component editor, knob, panel, panelChild, outsider;
        juce::Slider slider;
        juce::Label caption{ {}, "DECAY" };
        juce::TextButton randomButton{ "RANDOM" }, syncButton{ "SYNC" };
        juce::ComboBox choice;
        juce::Slider looseSlider;
        juce::Label tooltipOnly;
    };

    void expectDescription (const HelpDescription& seen, const HelpDescription& expected, const char* what)
    {
        EXPECT_EQ (seen.name, expected.name) << what;
        EXPECT_EQ (seen.text, expected.text) << what;
        EXPECT_EQ (seen.value, expected.value) << what;
    }

    TEST (HelpBarDescription, WalksFromThePointerToTheEditor)
    {
        HelpTree t;
        struct Case
        {
            juce::Component* underPointer;
            HelpDescription expected;
            const char* what;
        };
        // Each row pairs the component under the pointer with the name, text and value expected
        // back; rows with an empty description expect nothing to be shown.
        const Case cases[]{
            { &t.slider, { "Decay", "How long the tail rings", "2.5 s" }, "slider inside a knob with help: its value, the knob's help" },
            { &t.caption, { "Decay", "How long the tail rings", {} }, "caption inside the knob: the walk ends before any slider" },
            { &t.panelChild, { "Space", "The room the sound is in", {} }, "plain child: help from an ancestor" },
            { &t.randomButton, { "Random", keywordText ("random"), {} }, "button without help: display-cased text, keyword help" },
            { &t.syncButton, { "Sync", keywordText ("sync"), {} }, "empty help name ends the first walk; the button still names itself" },
            { &t.choice, { "Choice", {}, "Hall" }, "unnamed combo box: no keyword occurs in 'choice'" },
            { &t.looseSlider, { "Mix", keywordText ("mix"), "40" }, "named slider without help" },
            { &t.tooltipOnly, { "Quiet corner", {}, {} }, "tooltip without a name becomes the name" },
            { &t.editor, {}, "the editor itself is never examined" },
            { &t.outsider, {}, "a component outside the editor" },
            { nullptr, {}, "nothing under the pointer" },
        };

        for (const auto& c : cases)
            expectDescription (vt::describeForHelp (c.underPointer, &t.editor), c.expected, c.what);

        // Without an editor the walk has nowhere to end, so even the slider that gives a full
        // description above gives an empty one here.
        expectDescription (vt::describeForHelp (&t.slider, nullptr), {}, "no editor");
    }

    TEST (HelpBarDescription, DraggedKnobKeepsDescribingItsChangingValue)
    {
        HelpTree t;
        // No notification is sent, so the new value can only be seen because describeForHelp reads
        // the slider's text each time it is called.
        t.slider.setValue (7.3, juce::dontSendNotification);
        EXPECT_EQ (vt::describeForHelp (&t.slider, &t.editor).value, "7.3 s");
    }

    TEST (HelpBarDescription, NamedControlsWithoutTextTakeTheFirstMatchingKeywordRow)
    {
        struct Case
        {
            const char* name;
            const char* expectedText;
        };
        // Names vary in case and punctuation, and each must map to one row's text; the last name
        // matches no row and must give an empty text.
        const Case cases[]{
            { "Low Cut", "Removes low frequencies" },
            { "HIGH CUT", "Removes high frequencies" },
            { "Pre-Delay", "Time before the reverb starts" },
            { "Feedback Time", "How much of the output is fed back: more repeats" }, // "feedback" comes before "time"
            { "Sensitivity", "Detection sensitivity" },
            { "LP / HP", "Filter: low-pass to the left, high-pass to the right" },
            { "Dry / Wet", "Balance between the dry and processed signal" },
            { "Master", "Output level" },
            { "Volume", "Level" },
            { "Width", "Stereo width" },
            { "Freeze", "Hold the current sound" },
            { "Blend", "" },
        };

        for (const auto& c : cases)
        {
            juce::Component editor;
            juce::TextButton control (c.name);
            editor.addAndMakeVisible (control);
            // Each control sits alone in a fresh editor, so only its name decides the text;
            // expectations pass through fromUtf8 so that non-ASCII characters compare as single
            // code points.
            EXPECT_EQ (vt::describeForHelp (&control, &editor).text, vt::fromUtf8 (c.expectedText)) << c.name;
        }
    }

    TEST (HelpBarDescription, ThresholdIsDescribedByTheHoldRowWhichComesFirst)
    {
        // "Threshold" contains "hold", so the earlier hold row wins over the threshold row; the
        // second check proves that the two rows really differ.
        EXPECT_EQ (vt::findKeywordHelp ("Threshold"), keywordText ("hold"));
        EXPECT_NE (keywordText ("hold"), keywordText ("threshold"));
    }

    TEST (HelpBarDescription, KeywordTableIsLowerCaseWithAHelpTextPerRow)
    {
        for (const auto& row : vt::helpKeywords)
        {
            const juce::String keyword (row.keyword);
            EXPECT_EQ (keyword, keyword.toLowerCase());
            EXPECT_TRUE (keyword.isNotEmpty());
            EXPECT_TRUE (juce::String (row.text).isNotEmpty()) << row.keyword;
        }

        // Pinning the first and last keywords makes any reordering of the table show up here, and
        // first-match results depend on that order.
        EXPECT_STREQ (vt::helpKeywords.front().keyword, "pre-delay");
        EXPECT_STREQ (vt::helpKeywords.back().keyword, "amount");
    }

    // A bar that counts its paints.
    struct CountingHelpBar : vt::HelpBar
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            HelpBar::paint (g);
        }

        int paints = 0;
    };

    TEST (HelpBar, ShowRepaintsOnlyWhenTheDescriptionChanges)
    {
        vt::HelpBar bar;
        // A fresh bar already holds the empty description, so showing it again changes nothing and
        // returns false.
        EXPECT_FALSE (bar.show ({}));
        EXPECT_TRUE (bar.show ({ "Decay", "How long", "2.5 s" }));
        EXPECT_FALSE (bar.show ({ "Decay", "How long", "2.5 s" }));
        // A change in the value alone counts as a different description.
        EXPECT_TRUE (bar.show ({ "Decay", "How long", "2.6 s" }));
        EXPECT_TRUE (bar.show ({}));
    }

    TEST (HelpBar, PollsThePointerAndRepaintsOnlyOnChange)
    {
        AURELLE_REQUIRE_DESKTOP_REPAINTS();

        juce::Component editor;
        CountingHelpBar bar;
        // first and twin share a name, so the pointer can move between them without the
        // description changing.
        juce::TextButton first ("Size"), twin ("Size"), other ("Width");
        editor.setBounds (40, 40, 400, 200);
        // In editor space the buttons sit at x 10, 110 and 210, each 80 wide with 20-unit gaps,
        // above the bar that fills the editor's bottom 26 units.
        int x = 10;
        for (auto* button : { &first, &twin, &other })
        {
            editor.addAndMakeVisible (button);
            button->setBounds (x, 20, 80, 40);
            x += 100;
        }
        editor.addAndMakeVisible (bar);
        bar.setBounds (0, 174, 400, 26);

        // Window exposures (other tests' windows going away) then draw the cached picture, so
        // paint runs only when the bar itself asks for a repaint.
        bar.setBufferedToImage (true);

        const vt::test::ScopedDesktopWindow window (editor);
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();

        // The pointer moves as the window system reports it: a mouse move handed to the window's
        // peer, which is what the mouse source follows.
        const auto pointAt = [&] (juce::Component& c)
        {
            // The count is reset so that each move starts from zero.
            bar.paints = 0;
            editor.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                c.getBounds().getCentre().toFloat(), {},
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            // Reports whether the move really landed on c; callers assert it, so a pointer that
            // missed cannot pass as a bar that stayed still.
            return mouse.getComponentUnderMouse() == &c;
        };
        const auto paintsAfterPolls = [&]
        {
            aurelle_test::pumpMessagesFor (300); // six polls
            return bar.paints;
        };

        // Whether the bar looks as one told to show that description does: what a person reads
        // once a poll has found the control under the pointer.
        const auto looksLike = [&] (const vt::HelpDescription& description)
        {
            // A separate bar told the same description supplies the reference pixels, so the check
            // needs no knowledge of fonts or layout.
            vt::HelpBar told;
            told.setBounds (bar.getLocalBounds());
            told.show (description);
            const auto expected = told.createComponentSnapshot (told.getLocalBounds());
            // Not one of the bar's own paints, which the checks below count.
            const auto paints = bar.paints;
            const auto shown = bar.createComponentSnapshot (bar.getLocalBounds());
            bar.paints = paints;
            // Every pixel must match exactly, and a single difference means the bar shows
            // something else.
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    if (expected.getPixelAt (x, y) != shown.getPixelAt (x, y))
                        return false;
            return true;
        };

        ASSERT_TRUE (pointAt (first));
        // Polling happens asynchronously, so the test waits up to ten seconds for the first poll
        // to reach the pixels.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return looksLike ({ "Size", keywordText ("size"), {} }); },
                                                      10000))
            << "the bar never showed the button under the pointer";
        // The repaints of the window's first appearance and of that change are not a still
        // pointer's: they have all landed once a tenth of a second passes without one.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      {
                                                          const auto before = bar.paints;
                                                          aurelle_test::pumpMessagesFor (100);
                                                          return bar.paints == before; },
                                                      10000))
            << "the bar keeps repainting";
        // show returning false confirms that the bar's stored description, not just its pixels,
        // already equals the expected one.
        EXPECT_FALSE (bar.show ({ "Size", keywordText ("size"), {} })) << "the bar shows the button under the pointer";
        // Zeroed after the show call, so only the polls that follow are counted.
        bar.paints = 0;
        EXPECT_EQ (paintsAfterPolls(), 0) << "a still pointer";

        ASSERT_TRUE (pointAt (twin));
        // A different component with an equal description must not repaint, so the bar compares
        // descriptions rather than components.
        EXPECT_EQ (paintsAfterPolls(), 0) << "same name, value and text";

        ASSERT_TRUE (pointAt (other));
        // The test waits for both a paint and the new picture, because the poll that notices the
        // move may come at any time within the wait.
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return bar.paints > 0 && looksLike ({ "Width", keywordText ("width"), {} }); },
                                                      10000))
            << "another name, and the bar did not show it";
        EXPECT_FALSE (bar.show ({ "Width", keywordText ("width"), {} }));
    }

    // Pixels of the area within a small tolerance of the colour: fully covered text pixels.
    int countNear (const vt::test::PixelProbe& probe, juce::Rectangle<int> area, juce::Colour colour)
    {
        return area.getWidth() * area.getHeight() - probe.countDifferent (area, colour, 8);
    }

    TEST (HelpBar, NameIsCopperValueBrightAndTheRestSubtle)
    {
        vt::HelpBar bar;
        bar.setBounds (0, 0, 600, 26);
        bar.show ({ "Decay", "How long the tail rings", "2.5 s" });
        const auto image = vt::test::renderComponent (bar, 2.0f);
        const vt::test::PixelProbe probe (image);
        const vt::test::ScopedFailureDump dump (image);

        // At scale 1 the text starts at 14 + 14 + 10 = 38; name, value and help follow with gaps
        // of 10 and 12. The areas are in the image's pixels, twice the bar's.
        const auto font = vt::makeFont (vt::getUiMediumTypeface(), 12.5f, juce::Font::bold);
        const auto nameEnd = 38.0f + vt::getStringWidth (font, "Decay") + 2.0f;
        const auto valueStart = nameEnd + 10.0f;
        const auto valueEnd = valueStart + vt::getStringWidth (font, "2.5 s") + 2.0f;
        // Converts a span in bar units to an image rectangle of the full 52-pixel height; a name
        // ending at 80 gives strip (38, 80), which is x 76 and width 84.
        const auto strip = [] (float from, float to)
        { return juce::Rectangle<int> (juce::roundToInt (2 * from), 0, juce::roundToInt (2 * (to - from)), 52); };

        // Each strip must show its own colour on more than ten pixels and the other part's colour
        // on none, so swapped colours fail both checks.
        EXPECT_GT (countNear (probe, strip (38.0f, nameEnd), vt::theme::accentLight), 10);
        EXPECT_EQ (countNear (probe, strip (38.0f, nameEnd), vt::theme::textStrong), 0);
        EXPECT_GT (countNear (probe, strip (valueStart, valueEnd), vt::theme::textStrong), 10);
        EXPECT_EQ (countNear (probe, strip (valueStart, valueEnd), vt::theme::accentLight), 0);
        // The help text is sought from 12 units after the value up to 560, short of the bar's
        // 600-unit right edge.
        EXPECT_GT (countNear (probe, strip (valueEnd + 12.0f, 560.0f), vt::theme::textSubtle), 10);
        EXPECT_EQ (countNear (probe, strip (valueEnd + 12.0f, 560.0f), vt::theme::accentLight), 0);
    }

    TEST (HelpBar, IdleShowsTheIdleTextAndIgnoresTheMouse)
    {
        vt::HelpBar bar;
        bar.setBounds (0, 0, 600, 26);
        bar.idleText = "minimal space reverb";
        const auto image = vt::test::renderComponent (bar, 2.0f);
        const vt::test::PixelProbe probe (image);
        const vt::test::ScopedFailureDump dump (image);

        // Image x 76 is bar x 38 at scale 2, where text begins as in the colour test; the idle
        // text must be drawn in the subtle colour.
        EXPECT_GT (countNear (probe, { 76, 0, 400, 52 }, vt::theme::textSubtle), 10);
        // An accent pixel anywhere across the next 1000 image pixels would mean the idle text took
        // the name's colour.
        EXPECT_EQ (countNear (probe, { 76, 0, 1000, 52 }, vt::theme::accentLight), 0);
        // Both flags start true, so false afterwards proves that the call wrote them.
        bool clicksOnBar = true, clicksOnChildren = true;
        bar.getInterceptsMouseClicks (clicksOnBar, clicksOnChildren);
        EXPECT_FALSE (clicksOnBar);
        EXPECT_FALSE (clicksOnChildren);
    }
} // namespace
