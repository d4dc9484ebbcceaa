/*
 * Tests the size class metrics rows and makeKnobState, which turns a juce::Slider's range, value,
 * double-click default, enabled state and properties into a KnobState. Each test builds a fresh
 * rotary slider with makeSlider, sets properties on it (bipolar, vtKnobPreviewState, modDepth,
 * modValue, modColour, vtReadableModulation, vtVaryRange, vtVaryLive, arcColour, vtBypassed), and
 * reads the resulting fields through stateOf.
 */
#include "ui/KnobMetrics.h"
#include "ui/KnobState.h"

#include <gtest/gtest.h>

namespace
{
    // Classes 0, 1 and 2 each have their own row, and classes 3 and −1 must return class 0's row
    // field for field.
    TEST (KnobMetrics, EachSizeClassHasItsRowAndUnknownClassesGetTheLargeOne)
    {
        struct Case
        {
            int sizeClass;
            vt::KnobMetrics expected;
        };
        const Case cases[]{
            { 0, { 60, 112, 104, 4, 67, 14, 84, 17 } },
            { 1, { 46, 84, 90, 4, 53, 14, 70, 17 } },
            { 2, { 34, 64, 76, 3, 40, 14, 58, 16 } },
            { 3, { 60, 112, 104, 4, 67, 14, 84, 17 } },
            { -1, { 60, 112, 104, 4, 67, 14, 84, 17 } },
        };

        for (const auto& c : cases)
        {
            const auto m = vt::getKnobMetrics (c.sizeClass);
            const auto& e = c.expected;
            EXPECT_EQ (m.diameter, e.diameter) << c.sizeClass;
            EXPECT_EQ (m.cellWidth, e.cellWidth) << c.sizeClass;
            EXPECT_EQ (m.cellHeight, e.cellHeight) << c.sizeClass;
            EXPECT_EQ (m.knobY, e.knobY) << c.sizeClass;
            EXPECT_EQ (m.labelY, e.labelY) << c.sizeClass;
            EXPECT_EQ (m.labelHeight, e.labelHeight) << c.sizeClass;
            EXPECT_EQ (m.valueY, e.valueY) << c.sizeClass;
            EXPECT_EQ (m.valueHeight, e.valueHeight) << c.sizeClass;
        }
    }

    // A rotary slider as the knob controls make it: a range, a value and a default.
    struct SliderSetup
    {
        // With no arguments: a continuous range from 0 to 1, with both value and default at 0.
        double minimum = 0.0, maximum = 1.0, interval = 0.0, value = 0.0, defaultValue = 0.0;
    };

    // dontSendNotification sets the value without calling listeners. The double-click return value
    // is the default that makeKnobState reads as defaultPos and atDefault.
    std::unique_ptr<juce::Slider> makeSlider (const SliderSetup& setup)
    {
        auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider->setRange (setup.minimum, setup.maximum, setup.interval);
        slider->setValue (setup.value, juce::dontSendNotification);
        slider->setDoubleClickReturnValue (true, setup.defaultValue);
        return slider;
    }

    // The position 0.25 is handed to makeKnobState directly and not read from the slider's value.
    // The angles are the ones the picture tests use.
    vt::KnobState stateOf (juce::Slider& slider)
    {
        return vt::makeKnobState (slider, 0.25f, 1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi);
    }

    TEST (KnobState, StoresPositionAndAnglesUnchangedAndStartsPlain)
    {
        auto slider = makeSlider ({});
        // The slider's value is 0, yet sliderPos comes out as 0.375: position and angles are
        // copied as given.
        const auto state = vt::makeKnobState (*slider, 0.375f, 3.5f, 8.75f);

        EXPECT_EQ (state.sliderPos, 0.375f);
        EXPECT_EQ (state.startAngle, 3.5f);
        EXPECT_EQ (state.endAngle, 8.75f);
        EXPECT_TRUE (state.enabled);
        EXPECT_FALSE (state.hovered || state.dragging || state.focused || state.bypassed);
        EXPECT_FALSE (state.modulation.has_value());
        EXPECT_FALSE (state.arcColour.has_value());
        EXPECT_EQ (state.varyRange, 0.0f);
        EXPECT_EQ (state.varyLive, 0.0f);
    }

    // With no bipolar property, a range that spans zero puts the origin at zero's place in it, for
    // example −20 to 60 gives 20 / 80 = 0.25. Bipolar false keeps the origin at 0. Bipolar true
    // with zero outside the range gives 0 below the range and 1 above it.
    TEST (KnobState, ArcOriginFollowsTheBipolarRule)
    {
        struct Case
        {
            const char* what;
            double minimum, maximum;
            juce::var bipolar;
            float origin;
        };
        const Case cases[]{
            { "range across zero", -12.0, 12.0, {}, 0.5f },
            { "range across zero, bipolar off", -12.0, 12.0, false, 0.0f },
            { "asymmetric range across zero", -20.0, 60.0, {}, 0.25f },
            { "positive range", 0.0, 100.0, {}, 0.0f },
            { "bipolar on, zero below the range", 20.0, 20000.0, true, 0.0f },
            { "bipolar on, zero above the range", -60.0, -6.0, true, 1.0f },
        };

        for (const auto& c : cases)
        {
            // The value and the default both sit at the minimum, so only the range and the
            // property decide the origin.
            auto slider = makeSlider ({ c.minimum, c.maximum, 0.0, c.minimum, c.minimum });

            // A void var means the property is left unset, which is not the same as setting it to
            // false.
            if (!c.bipolar.isVoid())
                slider->getProperties().set ("bipolar", c.bipolar);

            EXPECT_FLOAT_EQ (stateOf (*slider).origin, c.origin) << c.what;
        }
    }

    // The tolerance is 0.001 of the range plus half the interval. On 0 to 100, continuous, that is
    // 0.1: a distance of 0.09 counts as at the default, and 0.1 does not. With an interval of 1 it
    // is 0.6: a distance of 0.59 is in, and 0.6 is out.
    TEST (KnobState, AtDefaultWithinAThousandthOfTheRangePlusHalfAStep)
    {
        struct Case
        {
            double interval, value, defaultValue;
            bool atDefault;
        };
        const Case cases[]{
            { 0.0, 49.91, 50.0, true },
            { 0.0, 50.09, 50.0, true },
            { 0.0, 50.1, 50.0, false },
            { 0.0, 49.9, 50.0, false },
            { 1.0, 50.0, 49.41, true },
            { 1.0, 50.0, 50.59, true },
            { 1.0, 50.0, 49.4, false },
            { 1.0, 50.0, 50.6, false },
        };

        for (const auto& c : cases)
        {
            auto slider = makeSlider ({ 0.0, 100.0, c.interval, c.value, c.defaultValue });
            EXPECT_EQ (stateOf (*slider).atDefault, c.atDefault) << "value " << c.value << " default " << c.defaultValue
                                                                 << " interval " << c.interval;
        }
    }

    // defaultPos is (default − minimum) / range, clamped to 0..1: a default of 25 gives 0.25, −40
    // gives 0, and 250 gives 1.
    TEST (KnobState, DefaultPositionIsClampedIntoTheRange)
    {
        struct Case
        {
            double defaultValue;
            float position;
        };
        for (const auto& c : { Case{ 25.0, 0.25f }, Case{ -40.0, 0.0f }, Case{ 250.0, 1.0f } })
        {
            auto slider = makeSlider ({ 0.0, 100.0, 0.0, 50.0, c.defaultValue });
            EXPECT_FLOAT_EQ (stateOf (*slider).defaultPos, c.position) << c.defaultValue;
        }
    }

    // Preview 1 shows hover, 2 shows hover and drag, 3 shows focus, and 5 shows nothing. A
    // disabled slider loses hover and drag but keeps focus.
    TEST (KnobState, PreviewStatesShowHoverDragAndFocusButOnlyFocusWhenDisabled)
    {
        struct Case
        {
            int preview;
            bool enabled;
            bool hovered, dragging, focused;
        };
        const Case cases[]{
            { 0, true, false, false, false },
            { 1, true, true, false, false },
            { 2, true, true, true, false },
            { 3, true, false, false, true },
            { 5, true, false, false, false },
            { 1, false, false, false, false },
            { 2, false, false, false, false },
            { 3, false, false, false, true },
        };

        for (const auto& c : cases)
        {
            auto slider = makeSlider ({});
            slider->getProperties().set ("vtKnobPreviewState", c.preview);
            slider->setEnabled (c.enabled);
            const auto state = stateOf (*slider);

            EXPECT_EQ (state.enabled, c.enabled) << c.preview;
            EXPECT_EQ (state.hovered, c.hovered) << c.preview << " enabled " << c.enabled;
            EXPECT_EQ (state.dragging, c.dragging) << c.preview << " enabled " << c.enabled;
            EXPECT_EQ (state.focused, c.focused) << c.preview << " enabled " << c.enabled;
        }
    }

    TEST (KnobState, ADisabledParentDisablesTheKnob)
    {
        // juce::Component::isEnabled also looks at parent components, so disabling the parent
        // disables the knob without calling setEnabled on the slider.
        juce::Component parent;
        auto slider = makeSlider ({});
        parent.addAndMakeVisible (*slider);
        parent.setEnabled (false);

        EXPECT_FALSE (stateOf (*slider).enabled);
    }

    // A modulation value and colour without a depth give no ring. A depth alone gives a ring with
    // value 0, a fixed colour, not readable, and with neither a range nor a marker.
    TEST (KnobState, ModulationRingExistsOnlyWithADepth)
    {
        auto slider = makeSlider ({});
        slider->getProperties().set ("modValue", 0.5);
        slider->getProperties().set ("modColour", (int) 0xff112233);
        EXPECT_FALSE (stateOf (*slider).modulation.has_value());

        auto depthOnly = makeSlider ({});
        depthOnly->getProperties().set ("modDepth", 0.2);
        const auto ring = stateOf (*depthOnly).modulation;
        ASSERT_TRUE (ring.has_value());
        EXPECT_FLOAT_EQ (ring->modDepth, 0.2f);
        EXPECT_EQ (ring->modValue, 0.0f);
        EXPECT_EQ (ring->modColour.getARGB(), 0xff8fb88du);
        EXPECT_FALSE (ring->readable);
        EXPECT_FALSE (ring->modRange.has_value());
        EXPECT_FALSE (ring->modMarker.has_value());

        // Once the first slider gets a depth, its earlier modValue and modColour take effect.
        slider->getProperties().set ("modDepth", 0.1);
        slider->getProperties().set ("vtReadableModulation", true);
        const auto full = stateOf (*slider).modulation;
        ASSERT_TRUE (full.has_value());
        EXPECT_FLOAT_EQ (full->modValue, 0.5f);
        EXPECT_EQ (full->modColour.getARGB(), 0xff112233u);
        EXPECT_TRUE (full->readable);
    }

    TEST (KnobState, VaryArcColourAndBypassComeFromTheSlidersOwnProperties)
    {
        juce::Component parent;
        auto slider = makeSlider ({});
        parent.addAndMakeVisible (*slider);
        // Only the slider's own properties are read: bypass set on the parent leaves bypassed
        // false.
        parent.getProperties().set ("vtBypassed", true); // a parent's property does not count

        slider->getProperties().set ("vtVaryRange", 0.3);
        slider->getProperties().set ("vtVaryLive", -0.75);
        slider->getProperties().set ("arcColour", (int) 0xffa596d6);
        auto state = stateOf (*slider);

        EXPECT_FLOAT_EQ (state.varyRange, 0.3f);
        EXPECT_FLOAT_EQ (state.varyLive, -0.75f);
        ASSERT_TRUE (state.arcColour.has_value());
        EXPECT_EQ (state.arcColour->getARGB(), 0xffa596d6u);
        EXPECT_FALSE (state.bypassed);

        slider->getProperties().set ("vtBypassed", true);
        EXPECT_TRUE (stateOf (*slider).bypassed);
    }

    TEST (KnobState, ArgbColoursReadTheSameFromIntInt64AndDoubleValues)
    {
        // Opaque colours lie above 0x7fffffff, so only the int form is negative.
        const juce::var forms[]{ (int) 0xffa596d6, (juce::int64) 0xffa596d6, 4289042134.0 };

        // The three vars carry one ARGB value as int, int64 and double, and each must yield the
        // same arc and modulation colours.
        for (const auto& argb : forms)
        {
            auto slider = makeSlider ({});
            slider->getProperties().set ("arcColour", argb);
            slider->getProperties().set ("modDepth", 0.1);
            slider->getProperties().set ("modColour", argb);
            const auto state = stateOf (*slider);

            ASSERT_TRUE (state.arcColour.has_value()) << argb.toString();
            EXPECT_EQ (state.arcColour->getARGB(), 0xffa596d6u) << argb.toString();
            ASSERT_TRUE (state.modulation.has_value()) << argb.toString();
            EXPECT_EQ (state.modulation->modColour.getARGB(), 0xffa596d6u) << argb.toString();
        }
    }
} // namespace
