/*
 * Tests the render harness itself: scaled offscreen rendering, PNG dumps that read back as the
 * same pixels, synthetic mouse events, and real keyboard focus in a desktop window. Only the focus
 * test needs a display; the others run without one.
 */
#include "tests/ui/RenderHarness.h"
#include "ui/KnobState.h"

#include <gtest/gtest.h>

namespace
{
    using vt::test::PixelProbe;

    TEST (RenderHarness, PixelScaleMultipliesTheImageAndReachesThePainter)
    {
        float seenScale = 0.0f;
        const auto paint = [&] (juce::Graphics& g)
        {
            seenScale = g.getInternalContext().getPhysicalPixelScaleFactor();
            g.setColour (juce::Colours::red);
            // In logical pixels: the painter never sees the image's physical size.
            g.fillRect (10, 5, 10, 5);
        };
        // A 30 × 20 canvas at scale 2 gives a 60 × 40 image. The red rectangle (10, 5, 10, 5)
        // covers physical (20, 10, 20, 10), which is 200 pixels, each differing from black.
        const auto image = vt::test::renderOffscreen (30, 20, paint, juce::Colours::black, 2.0f);
        const PixelProbe probe (image);

        EXPECT_EQ (image.getWidth(), 60);
        EXPECT_EQ (image.getHeight(), 40);
        EXPECT_FLOAT_EQ (seenScale, 2.0f);
        EXPECT_EQ (probe.countDifferent (image.getBounds(), juce::Colours::black), 20 * 10);
        EXPECT_EQ (probe.countDifferent ({ 20, 10, 20, 10 }, juce::Colours::red), 0);
        // Columns 0 to 19 lie entirely left of the red, so the brightest pixel there is black.
        EXPECT_EQ (probe.maxBrightness ({ 0, 0, 20, 40 }), 0);
        EXPECT_EQ (probe.average ({ 20, 10, 20, 10 }).getARGB(), juce::Colours::red.getARGB());
    }

    TEST (RenderHarness, DumpedPicturesReadBackAsTheImage)
    {
        const auto image = vt::test::renderOffscreen (12, 8, [] (juce::Graphics& g)
                                                      { g.fillAll (juce::Colours::orange); });
        // The dump is written even though nothing failed. It goes to the real dump folder and is
        // deleted at the end of the test.
        const auto file = vt::test::dumpImage (image, "probe");

        ASSERT_TRUE (file.existsAsFile());
        EXPECT_TRUE (file.isAChildOf (vt::test::getFailureDumpFolder()));
        const auto readBack = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (readBack.getWidth(), 12);
        // Pixel (3, 3) is well inside the 12 × 8 image, away from its edges.
        EXPECT_EQ (readBack.getPixelAt (3, 3).getARGB(), juce::Colours::orange.getARGB());
        file.deleteFile();
    }

    TEST (RenderHarness, MouseEventsArriveAtTheirPositionWithTheirModifiers)
    {
        juce::Component component;
        component.setBounds (0, 0, 50, 50);
        const auto event = vt::test::makeMouseEvent (component, { 5.0f, 6.0f }, juce::ModifierKeys::altModifier);

        // The event component is set, so the position is in this component's coordinates.
        EXPECT_EQ (event.eventComponent, &component);
        EXPECT_EQ (event.position, juce::Point<float> (5.0f, 6.0f));
        EXPECT_TRUE (event.mods.isAltDown());
    }

    TEST (RenderHarness, DesktopWindowGivesRealKeyboardFocus)
    {
        AURELLE_REQUIRE_DISPLAY();

        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setBounds (0, 0, 80, 80);
        slider.setWantsKeyboardFocus (true);
        const vt::test::ScopedDesktopWindow window (slider);
        // The grab happens after the window exists, while the slider is on the desktop.
        slider.grabKeyboardFocus();

        EXPECT_TRUE (slider.isOnDesktop());
        // Only the focused field of the knob state is checked here.
        EXPECT_TRUE (vt::makeKnobState (slider, 0.0f, 0.0f, 1.0f).focused);
    }
} // namespace
