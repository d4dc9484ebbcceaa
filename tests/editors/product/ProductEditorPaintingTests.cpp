// What the product editor paints on every tick: its kept pictures give the pixels of painting
// everything with vectors, a frame painted again is identical and draws nothing again, a
// switch's new state shows at once, and the knobs' captions keep apart down to the smallest
// scale while keeping their designed size at scale 1.

#include "editors/Knob.h"
#include "editors/product/CanyonBloomEditor.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorFixture.h"
#include "tests/ui/RenderHarness.h"
#include "ui/KeyedComponentImage.h"
#include "ui/KnobReadout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using canyon_bloom::CanyonBloomEditor;

    // The largest difference of red, green or blue, and where it first is.
    int largestDifference (const juce::Image& a, const juce::Image& b, juce::Point<int>* where = nullptr)
    {
        if (a.getBounds() != b.getBounds())
            return 256;

        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                    if (std::abs (d) > largest)
                    {
                        largest = std::abs (d);
                        if (where != nullptr)
                            *where = { x, y };
                    }
            }

        return largest;
    }

    // One more composite of 8-bit premultiplied pixels than painting straight onto the panel
    // is a level or two. JUCE 7.0.5's software renderer also does not draw every stroke alike
    // at every device position (the preset bar's Next chevron painted with its bar at x 0 and at
    // x 184 differs by 25 levels in two pixels), and a kept picture is drawn near its own
    // origin: a few antialiased pixels of the whole editor may differ by that much.
    constexpr int maxChannelDifference = 2;
    constexpr int maxStrokeDifference = 32;
    constexpr int maxPixelsBeyondRounding = 48;

    int countBeyondRounding (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                    if (std::abs (d) > maxChannelDifference)
                    {
                        ++count;
                        break;
                    }
            }

        return count;
    }

    bool hasVectorPixels (const juce::Image& frame, const juce::Image& vectors)
    {
        return largestDifference (frame, vectors) <= maxStrokeDifference && countBeyondRounding (frame, vectors) <= maxPixelsBeyondRounding;
    }

    void expectVectorPixels (const juce::Image& frame, const juce::Image& vectors)
    {
        juce::Point<int> where;
        EXPECT_LE (largestDifference (frame, vectors, &where), maxStrokeDifference) << "at " << where.toString();
        EXPECT_LE (countBeyondRounding (frame, vectors), maxPixelsBeyondRounding);
    }

    class ProductEditorPainting : public aurelle_test::ProcessorFixture
    {
    protected:
        void SetUp() override
        {
            // The processor takes its first undo snapshot from a posted message: every test
            // starts once it is there, as an editor opened in a host does.
            ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([this]
                                                          { return processor.getHistorySize() > 0; },
                                                          10000));
        }

        std::unique_ptr<juce::AudioProcessorEditor> created{ processor.createEditor() };
        CanyonBloomEditor& editor = dynamic_cast<CanyonBloomEditor&> (*created);

        void setScale (float scale)
        {
            editor.setSize (juce::roundToInt (872.0f * scale), juce::roundToInt (336.0f * scale));
        }

        std::vector<juce::Component*> keptChildren()
        {
            std::vector<juce::Component*> kept;

            for (auto* child : editor.getChildren())
                if (child->getCachedComponentImage() != nullptr)
                    kept.push_back (child);

            return kept;
        }

        // The editor as it paints without any kept picture of a child.
        juce::Image renderWithVectors()
        {
            // Each child painted itself, as JUCE paints a child without a kept picture.
            juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (image);
                editor.paint (g);

                for (auto* child : editor.getChildren())
                {
                    if (!child->isVisible())
                        continue;

                    const juce::Graphics::ScopedSaveState saved (g);
                    g.reduceClipRegion (child->getBounds());
                    g.setOrigin (child->getPosition());
                    child->paintEntireComponent (g, false);
                }

                editor.paintOverChildren (g);
            }
            return image;
        }

        juce::Image render() { return vt::test::renderComponent (editor); }

        std::vector<ambient::Knob*> knobs()
        {
            std::vector<ambient::Knob*> found;

            for (auto* child : editor.getChildren())
                if (auto* knob = dynamic_cast<ambient::Knob*> (child))
                    found.push_back (knob);

            return found;
        }
    };

    TEST_F (ProductEditorPainting, keptPicturesGiveTheVectorPaintingsPixelsAndAnUnchangedFrameDrawsNothingAgain)
    {
        for (const auto scale : { 1.0f, 2.0f, 0.6f })
        {
            SCOPED_TRACE (scale);
            setScale (scale);
            const auto frame = render();
            const vt::test::ScopedFailureDump dump (frame, "frame");

            if (juce::SystemStats::getEnvironmentVariable ("AURELLE_UI_DUMP_DIR", {}).isNotEmpty())
                vt::test::dumpImage (frame, "scale-" + juce::String (scale));

            const auto vectors = renderWithVectors();
            const vt::test::ScopedFailureDump vectorDump (vectors, "vectors");
            expectVectorPixels (frame, vectors);

            const auto kept = keptChildren();
            EXPECT_GE (kept.size(), 10u) << "bars, dice, switches and the space-type box keep pictures";

            std::vector<int> before;
            for (auto* child : kept)
                if (auto* keyed = dynamic_cast<vt::KeyedComponentImage*> (child->getCachedComponentImage()))
                    before.push_back (keyed->getRenderCount());

            const auto renders = editor.getBackgroundRenderCount();
            editor.repaint(); // what each tick asks for
            for (const auto& cell : editor.getLayout().cells)
                if (auto* view = editor.getView (cell.name))
                    view->repaint();

            EXPECT_EQ (largestDifference (render(), frame), 0);
            EXPECT_EQ (editor.getBackgroundRenderCount(), renders);

            size_t i = 0;
            for (auto* child : kept)
                if (auto* keyed = dynamic_cast<vt::KeyedComponentImage*> (child->getCachedComponentImage()))
                    EXPECT_EQ (keyed->getRenderCount(), before[i++]) << child->getName();
        }
    }

    TEST_F (ProductEditorPainting, aSwitchTurnedOnShowsLitInTheNextFrame)
    {
        auto& freeze = *editor.getView ("freeze");
        const auto bounds = freeze.getBounds();
        const auto off = render();

        set ("freeze", 1.0f);
        ASSERT_TRUE (dynamic_cast<juce::Button&> (freeze).getToggleState());
        const auto on = render();
        const vt::test::ScopedFailureDump dump (on, "freeze-on");

        EXPECT_GT (largestDifference (on.getClippedImage (bounds), off.getClippedImage (bounds)), 20);
        expectVectorPixels (on, renderWithVectors());
    }

    // What the kept pictures hold must follow the host: a changed manual-decay switch (drawn into
    // the kept background with the decay box) or space type (a kept picture of its box) shows
    // after one refresh as an editor opened afresh on the same settings paints it.
    TEST_F (ProductEditorPainting, aHostChangeShowsAfterOneRefreshAsAFreshEditorPaintsIt)
    {
        const struct
        {
            const char* id;
            float value;
        } changes[] = { { "decayman", 1.0f }, { "type", 3.0f }, { "decayman", 0.0f } };

        auto before = render();
        for (const auto& change : changes)
        {
            SCOPED_TRACE (testing::Message() << change.id << " " << change.value);
            set (change.id, change.value);

            std::unique_ptr<juce::AudioProcessorEditor> fresh{ processor.createEditor() };
            fresh->setSize (editor.getWidth(), editor.getHeight());
            const auto expected = vt::test::renderComponent (*fresh);
            const vt::test::ScopedFailureDump freshDump (expected, "fresh");

            // The editor applies the change on its 33 ms tick, and the random bar's Undo (which
            // the change makes available) follows on the bar's own 250 ms poll: wait for the
            // picture compared, not for a number of ticks, so a busy machine or the timers'
            // phase cannot decide. A kept picture that never follows fails at the deadline.
            juce::Image updated;
            const auto followed = aurelle_test::pumpMessagesUntil ([&]
                                                                   {
                                                                       updated = render();
                                                                       return hasVectorPixels (updated, expected); },
                                                                   10000);
            const vt::test::ScopedFailureDump dump (updated, "updated");
            EXPECT_TRUE (followed) << "the picture never showed the change";
            EXPECT_GT (largestDifference (updated, before), 20) << "the change shows at all";
            expectVectorPixels (updated, expected);
            before = updated;
        }
    }

    TEST_F (ProductEditorPainting, captionsKeepTheirDesignedSizeAtScaleOneAndKeepApartAtEveryScale)
    {
        setScale (1.0f);
        for (auto* knob : knobs())
            EXPECT_FLOAT_EQ (knob->getCaptionFont().getHeight(), 12.0f) << knob->getCaption();

        for (const auto scale : { 0.6f, 0.75f, 1.0f, 1.5f, 2.5f })
        {
            SCOPED_TRACE (scale);
            setScale (scale);
            const auto all = knobs();
            ASSERT_EQ (all.size(), 12u);

            for (auto* knob : all)
            {
                // Every caption keeps a margin of two scaled units (at least 1.5 px) from its
                // cell's edges, so two side by side keep twice that between them.
                const auto caption = knob->getCaptionBounds();
                const auto k = (float) knob->getWidth() / knob->getMetrics()->cellWidth;
                const auto margin = juce::jmax (2.0f * k, 1.5f) - 0.01f;
                EXPECT_GE (caption.getX(), margin) << knob->getCaption();
                EXPECT_LE (caption.getRight(), (float) knob->getWidth() - margin) << knob->getCaption();
                EXPECT_GE (knob->getCaptionFont().getHeight(), juce::jmin (8.0f, 12.0f * scale)) << knob->getCaption();

                // The value box's text, at its longest (the maximum), keeps inside the box, which
                // keeps a scaled unit from either edge of the cell.
                auto& slider = knob->getSlider();
                const auto longest = slider.getTextFromValue (slider.getMaximum());
                EXPECT_LE (vt::knob_painter_detail::getValueTextWidth (longest, k, false, (float) knob->getWidth()),
                           (float) knob->getWidth() - 2.0f * k - 2.0f * juce::jmax (2.0f * k, 1.0f) + 0.01f)
                    << longest;
            }

            // Captions on one line keep at least a pixel between them.
            for (auto* a : all)
                for (auto* b : all)
                {
                    if (a == b)
                        continue;

                    const auto ca = a->getCaptionBounds() + a->getPosition().toFloat();
                    const auto cb = b->getCaptionBounds() + b->getPosition().toFloat();

                    if (ca.getY() < cb.getBottom() && cb.getY() < ca.getBottom())
                        EXPECT_FALSE (ca.expanded (0.5f, 0.0f).intersects (cb.expanded (0.5f, 0.0f)))
                            << a->getCaption() << " " << ca.toString() << " and " << b->getCaption() << " " << cb.toString();
                }
        }
    }
} // namespace
