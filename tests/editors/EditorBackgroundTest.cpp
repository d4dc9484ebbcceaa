#include "editors/LayoutEditor.h"
#include "editors/product/ProductLayout.h"
#include "processor/StateTestSupport.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/ui/RenderHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

// What the editor base keeps between repaints, its background picture with the layout's section
// panels, against the same painted with vectors, on the layout-driven editor with the product's
// layout.
namespace
{
    using namespace aurelle_test;

    class EditorBackgroundTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            pumpMessages();
            editor.setSize (800, 500);
        }

        ScopedTemporaryHome home;
        canyon_bloom::CanyonBloomProcessor processor;
        effect_layout::Editor editor{ processor, canyon_bloom::describeLayout(), {} };
    };

    // The largest difference of any channel of any pixel between two pictures of one size.
    int largestChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        EXPECT_EQ (a.getBounds(), b.getBounds());
        int largest = 0;
        for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
            for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                    largest = juce::jmax (largest, std::abs (d));
            }
        return largest;
    }

    // The kept background against the same steps painted with vectors, in both arrangements, at
    // pixel scales 1 and 2; the first frame at a size makes the picture, the second only
    // composites it.
    TEST_F (EditorBackgroundTest, theKeptBackgroundLooksLikeTheBackgroundPaintedDirectly)
    {
        struct Case
        {
            bool layout;
            juce::Point<int> size;
        };

        for (const auto& c : { Case{ false, { 800, 500 } }, Case{ true, { 872, 336 } }, Case{ true, { 1308, 504 } }, Case{ true, { 600, 231 } } })
        {
            if (c.layout && !editor.usesLayoutArrangement())
                editor.initialise();

            editor.setSize (c.size.x, c.size.y);

            for (const auto pixelScale : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (c.size.toString() + " at pixel scale " + juce::String (pixelScale));
                const auto direct = vt::test::renderOffscreen (
                    c.size.x, c.size.y, [&] (juce::Graphics& g)
                    {
                        editor.paintBackground (g);
                        editor.paintBody (g, editor.getBodyBounds()); },
                    {}, pixelScale);

                for (int frame = 0; frame < 2; ++frame)
                {
                    const auto renders = editor.getBackgroundRenderCount();
                    const auto kept = vt::test::renderOffscreen (
                        c.size.x, c.size.y, [&] (juce::Graphics& g)
                        { editor.paint (g); },
                        {}, pixelScale);
                    const vt::test::ScopedFailureDump dump (kept, juce::String (c.size.x) + "x" + juce::String (pixelScale));

                    EXPECT_LE (largestChannelDifference (kept, direct), 1);
                    EXPECT_EQ (editor.getBackgroundLayer().getWidth(), juce::roundToInt ((float) c.size.x * pixelScale));
                    EXPECT_EQ (editor.getBackgroundRenderCount(), renders + (frame == 0 ? 1 : 0));
                }
            }
        }
    }

    // A new size, or a new scale at the same size, makes the picture again; a repaint does not.
    TEST_F (EditorBackgroundTest, theKeptBackgroundFollowsSizeAndScale)
    {
        const auto paintOnce = [this]
        { vt::test::renderOffscreen (editor.getWidth(), editor.getHeight(), [this] (juce::Graphics& g)
                                     { editor.paint (g); }); };

        editor.setSize (872, 336);
        paintOnce();
        const auto first = editor.getBackgroundRenderCount();
        paintOnce();
        EXPECT_EQ (editor.getBackgroundRenderCount(), first);

        // The same size with the layout's design size: the scale goes from 1.09 to 1.
        editor.initialise();
        paintOnce();
        EXPECT_EQ (editor.getBackgroundRenderCount(), first + 1);

        editor.setSize (1308, 504);
        paintOnce();
        paintOnce();
        EXPECT_EQ (editor.getBackgroundRenderCount(), first + 2);
        EXPECT_EQ (editor.getBackgroundLayer().getBounds(), juce::Rectangle<int> (0, 0, 1308, 504));

        // The drop highlight is drawn over the children and leaves the picture alone; its top
        // edge (1.5 pixels wide around y 101) shows on the next paint.
        const juce::Colour accent (processor.getAccentColour());
        const juce::Rectangle<int> edge (110, 101, 20, 1);
        EXPECT_GT (vt::test::PixelProbe (vt::test::renderComponent (editor)).countDifferent (edge, accent, 40), 0);
        editor.getDropArea = [] (juce::Point<int> p)
        { return juce::Rectangle<int> (p.x, p.y, 40, 40); };
        editor.fileDragMove ({}, 100, 100);
        const auto highlighted = vt::test::renderComponent (editor);
        const vt::test::ScopedFailureDump dump (highlighted, "highlight");
        EXPECT_EQ (vt::test::PixelProbe (highlighted).countDifferent (edge, accent, 40), 0);
        EXPECT_EQ (editor.getBackgroundRenderCount(), first + 2);
    }

    class LaneEditor : public effect_layout::Editor
    {
    public:
        explicit LaneEditor (ambient::BaseProcessor& p) :
            effect_layout::Editor (p, canyon_bloom::describeLayout(), {}) {}
        void switchLanesOff()
        {
            laneActive = [] (const vt::layout::Result::LaneStrip&)
            { return false; };
        }
    };

    // Lanes whose activity can change keep the sections out of the picture: once they are set,
    // the next frame makes the picture again without them and paints them over it, never twice.
    TEST_F (EditorBackgroundTest, lanesSetLaterTakeTheSectionsOutOfThePicture)
    {
        LaneEditor lanes (processor);
        lanes.initialise();
        const auto paintOnce = [&lanes]
        { return vt::test::renderOffscreen (lanes.getWidth(), lanes.getHeight(), [&lanes] (juce::Graphics& g)
                                            { lanes.paint (g); }); };
        const auto withSections = paintOnce();
        const auto renders = lanes.getBackgroundRenderCount();

        lanes.switchLanesOff();
        EXPECT_LE (largestChannelDifference (paintOnce(), withSections), 1); // still the kept picture
        const auto again = paintOnce();
        EXPECT_EQ (lanes.getBackgroundRenderCount(), renders + 1);

        const auto direct = vt::test::renderOffscreen (lanes.getWidth(), lanes.getHeight(), [&lanes] (juce::Graphics& g)
                                                       {
                                                           lanes.paintBackground (g);
                                                           lanes.paintBody (g, lanes.getBodyBounds()); });
        EXPECT_LE (largestChannelDifference (again, direct), 1);
        // This layout has no lane strips, so the sections look as before.
        EXPECT_LE (largestChannelDifference (again, withSections), 1);
    }
}
