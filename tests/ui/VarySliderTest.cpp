/*
 * Tests VarySlider, a rotary knob that turns a parameter on a plain drag and edits a separate Vary
 * depth through callbacks on an Alt drag. The fixture shows the slider on a desktop window and
 * attaches it to a one-parameter processor. A HostEar listener counts the value changes and
 * gestures a host would receive. Tests send mouse events straight to the slider and check the
 * depth, the pairing of drag start and end, the varyRange property, repaints and the Vary text.
 */
#include "tests/support/BareProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/ComponentProperties.h"
#include "ui/JuceCompat.h"
#include "ui/VarySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using juce::ModifierKeys;

    // The left button alone, then with Alt, then with Alt and Shift.
    const ModifierKeys plainPress{ ModifierKeys::leftButtonModifier };
    const ModifierKeys altPress{ ModifierKeys::leftButtonModifier | ModifierKeys::altModifier };
    const ModifierKeys altShiftPress{ ModifierKeys::leftButtonModifier | ModifierKeys::altModifier | ModifierKeys::shiftModifier };

    // The smallest processor that owns a parameter, so that the slider's attachment reports its
    // gestures the way an editor's knob does.
    class OneParameterProcessor : public aurelle_test::BareProcessor
    {
    public:
        // Range 0 to 100 with a default of 50, so a normalised value of 0.8 reads as 80 on the
        // slider. The processor takes ownership, and a raw pointer is kept for the tests.
        OneParameterProcessor()
        {
            auto owned = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "size", 1 }, "Size",
                                                                      juce::NormalisableRange<float> (0.0f, 100.0f), 50.0f);
            parameter = owned.get();
            addParameter (owned.release());
        }

        juce::AudioParameterFloat* parameter = nullptr;
    };

    // Counts what the host would hear of the parameter.
    struct HostEar : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++valueChanges; }
        // Counts starts and ends separately, so a test can check that they come in pairs.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureStarts : gestureEnds); }

        int valueChanges = 0, gestureStarts = 0, gestureEnds = 0;
    };

    // A slider that counts its paints, to see when it asked to be repainted.
    struct PaintCountingSlider : vt::VarySlider
    {
        using vt::VarySlider::VarySlider;
        // Counts every paint, then paints as the base slider does.
        void paint (juce::Graphics& g) override
        {
            ++paints;
            vt::VarySlider::paint (g);
        }
        int paints = 0;
    };

    // A knob's slider on a real window, wired to a Vary depth as the knob control wires it.
    class VarySliderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The rest needs a display, since the slider goes on a real desktop window.
            AURELLE_REQUIRE_DISPLAY();
            slider.setBounds (0, 0, 60, 60);
            window.setSize (120, 500);
            window.addAndMakeVisible (slider);
            slider.setTopLeftPosition (30, 300); // room to drag up and down
            desktop = std::make_unique<vt::test::ScopedDesktopWindow> (window);
            // The attachment links the slider to the parameter, so knob drags reach the host as
            // gestures.
            attachment = std::make_unique<juce::SliderParameterAttachment> (*processor.parameter, slider);
            // Alt double-click returns the value to 50, which the parameter's default matches.
            slider.setDoubleClickReturnValue (true, 50.0, ModifierKeys::altModifier);
            processor.parameter->addListener (&ear);
        }

        void TearDown() override
        {
            // Removes the listener and drops the attachment before the processor is destroyed with
            // the fixture.
            processor.parameter->removeListener (&ear);
            attachment.reset();
            desktop.reset();
        }

        // Stands in for the knob control's Vary wiring. The setter counts its writes and clamps to
        // 0 to 0.5, as a real callee might. Starts and ends are counted, and live is read back as
        // the live offset.
        void giveVaryCallbacks()
        {
            slider.getVaryDepth = [this]
            { return depth; };
            slider.setVaryDepth = [this] (float d)
            {
                ++depthWrites;
                depth = juce::jlimit (0.0f, 0.5f, d);
            };
            slider.onVaryDragStart = [this]
            { ++starts; };
            slider.onVaryDragEnd = [this]
            { ++ends; };
            slider.getVaryLive = [this]
            { return live; };
        }

        // x = 30 is the middle of the 60-pixel-wide slider. The events are in the slider's own
        // coordinates.
        juce::MouseEvent at (float y, ModifierKeys mods, int clicks = 1)
        {
            return vt::test::makeMouseEvent (slider, { 30.0f, y }, mods, clicks);
        }

        // Press at y = 30, drag to 30 - up, release there.
        void drag (float up, ModifierKeys mods)
        {
            // Four drag steps reach the target before the release, so the depth is updated along
            // the way and not only at the end.
            slider.mouseDown (at (30.0f, mods));
            for (int step = 1; step <= 4; ++step)
                slider.mouseDrag (at (30.0f - up * (float) step / 4.0f, mods));
            slider.mouseUp (at (30.0f - up, mods));
        }

        const juce::var* shownRange() const { return slider.getProperties().getVarPointer (vt::getPropertyKeys().varyRange); }

        OneParameterProcessor processor;
        HostEar ear;
        juce::Component window;
        PaintCountingSlider slider{ "Size" };
        std::unique_ptr<vt::test::ScopedDesktopWindow> desktop;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
        float depth = 0.0f, live = 0.0f;
        int depthWrites = 0, starts = 0, ends = 0;
    };

    TEST_F (VarySliderTest, IsARotaryKnobWithoutTextBoxNamedAfterItsCaption)
    {
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (slider.getName(), juce::String ("Size"));
        EXPECT_FALSE (slider.isVaryDragging());
    }

    TEST_F (VarySliderTest, AltDragSetsTheDepthFromTheTravelSinceThePress)
    {
        giveVaryCallbacks();
        struct Case
        {
            float up;
            ModifierKeys mods;
            float expected;
        };
        // 100 pixels up gives 0.25, so 200 pixels reach the 0.5 limit and 300 stay clamped there.
        // Dragging down stops at 0. With Shift the same 100 pixels give only 0.05, a fifth of the
        // rate.
        const Case cases[]{
            { 100.0f, altPress, 0.25f },
            { 200.0f, altPress, 0.5f },
            { 300.0f, altPress, 0.5f },
            { -100.0f, altPress, 0.0f },
            { 100.0f, altShiftPress, 0.05f },
            { 1000.0f, altShiftPress, 0.5f },
        };

        for (const auto& c : cases)
        {
            // Each case starts from a depth of 0, so the expected value is the travel alone.
            depth = 0.0f;
            drag (c.up, c.mods);
            EXPECT_NEAR (depth, c.expected, 1.0e-6f) << c.up << (c.mods.isShiftDown() ? " with Shift" : "");
            // After each drag the slider keeps the new depth in its varyRange property for
            // display.
            ASSERT_NE (shownRange(), nullptr);
            EXPECT_NEAR ((double) *shownRange(), c.expected, 1.0e-6) << c.up;
        }

        // Six cases, each with exactly one start and one end.
        EXPECT_EQ (starts, 6);
        EXPECT_EQ (ends, 6);
        EXPECT_FALSE (slider.isVaryDragging());
    }

    TEST_F (VarySliderTest, AltDragBackToThePressPointRestoresTheDepthEvenAfterTheClamp)
    {
        giveVaryCallbacks();
        // Dragging 300 pixels up would give 0.1 + 0.75, which the callee clamps to 0.5. Returning
        // to the press point gives 0.1 again, so the depth follows the travel from the starting
        // depth, not the clamped value.
        depth = 0.1f;
        slider.mouseDown (at (30.0f, altPress));
        slider.mouseDrag (at (-270.0f, altPress));
        EXPECT_FLOAT_EQ (depth, 0.5f);
        slider.mouseDrag (at (30.0f, altPress));
        slider.mouseUp (at (30.0f, altPress));
        EXPECT_FLOAT_EQ (depth, 0.1f);
    }

    // A press and release with no movement still pairs the start and end callbacks, but writes no
    // depth and sets no varyRange.
    TEST_F (VarySliderTest, AltPressAndReleaseWithoutMovingPairsStartAndEndAndWritesNothing)
    {
        giveVaryCallbacks();
        depth = 0.2f;
        slider.mouseDown (at (30.0f, altPress));
        EXPECT_TRUE (slider.isVaryDragging());
        slider.mouseUp (at (30.0f, altPress));

        EXPECT_EQ (starts, 1);
        EXPECT_EQ (ends, 1);
        EXPECT_EQ (depthWrites, 0);
        EXPECT_FLOAT_EQ (depth, 0.2f);
        EXPECT_EQ (shownRange(), nullptr);
    }

    TEST_F (VarySliderTest, AltDragNeverTouchesTheParameterOrItsHostGesture)
    {
        giveVaryCallbacks();
        // An Alt drag changes only the depth, so the parameter and the host counters must stay
        // untouched.
        const auto before = processor.parameter->get();
        drag (120.0f, altPress);

        EXPECT_EQ (ear.valueChanges, 0);
        EXPECT_EQ (ear.gestureStarts, 0);
        EXPECT_EQ (ear.gestureEnds, 0);
        EXPECT_EQ (processor.parameter->get(), before);
        EXPECT_GT (depth, 0.0f);

        // The same drag without Alt turns the knob inside one host gesture.
        drag (120.0f, plainPress);
        EXPECT_EQ (ear.gestureStarts, 1);
        EXPECT_EQ (ear.gestureEnds, 1);
        EXPECT_GT (ear.valueChanges, 0);
        EXPECT_GT (processor.parameter->get(), before);
    }

    TEST_F (VarySliderTest, DisabledKnobIgnoresPressesAndDragsButAltDoubleClickClears)
    {
        giveVaryCallbacks();
        depth = 0.3f;
        // The slider is disabled through its parent. Alt and plain drags and a plain double-click
        // all leave things as they were. An Alt double-click still clears the depth, with one
        // start and end pair, and shows a range of 0.
        window.setEnabled (false); // a parent's flag disables the slider too
        const auto before = processor.parameter->get();

        drag (100.0f, altPress);
        EXPECT_EQ (starts, 0);
        EXPECT_FLOAT_EQ (depth, 0.3f);

        drag (100.0f, plainPress);
        EXPECT_EQ (processor.parameter->get(), before);
        EXPECT_EQ (ear.gestureStarts, 0);

        slider.mouseDoubleClick (at (30.0f, plainPress, 2));
        EXPECT_FLOAT_EQ (depth, 0.3f);

        slider.mouseDoubleClick (at (30.0f, altPress, 2));
        EXPECT_FLOAT_EQ (depth, 0.0f);
        EXPECT_EQ (starts, 1);
        EXPECT_EQ (ends, 1);
        ASSERT_NE (shownRange(), nullptr);
        EXPECT_EQ ((double) *shownRange(), 0.0);
    }

    TEST_F (VarySliderTest, WithoutVaryCallbacksAltClickReturnsTheValueToItsDefault)
    {
        // A normalised 0.8 is 80 on the 0 to 100 range.
        processor.parameter->setValueNotifyingHost (0.8f);
        ASSERT_NEAR (slider.getValue(), 80.0, 1.0e-4);

        // With no Vary callbacks set, an Alt click acts as a plain slider's Alt click and returns
        // the value to 50. No Vary drag starts, and updating the display adds no range.
        slider.mouseDown (at (30.0f, altPress));
        slider.mouseUp (at (30.0f, altPress));
        EXPECT_NEAR (slider.getValue(), 50.0, 1.0e-4);
        EXPECT_FALSE (slider.isVaryDragging());
        EXPECT_EQ (shownRange(), nullptr);

        slider.updateVaryDisplay();
        EXPECT_EQ (shownRange(), nullptr);
        EXPECT_EQ (slider.getVaryText(), vt::fromUtf8 ("Vary \xc2\xb1"
                                                       "0 %"));
    }

    // The first Alt drag never gets its release. The next press ends it first, then a plain press
    // goes on to turn the knob, while an Alt press starts a new Vary drag. The three Alt presses
    // here give three starts and, until the last release, two ends.
    TEST_F (VarySliderTest, APressDuringAVaryDragWhoseReleaseWasLostEndsThatDragFirst)
    {
        giveVaryCallbacks();
        slider.mouseDown (at (30.0f, altPress));
        slider.mouseDrag (at (-10.0f, altPress)); // the host takes the pointer: no release

        slider.mouseDown (at (30.0f, plainPress));
        EXPECT_EQ (starts, 1);
        EXPECT_EQ (ends, 1);
        EXPECT_FALSE (slider.isVaryDragging());
        EXPECT_EQ (ear.gestureStarts, 1); // the plain press went on to the slider
        slider.mouseUp (at (30.0f, plainPress));

        slider.mouseDown (at (30.0f, altPress));
        slider.mouseDown (at (30.0f, altPress)); // lost again, and a new Vary drag follows
        EXPECT_EQ (starts, 3);
        EXPECT_EQ (ends, 2);
        EXPECT_TRUE (slider.isVaryDragging());
        slider.mouseUp (at (30.0f, altPress));
        EXPECT_EQ (ends, 3);
    }

    TEST_F (VarySliderTest, NotANumberDepthCountsAsZero)
    {
        giveVaryCallbacks();
        slider.setVaryDepth = [this] (float d)
        {
            ++depthWrites;
            depth = d; // a callee that stores whatever it gets
        };
        // A NaN depth is read as 0. A drag that has not moved yet writes 0, and 100 pixels up then
        // gives 0.25.
        depth = std::numeric_limits<float>::quiet_NaN();

        slider.mouseDown (at (30.0f, altPress));
        slider.mouseDrag (at (30.0f, altPress));
        EXPECT_EQ (depth, 0.0f);
        slider.mouseDrag (at (-70.0f, altPress));
        EXPECT_FLOAT_EQ (depth, 0.25f);
        slider.mouseUp (at (-70.0f, altPress));
    }

    TEST_F (VarySliderTest, UpdateWritesAndRepaintsOnlyWhenDepthOrLiveOffsetMoved)
    {
        AURELLE_REQUIRE_DESKTOP_REPAINTS();
        giveVaryCallbacks();
        const auto& keys = vt::getPropertyKeys();
        // Counts the paints over a fixed wait and is used where no repaint is expected.
        // updateRepaints instead waits until one arrives.
        auto paintsAfterUpdate = [this]
        {
            aurelle_test::pumpMessagesFor (60); // let earlier repaints land first
            const auto before = slider.paints;
            slider.updateVaryDisplay();
            aurelle_test::pumpMessagesFor (120);
            return slider.paints - before;
        };
        // Whether the update makes the slider paint again, however long a busy machine takes.
        auto updateRepaints = [this]
        {
            aurelle_test::pumpMessagesFor (60); // let earlier repaints land first
            const auto before = slider.paints;
            slider.updateVaryDisplay();
            return aurelle_test::pumpMessagesUntil ([&]
                                                    { return slider.paints > before; },
                                                    10000);
        };

        // The window's first paint comes when the server has shown it, later on a busy machine.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([this]
                                                      { return slider.paints > 0; },
                                                      10000));
        EXPECT_EQ (paintsAfterUpdate(), 0); // depth and live 0: nothing to show
        EXPECT_EQ (shownRange(), nullptr);

        // Each change of depth or live offset writes its property and repaints once. A second
        // update with nothing changed paints nothing.
        depth = 0.2f;
        EXPECT_TRUE (updateRepaints());
        EXPECT_NEAR ((double) slider.getProperties()[keys.varyRange], 0.2, 1.0e-6);
        EXPECT_EQ (paintsAfterUpdate(), 0);

        live = -0.5f;
        EXPECT_TRUE (updateRepaints());
        EXPECT_NEAR ((double) slider.getProperties()[keys.varyLive], -0.5, 1.0e-6);
        EXPECT_EQ (paintsAfterUpdate(), 0);

        // NaN never equals the last value, so every update counts as a change and repaints.
        depth = std::numeric_limits<float>::quiet_NaN(); // never equal to itself
        EXPECT_TRUE (updateRepaints());
        EXPECT_TRUE (updateRepaints());
    }

    TEST_F (VarySliderTest, VaryTextIsTheDepthInWholePerCentHalvesToEven)
    {
        giveVaryCallbacks();
        // The depth times 100, rounded half to even: 0.125 gives 12.5, which becomes 12, and 0.135
        // gives 13.5, which becomes 14. 0.004 rounds down to 0.
        const std::pair<float, const char*> cases[]{
            { 0.25f, "25" },
            { 0.125f, "12" },
            { 0.135f, "14" },
            { 0.5f, "50" },
            { 0.0f, "0" },
            { 0.004f, "0" },
        };

        for (const auto& [d, percent] : cases)
        {
            depth = d;
            EXPECT_EQ (slider.getVaryText(), vt::fromUtf8 ("Vary \xc2\xb1") + percent + " %") << d;
        }

        // Index 5 follows "Vary ", so the sign is one character there and not raw bytes.
        EXPECT_EQ ((int) slider.getVaryText()[5], 0xb1); // the plus-minus sign, U+00B1
    }
} // namespace
