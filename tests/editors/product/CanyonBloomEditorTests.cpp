// The reverb's own editor over a real product processor: its size, the control each cell gets
// with its caption and help, the echogram in the tail cell, the decay group box and the decay
// knob that follows the manual-decay switch.

#include "editors/Knob.h"
#include "editors/ParameterHelp.h"
#include "editors/ParamButton.h"
#include "editors/product/CanyonBloomEditor.h"
#include "editors/product/Echogram.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorFixture.h"
#include "tests/ui/RenderHarness.h"
#include "tests/ui/layout/LayoutTestPrinting.h"
#include "ui/ComponentProperties.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

namespace
{
    using canyon_bloom::CanyonBloomEditor;

    // Builds the editor through the processor's own createEditor and keeps ownership in created.
    // editor is the same object seen as the product class, or null if createEditor gives another
    // editor; created must be declared first because editor is initialised from it.
    class ProductEditor : public aurelle_test::ProcessorFixture
    {
    protected:
        std::unique_ptr<juce::AudioProcessorEditor> created{ processor.createEditor() };
        CanyonBloomEditor* editor = dynamic_cast<CanyonBloomEditor*> (created.get());

        // A fatal failure in SetUp makes gtest skip the test body, so every test below can use
        // editor without a null check.
        void SetUp() override { ASSERT_NE (editor, nullptr) << "createEditor gives the product editor"; }

        // Throws rather than returning null, so an unknown id ends the test with the id in the
        // message instead of a null dereference.
        juce::Component& view (const char* id)
        {
            auto* found = editor->getView (id);
            if (found == nullptr)
                throw std::runtime_error (std::string ("no view for ") + id);
            return *found;
        }

        // Both read the help entries from the component's property set under the shared key names.
        static juce::String helpName (juce::Component& c) { return c.getProperties()[vt::getPropertyKeys().helpName].toString(); }
        static juce::String helpText (juce::Component& c) { return c.getProperties()[vt::getPropertyKeys().helpText].toString(); }
    };

    TEST_F (ProductEditor, opensAtItsDesignSizeResizableFromPointSixToTwoAndAHalfTimes)
    {
        // 872 × 336 is the design size, and the limits below follow from it: 0.6 × 872 = 523.2
        // rounds to 523, 0.6 × 336 = 201.6 rounds to 202, and 2.5 times gives 2180 × 840.
        EXPECT_EQ (editor->getWidth(), 872);
        EXPECT_EQ (editor->getHeight(), 336);
        EXPECT_TRUE (editor->isResizable());

        auto* limits = editor->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), juce::roundToInt (0.6 * 872));
        EXPECT_EQ (limits->getMinimumHeight(), juce::roundToInt (0.6 * 336));
        EXPECT_EQ (limits->getMaximumWidth(), juce::roundToInt (2.5 * 872));
        EXPECT_EQ (limits->getMaximumHeight(), juce::roundToInt (2.5 * 336));
        // A fixed ratio of 872 / 336, about 2.6, so resizing keeps the design's proportions.
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 872.0 / 336.0);
        // The layout built for the editor must have left no messages.
        EXPECT_TRUE (editor->getLayout().messages.isEmpty());
    }

    // One row per layout cell: the parameter id, the kind of control the cell must hold, and what
    // that control must show.
    struct ControlCase
    {
        const char* id;
        const char* kind; // "knob", "switch" or "box"
        int knobClass; // for knobs
        const char* caption; // what the control shows
        const char* helpName;
    };

    class ProductEditorControls : public ProductEditor, public ::testing::WithParamInterface<ControlCase>
    {
    };

    TEST_P (ProductEditorControls, eachCellGetsItsControlCaptionAndHelp)
    {
        const auto& c = GetParam();
        auto& control = view (c.id);
        const juce::String kind (c.kind);
        // The expected help comes from getParameterHelp for this product and id, so the rows need
        // no copy of the wording.
        const auto help = juce::String (ambient::getParameterHelp ("Canyon Bloom", c.id));

        if (kind == "knob")
        {
            auto* knob = dynamic_cast<ambient::Knob*> (&control);
            ASSERT_NE (knob, nullptr);
            EXPECT_EQ (knob->getCaption(), juce::String (c.caption));
            // The knob role is stored as an int on the inner slider, not on the knob: 0 for size
            // and width, 1 for decay through diffusion, 2 from damping on.
            EXPECT_EQ ((int) knob->getSlider().getProperties()[vt::getPropertyKeys().knobRole], c.knobClass);
            // Every continuous parameter takes part in Vary, so every knob tells how to set its range.
            EXPECT_EQ (helpText (control), help + " (Alt+drag: random range)");
        }
        else if (kind == "switch")
        {
            auto* button = dynamic_cast<ambient::ParamButton*> (&control);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (button->getButtonText(), juce::String (c.caption));
            EXPECT_EQ (helpText (control), help);
        }
        else
        {
            // Five choices would fit a row of buttons; the cell's bar style asks for a box.
            auto* box = dynamic_cast<juce::ComboBox*> (&control);
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getNumItems(), 5);
            EXPECT_TRUE ((bool) box->getProperties()[vt::getPropertyKeys().boxed]);
            EXPECT_EQ (helpText (control), help);
        }

        EXPECT_EQ (helpName (control), juce::String (c.helpName));
        // The layoutCell property ties each control back to its cell and must equal the parameter
        // id.
        EXPECT_EQ (control.getProperties()[vt::getPropertyKeys().layoutCell].toString(), juce::String (c.id));
    }

    // The name generator turns each row's id into the test's name, so ids must stay unique and
    // made only of letters, digits or underscores, as gtest requires of parameter names.
    INSTANTIATE_TEST_SUITE_P (
        Cells, ProductEditorControls,
        ::testing::Values (ControlCase{ "size", "knob", 0, "Size", "Size" }, ControlCase{ "width", "knob", 0, "Width", "Width" },
                           ControlCase{ "type", "box", 0, "", "Space" }, ControlCase{ "freeze", "switch", 0, "Freeze", "Freeze" },
                           ControlCase{ "decayman", "switch", 0, "Manual", "Manual Decay" },
                           ControlCase{ "decay", "knob", 1, "Decay", "Decay" },
                           ControlCase{ "predelay", "knob", 1, "Pre-Delay", "Pre-Delay" },
                           ControlCase{ "early", "knob", 1, "Early", "Early Refl." },
                           ControlCase{ "diffusion", "knob", 1, "Diffusion", "Diffusion" },
                           ControlCase{ "damping", "knob", 2, "Damping", "Damping" },
                           ControlCase{ "mod", "knob", 2, "Mod", "Modulation" },
                           ControlCase{ "lowcut", "knob", 2, "Low Cut", "Low Cut" },
                           ControlCase{ "highcut", "knob", 2, "High Cut", "High Cut" },
                           ControlCase{ "mix", "knob", 2, "Mix", "Mix" }, ControlCase{ "output", "knob", 2, "Output", "Output" }),
        [] (const ::testing::TestParamInfo<ControlCase>& cell)
        { return std::string (cell.param.id); });

    TEST_F (ProductEditor, theEchogramIsTheTailViewPlacedInItsCellWithItsOwnHelp)
    {
        auto* echogram = dynamic_cast<canyon_bloom::Echogram*> (&view ("tail"));
        ASSERT_NE (echogram, nullptr);
        // Scale 1.0 is the editor at its design size; after the editor is doubled, scale 2.0 must
        // give the bounds of both the echogram and a knob.
        EXPECT_EQ (echogram->getBounds(), editor->getLayout().getCellBounds ("tail", 1.0f));
        EXPECT_EQ (helpName (*echogram), juce::String ("Space / early reflections"));
        EXPECT_TRUE (helpText (*echogram).startsWith ("Asse tempo logaritmico 1 ms-RT60"));
        EXPECT_TRUE (helpText (*echogram).endsWith ("linea d'aurella = livello wet reale"));

        // At twice the size every view follows its cell.
        editor->setSize (2 * 872, 2 * 336);
        EXPECT_EQ (echogram->getBounds(), editor->getLayout().getCellBounds ("tail", 2.0f));
        EXPECT_EQ (view ("size").getBounds(), editor->getLayout().getCellBounds ("size", 2.0f));
    }

    // At scale 2 the box reaches 10 beyond the joined cells on the left and right (786 = 796 − 10,
    // 348 = 328 + 20). It starts 4 below their top (150 against 146) and shares their bottom: 150
    // + 176 = 146 + 180 = 326.
    TEST_F (ProductEditor, theDecayBoxSurroundsTheSwitchAndTheKnobAtEveryScale)
    {
        const auto& layout = editor->getLayout();
        // Doubling the scale-1 box gives exactly the scale-2 box: 393 × 2 = 786, 75 × 2 = 150, 174
        // × 2 = 348 and 88 × 2 = 176.
        EXPECT_EQ (CanyonBloomEditor::getDecayBoxBounds (layout, 1.0f), juce::Rectangle<float> (393, 75, 174, 88));

        // Scale 2: the cells (796, 176, 152, 48) and (956, 146, 168, 180) join to (796, 146, 328, 180).
        EXPECT_EQ (CanyonBloomEditor::getDecayBoxBounds (layout, 2.0f), juce::Rectangle<float> (786, 150, 348, 176));
    }

    TEST_F (ProductEditor, theDecayKnobAndTheAccentOutlineFollowTheManualSwitch)
    {
        const auto box = CanyonBloomEditor::getDecayBoxBounds (editor->getLayout(), 1.0f);
        // A point of the accent outline, half a unit inside the box's left edge, halfway down.
        const auto outlinePoint = juce::Point<int> ((int) box.getX(), (int) box.getCentreY());
        // Renders the whole editor on each call and measures red minus blue at one point of the
        // outline, so a warm accent there gives a larger number.
        const auto redness = [&]
        {
            const auto image = vt::test::renderComponent (*editor);
            const auto c = image.getPixelAt (outlinePoint.x, outlinePoint.y);
            return c.getRed() - c.getBlue();
        };

        // Precondition: manual decay starts off, so the knob starts disabled and the first reading
        // is the baseline without the accent.
        ASSERT_LT (processor.getValuePointer ("decayman")->load(), 0.5f);
        EXPECT_FALSE (view ("decay").isEnabled());
        const auto withoutAccent = redness();

        set ("decayman", 1.0f);
        editor->updateControlStates(); // what the next 33 ms tick does
        EXPECT_TRUE (view ("decay").isEnabled());
        const auto withAccent = redness();
        // The accent must raise red over blue by more than 6 levels at that point.
        EXPECT_GT (withAccent, withoutAccent + 6);

        set ("decayman", 0.0f);
        // Here nothing calls updateControlStates by hand, so the editor's own timer must disable
        // the knob, and the test waits for it.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([this]
                                                      { return !view ("decay").isEnabled(); },
                                                      10000));
        // Once manual decay is off, the outline must fall back to within 2 levels of the baseline.
        EXPECT_NEAR (redness(), withoutAccent, 2);
    }

    // A host's NaN reaches every listener of the parameter as JUCE's VST3 wrapper passes it on, the
    // knobs' and switches' attachments among them, on the message thread or from the host's. The
    // controls keep showing the value the parameter kept, and the message loop goes on (a slider
    // handed a NaN posts one more update for each update, for ever).
    TEST_F (ProductEditor, aNaNTheHostSendsLeavesEveryControlOnTheValueItShows)
    {
        // Each checked control is first moved off its default and the posted updates are drained,
        // so each control shows a known value before the NaNs arrive.
        set ("decayman", 1.0f);
        set ("decay", 4.0f);
        set ("size", 62.0f);
        set ("type", 3.0f);
        set ("freeze", 1.0f);
        ASSERT_TRUE (aurelle_test::pumpMessagesPostedSoFar (10000));

        const auto nan = std::numeric_limits<float>::quiet_NaN();
        // Two NaNs are sent from the message thread, then three from a second thread, with decay
        // sent a second time; join waits for that thread before the loop is pumped.
        for (const auto* id : { "decay", "size" })
            parameter (id).setValueNotifyingHost (nan);
        std::thread ([this, nan]
                     {
                         for (const auto* id : { "type", "freeze", "decay" })
                             parameter (id).setValueNotifyingHost (nan); })
            .join();
        // Returns false if the messages posted so far are not all handled within the 10000 limit,
        // which is how an endless chain of slider updates would show.
        ASSERT_TRUE (aurelle_test::pumpMessagesPostedSoFar (10000)) << "the message loop never came back";

        // Values are in each parameter's own units, and the normalised value is converted back
        // before comparing, so these are the values set above.
        const struct
        {
            const char* id;
            float value;
        } kept[] = { { "decay", 4.0f }, { "size", 62.0f }, { "type", 3.0f }, { "freeze", 1.0f } };
        for (const auto& k : kept)
            EXPECT_FLOAT_EQ (parameter (k.id).convertFrom0to1 (parameter (k.id).getValue()), k.value) << k.id;

        for (const auto* id : { "decay", "size" })
        {
            auto* knob = dynamic_cast<ambient::Knob*> (&view (id));
            ASSERT_NE (knob, nullptr) << id;
            // Each knob's slider must match the value the parameter kept, not the NaN.
            EXPECT_FLOAT_EQ (static_cast<float> (knob->getSlider().getValue()), parameter (id).convertFrom0to1 (parameter (id).getValue())) << id;
        }
        auto* freezeButton = dynamic_cast<ambient::ParamButton*> (&view ("freeze"));
        ASSERT_NE (freezeButton, nullptr);
        // The freeze switch must still be on after its NaN.
        EXPECT_TRUE (freezeButton->getToggleState());
    }
} // namespace
