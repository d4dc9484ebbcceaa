/*
 * Tests the shared editor base through a small derived editor that owns four knobs and can switch
 * to a hand-built layout result. The plain arrangement is checked at 800 × 500 for its header
 * bars, help bar and body. The layout arrangement takes its design size, constrainer, compact look
 * and section dice from the result. Further tests cover header scaling against the word-mark area,
 * zero sizes, audio file drops, painting, a preset click on a real window and optional picture
 * dumps.
 */
#include "editors/EditorBase.h"
#include "processor/StateTestSupport.h"
#include "ui/BrandDrawing.h"
#include "ui/ComponentProperties.h"
#include "ui/JuceCompat.h"
#include "ui/RenderHarness.h"
#include "ui/layout/TagView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    using namespace aurelle_test;

    // A solved layout made by hand: two sections with a dice cell each and two knob cells.
    vt::layout::Result makeResult (int width, int height)
    {
        vt::layout::Result result;
        result.width = width;
        result.height = height;

        const auto w = (float) width;
        // Two equal sections with 12-pixel margins and gap: 12 + half + 12 + half + 12 = width, so
        // at 872 each section is 418 wide.
        const auto half = (w - 36.0f) / 2.0f;
        // Sections run from 48 down to 38 above the bottom, that is 48 to 298 at height 336.
        const auto top = 48.0f, bottom = (float) height - 38.0f;

        result.sections.push_back ({ "space", "Space", { 12.0f, top, half, bottom - top }, 0.0f, { "size", "damping" }, "space$dice" });
        result.sections.push_back ({ "tone", "Tone", { 24.0f + half, top, half, bottom - top }, 0.0f, { "mix", "width" }, "tone$dice" });

        const auto knob = [&] (const char* name, float x)
        { result.cells.push_back ({ name, x, top + 40.0f, 96.0f, 120.0f, 0, 0, -1 }); };
        knob ("size", 40.0f);
        knob ("damping", 40.0f + half / 2.0f);
        knob ("mix", 52.0f + half);
        knob ("width", 52.0f + half + half / 2.0f);
        // Dice cells are 18 × 18, 30 in from the section's right edge and 3 below its top; their
        // names match the dice ids the sections carry.
        result.cells.push_back ({ "space$dice", 12.0f + half - 30.0f, top + 3.0f, 18.0f, 18.0f, 3, 3, -1 });
        result.cells.push_back ({ "tone$dice", 24.0f + 2.0f * half - 30.0f, top + 3.0f, 18.0f, 18.0f, 3, 3, -1 });
        return result;
    }

    // The smallest editor a product could derive: four knobs in a laid-out body, or none.
    class TestEditor : public ambient::EditorBase
    {
    public:
        // Each knob's id is one of the section parameter ids, so a layout result can place it by
        // name.
        explicit TestEditor (ambient::BaseProcessor& p) :
            ambient::EditorBase (p)
        {
            for (const auto* id : { "size", "damping", "mix", "width" })
            {
                auto& slider = *knobs.emplace_back (std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag,
                                                                                    juce::Slider::NoTextBox));
                slider.setName (id);
                vt::layout::tagView (slider, id, {});
                addAndMakeVisible (slider);
            }

            // 800 × 500 is the size at which the plain-arrangement test expects a scale of 1.
            setSize (800, 500);
        }

        void useLayoutOf (int width, int height)
        {
            // Kept in the member that layoutBody and paintBody read, then handed to the base.
            result = makeResult (width, height);
            initialiseLayout (result);
        }

        // Placed from the result, or in the plain arrangement in one row across the body.
        void layoutBody (juce::Rectangle<int> body) override
        {
            lastBody = body;
            // Knobs are 96 design pixels square. At 800 wide, each of the four gets a 200-wide
            // slot with the knob centred in it.
            const auto side = juce::roundToInt (96.0f * getScale());
            const auto step = body.getWidth() / (int) knobs.size();

            for (size_t i = 0; i < knobs.size(); ++i)
            {
                // In the layout arrangement the result places each knob by its name at the current
                // scale, and the body rectangle is not used.
                if (usesLayoutArrangement())
                    result.place (*knobs[i], knobs[i]->getName(), getScale());
                else
                    knobs[i]->setBounds (juce::Rectangle<int> (body.getX() + step * (int) i, body.getY(), step, body.getHeight())
                                             .withSizeKeepingCentre (side, side));
            }
        }

        void paintBody (juce::Graphics& g, juce::Rectangle<int> body) override
        {
            // Recorded so the painting test can check which body the base passed in.
            paintedBody = body;

            if (usesLayoutArrangement())
                result.paintSections (g, getScale(), {});
        }

        // designWidth belongs to the base; it is set directly here to reach the zero case.
        void setDesignWidthForTest (int width) { designWidth = width; }

        vt::layout::Result result;
        std::vector<std::unique_ptr<juce::Slider>> knobs;
        juce::Rectangle<int> lastBody, paintedBody;
    };

    class EditorBaseTest : public ::testing::Test
    {
    protected:
        void SetUp() override { pumpMessages(); }

        // Declared before the processor, so it is made first and destroyed last.
        ScopedTemporaryHome home;
        canyon_bloom::CanyonBloomProcessor processor;
        // Declared after the processor it refers to, so it is destroyed first.
        TestEditor editor{ processor };
    };

    TEST_F (EditorBaseTest, plainArrangementAtTheDesignSize)
    {
        EXPECT_FLOAT_EQ (editor.getScale(), 1.0f);
        // At height 500 there is a 36-pixel header, a 26-pixel help bar at 474, and the 438 pixels
        // between them as body.
        EXPECT_EQ (editor.getBodyBounds(), juce::Rectangle<int> (0, 36, 800, 438));
        EXPECT_EQ (editor.lastBody, editor.getBodyBounds());
        EXPECT_EQ (editor.getHelpBar().getBounds(), juce::Rectangle<int> (0, 474, 800, 26));
        EXPECT_EQ (editor.getHelpBar().idleText, processor.getTagline());
        // The header's depth is published as a component property, and both bars report being on
        // that dark top.
        EXPECT_EQ ((int) editor.getProperties()["vtDarkTop"], 36);

        for (auto* bar : { static_cast<juce::Component*> (&editor.getPresetBar()), static_cast<juce::Component*> (&editor.getRandomBar()) })
        {
            EXPECT_EQ (bar->getY(), 7);
            EXPECT_EQ (bar->getHeight(), 22);
            EXPECT_TRUE (vt::isOnDark (bar));
        }

        EXPECT_EQ (&editor.getLookAndFeel(), &editor.getAmbientLookAndFeel());
        // The plain arrangement hides the advanced button and offers no resizing.
        EXPECT_FALSE (editor.getAdvancedButton().isVisible());
        EXPECT_FALSE (editor.isResizable());
    }

    // The random bar ends where the word-mark area begins; the preset bar sits between the name
    // and the random bar without reaching into it, down to nothing at narrow sizes.
    TEST_F (EditorBaseTest, plainHeaderBarsKeepTheirOrderAtEverySize)
    {
        // Sizes run from twice the design size down to 40 × 25, where the bars have almost no
        // room.
        for (const auto& size : { juce::Point<int> (800, 500), { 1600, 1000 }, { 640, 400 }, { 480, 300 }, { 200, 125 }, { 40, 25 } })
        {
            SCOPED_TRACE (size.toString());
            editor.setSize (size.x, size.y);
            const auto s = editor.getScale();
            // Recomputes the word-mark area the test expects. The header is 36·s and the mark is
            // 0.3 × header capped at 11·s, or 8 whenever 0.3 × header is under 8. At 800 × 500
            // that gives a mark of 10.8 and an area of 30 plus its width.
            const auto header = juce::jmin (size.y, (int) (36.0f * s));
            const auto mark = 0.3f * (float) header < 8.0f ? 8.0f : juce::jmin (11.0f * s, 0.3f * (float) header);
            const auto markArea = juce::jmin ((int) (30.0f * s + vt::getWordMarkWidth (mark)), size.x);

            const auto random = editor.getRandomBar().getBounds();
            const auto preset = editor.getPresetBar().getBounds();

            // A bar squeezed to zero width has no meaningful right edge to check.
            if (random.getWidth() > 0)
            {
                EXPECT_EQ (random.getRight(), size.x - markArea);
            }

            EXPECT_LE (random.getWidth(), (int) (230.0f * s));
            EXPECT_LE (preset.getWidth(), (int) (300.0f * s));
            // The max covers an empty preset bar that sits past the random bar's left edge.
            EXPECT_LE (preset.getRight(), juce::jmax (random.getX(), preset.getX()));
            EXPECT_GE (preset.getWidth(), 0);
        }
    }

    TEST_F (EditorBaseTest, aShownAdvancedButtonGetsItsSlotBetweenThePresetAndTheRandomBar)
    {
        auto& advanced = editor.getAdvancedButton();
        // Showing the button and laying out again gives it the 84 × 22 slot, 12 to the left of the
        // random bar at the bars' top of 7.
        editor.addAndMakeVisible (advanced);
        editor.resized();

        const auto random = editor.getRandomBar().getBounds();
        const auto preset = editor.getPresetBar().getBounds();

        EXPECT_EQ (advanced.getBounds(), juce::Rectangle<int> (random.getX() - 12 - 84, 7, 84, 22));
        EXPECT_LE (preset.getRight(), advanced.getX() - 12);

        editor.useLayoutOf (872, 336);
        EXPECT_FALSE (advanced.isVisible());
    }

    TEST_F (EditorBaseTest, aDiceMovesOnlyItsSectionAsOneUndoStep)
    {
        editor.useLayoutOf (872, 336);
        // With the amount at 1, the test expects size or damping to change.
        processor.setRandomAmount (1.0f);
        pumpMessages();

        const auto value = [this] (const char* id)
        { return processor.getValueTreeState().getParameter (id)->getValue(); };
        const auto mix = value ("mix"), width = value ("width"), size = value ("size"), damping = value ("damping");
        // The history length before the click, to show that the dice adds exactly one step.
        const auto history = processor.getHistorySize();

        // Entry 0 is the space section's dice, as its name confirms below.
        auto& dice = *editor.getSectionDice().entries[0].button;
        ASSERT_EQ (dice.getName(), "space$dice");
        dice.triggerClick();
        pumpMessages();

        EXPECT_FLOAT_EQ (value ("mix"), mix);
        EXPECT_FLOAT_EQ (value ("width"), width);
        // Size or damping may keep its value by chance, so only one of them needs to change.
        EXPECT_TRUE (value ("size") != size || value ("damping") != damping);
        EXPECT_EQ (processor.getHistorySize(), history + 1);

        processor.undo();
        EXPECT_FLOAT_EQ (value ("size"), size);
        EXPECT_FLOAT_EQ (value ("damping"), damping);
    }

    TEST_F (EditorBaseTest, aDesignWidthOfZeroScalesByOne)
    {
        // With design width 0 the scale is expected to fall back to 1. A height of 300 then leaves
        // 238 for the body after the 36 header and the 26 help bar.
        editor.setDesignWidthForTest (0);
        editor.setSize (400, 300);
        EXPECT_FLOAT_EQ (editor.getScale(), 1.0f);
        EXPECT_EQ (editor.getBodyBounds(), juce::Rectangle<int> (0, 36, 400, 238));
        EXPECT_EQ (editor.getPresetBar().getHeight(), 22);
    }

    TEST_F (EditorBaseTest, initialiseLayoutSizesTheEditorFromTheResult)
    {
        // The result's size becomes both the design size and the editor's size.
        editor.useLayoutOf (1000, 600);

        EXPECT_TRUE (editor.usesLayoutArrangement());
        EXPECT_EQ (editor.getDesignWidth(), 1000);
        EXPECT_EQ (editor.getDesignHeight(), 600);
        EXPECT_EQ (editor.getWidth(), 1000);
        EXPECT_EQ (editor.getHeight(), 600);
        EXPECT_TRUE (editor.isResizable());

        auto* bounds = editor.getConstrainer();
        ASSERT_NE (bounds, nullptr);
        // The limits are 0.6 and 2.5 times the design size, at the result's fixed aspect.
        EXPECT_EQ (bounds->getMinimumWidth(), 600);
        EXPECT_EQ (bounds->getMinimumHeight(), 360);
        EXPECT_EQ (bounds->getMaximumWidth(), 2500);
        EXPECT_EQ (bounds->getMaximumHeight(), 1500);
        EXPECT_DOUBLE_EQ (bounds->getFixedAspectRatio(), 1000.0 / 600.0);

        EXPECT_TRUE (editor.getAmbientLookAndFeel().compact);
        EXPECT_FLOAT_EQ (editor.getAmbientLookAndFeel().scale, 1.0f);
        EXPECT_TRUE (editor.getPresetBar().isInLayoutMode());
        EXPECT_TRUE (editor.getRandomBar().isInLayoutMode());

        // One dice per section, placed in its cell; help from the editor.
        ASSERT_EQ (editor.getSectionDice().entries.size(), 2u);
        auto& dice = *editor.getSectionDice().entries[0].button;
        // The dice takes its cell's bounds from the result at scale 1.
        EXPECT_EQ (dice.getBounds(), editor.result.getCellBounds ("space$dice", 1.0f));
        EXPECT_EQ (dice.getProperties()["vtHelpText"].toString(), ambient::EditorBase::sectionDiceHelp);
        // Here the help name joins "Random" to the section title "Space".
        EXPECT_EQ (dice.getProperties()["vtHelpName"].toString(), "Random Space");
    }

    TEST_F (EditorBaseTest, layoutHeaderMeetsTheWordMarkAreaAtEverySize)
    {
        editor.useLayoutOf (872, 336);

        for (const auto width : { 872, 1308, 2180, 523, 640, 1000 })
        {
            SCOPED_TRACE (width);
            editor.setSize (width, juce::roundToInt (width * 336.0 / 872.0));
            const auto s = editor.getScale();
            const auto designWide = (float) width / s;
            // Design widths from 680 up reserve the word mark at 12.5 plus 24; narrower ones
            // reserve a fixed 56.2.
            const auto markArea = designWide >= 680.0f ? vt::getWordMarkWidth (12.5f) + 24.0f : 56.2f;

            const auto random = editor.getRandomBar().getBounds();
            const auto preset = editor.getPresetBar().getBounds();

            EXPECT_NEAR ((float) random.getRight(), (designWide - markArea) * s, 1.0f);
            // Bar top, bar height and help bar height are design values rounded half to even at
            // the scale.
            EXPECT_EQ (random.getY(), vt::roundHalfToEven (7.0f * s));
            EXPECT_EQ (random.getHeight(), vt::roundHalfToEven (22.0f * s));
            EXPECT_LE (preset.getRight(), random.getX() + 1);
            EXPECT_EQ (editor.getHelpBar().getHeight(), vt::roundHalfToEven (26.0f * s));
            EXPECT_FLOAT_EQ (editor.getAmbientLookAndFeel().scale, s);
        }
    }

    TEST_F (EditorBaseTest, aZeroWidthLayoutEditorStaysFinite)
    {
        editor.useLayoutOf (872, 336);
        // A zero size must give scale 0 and an empty body, with no NaN or infinity reaching the
        // fonts.
        editor.setSize (0, 0);
        EXPECT_FLOAT_EQ (editor.getAmbientLookAndFeel().scale, 0.0f);
        EXPECT_EQ (editor.getBodyBounds(), juce::Rectangle<int> (0, 0, 0, 0));

        juce::TextButton button ("Random");
        EXPECT_TRUE (std::isfinite (editor.getAmbientLookAndFeel().getTextButtonFont (button, 22).getHeight()));
    }

    TEST_F (EditorBaseTest, acceptsAudioFileDropsOnlyWithAReceiver)
    {
        const auto folder = home.getFolder();
        const auto wav = folder.getChildFile ("take.wav");
        const auto text = folder.getChildFile ("notes.txt");
        const auto wavFolder = folder.getChildFile ("loops.wav");
        ASSERT_TRUE (wav.replaceWithText ("RIFF"));
        ASSERT_TRUE (text.replaceWithText ("text"));
        ASSERT_TRUE (wavFolder.createDirectory().wasOk());

        // Only the last path is an accepted audio file; a text file and a folder named like a wav
        // are not.
        const juce::StringArray files{ text.getFullPathName(), wavFolder.getFullPathName(), wav.getFullPathName() };
        // With no onFileDropped set, no drag is of interest, even one holding a wav.
        EXPECT_FALSE (editor.isInterestedInFileDrag (files));

        juce::Array<juce::File> dropped;
        editor.onFileDropped = [&] (const juce::File& f, juce::Point<int>)
        { dropped.add (f); };

        EXPECT_TRUE (editor.isInterestedInFileDrag (files));
        // None of these is an accepted file, and an empty path counts as none.
        EXPECT_FALSE (editor.isInterestedInFileDrag ({ text.getFullPathName(), wavFolder.getFullPathName(), "" }));

        // Extensions are matched without regard to case, as AIFF shows.
        for (const auto* extension : { "aif", "AIFF", "flac", "ogg", "mp3" })
        {
            const auto file = folder.getChildFile (juce::String ("x.") + extension);
            ASSERT_TRUE (file.replaceWithText ("x"));
            EXPECT_TRUE (ambient::EditorBase::isAcceptedDropFile (file.getFullPathName())) << extension;
        }

        // With no getDropArea, the highlight is the whole body.
        editor.fileDragEnter (files, 10, 50);
        EXPECT_EQ (editor.getDropHighlight(), editor.getBodyBounds());
        editor.fileDragExit (files);
        EXPECT_TRUE (editor.getDropHighlight().isEmpty());

        editor.getDropArea = [] (juce::Point<int> p)
        { return juce::Rectangle<int> (p.x, p.y, 10, 10); };
        // getDropArea turns the drag point into the highlight, here 10 × 10 at (20, 60).
        editor.fileDragMove (files, 20, 60);
        EXPECT_EQ (editor.getDropHighlight(), juce::Rectangle<int> (20, 60, 10, 10));

        // A drop clears the highlight and hands only the wav to the callback.
        editor.filesDropped (files, 20, 60);
        EXPECT_TRUE (editor.getDropHighlight().isEmpty());
        ASSERT_EQ (dropped.size(), 1);
        EXPECT_EQ (dropped[0], wav);
    }

    TEST_F (EditorBaseTest, paintsBackdropShadeHeaderAndBody)
    {
        const auto image = vt::test::renderComponent (editor);
        const vt::test::ScopedFailureDump dump (image);
        const vt::test::PixelProbe probe (image);

        EXPECT_EQ (editor.paintedBody, editor.getBodyBounds());
        EXPECT_EQ (probe.maxAlpha ({ 0, 0, 800, 500 }), 255);
        // The backdrop's texture shows through the shade: the body is not one flat colour.
        EXPECT_GT (probe.countDifferent ({ 100, 100, 600, 300 }, probe.average ({ 100, 100, 600, 300 }), 3), 1000);
        // The word-mark at the header's right end is light.
        EXPECT_GT (probe.countBrighterThan ({ 600, 8, 200, 20 }, 180), 20);
    }

    //==============================================================================
    TEST (EditorBaseDesktop, aClickOnNextLoadsTheFirstProgramThroughTheHost)
    {
        AURELLE_REQUIRE_DISPLAY();
        ScopedTemporaryHome home;
        canyon_bloom::CanyonBloomProcessor processor;
        pumpMessages();
        TestEditor editor (processor);
        // A real window, so the next button is showing and takes mouse events.
        const vt::test::ScopedDesktopWindow window (editor);
        pumpMessages (50);

        auto& next = editor.getPresetBar().getNextButton();
        ASSERT_TRUE (next.isShowing());
        const auto centre = next.getLocalBounds().getCentre().toFloat();
        // Down and up are delivered straight to the button as a click at its centre.
        static_cast<juce::Component&> (next).mouseDown (vt::test::makeMouseEvent (next, centre));
        static_cast<juce::Component&> (next).mouseUp (vt::test::makeMouseEvent (next, centre));
        // Polls the message loop up to the limit, since the bar's name changes only after queued
        // messages are handled.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return editor.getPresetBar().getNameButton().getButtonText() == "Paper Booth"; },
                                        10000))
            << "the bar shows " << editor.getPresetBar().getNameButton().getButtonText();

        // The processor and the bar agree on program 1.
        EXPECT_EQ (processor.getCurrentProgram(), 1);
        EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), "Paper Booth");
        EXPECT_EQ (editor.getPresetBar().getNameButton().getButtonText(), "Paper Booth");

        // Undo lights up with the bar's next poll: the program switch was one undoable step.
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return editor.getRandomBar().getUndoButton().isEnabled(); },
                                        10000));
    }

    // Pictures for a person to look at: set AURELLE_UI_DUMP_DIR to keep them.
    TEST (EditorBasePictures, bothArrangements)
    {
        // Without the variable the test skips before making anything.
        if (juce::SystemStats::getEnvironmentVariable ("AURELLE_UI_DUMP_DIR", {}).isEmpty())
            GTEST_SKIP() << "set AURELLE_UI_DUMP_DIR to write the pictures";

        ScopedTemporaryHome home;
        canyon_bloom::CanyonBloomProcessor processor;
        pumpMessages();

        {
            // Each editor lives in its own block and is gone before the next is made on the same
            // processor.
            TestEditor editor (processor);
            vt::test::dumpImage (vt::test::renderComponent (editor), "plain");
            vt::test::dumpImage (vt::test::renderComponent (editor, 2.0f), "plain-x2");
        }
        {
            TestEditor editor (processor);
            editor.useLayoutOf (872, 336);
            vt::test::dumpImage (vt::test::renderComponent (editor), "layout");
            // 1.5 times and about 0.69 times the 872 × 336 design size.
            editor.setSize (1308, 504);
            vt::test::dumpImage (vt::test::renderComponent (editor), "layout-1_5");
            editor.setSize (600, 231);
            vt::test::dumpImage (vt::test::renderComponent (editor), "layout-narrow");
        }
    }
}
