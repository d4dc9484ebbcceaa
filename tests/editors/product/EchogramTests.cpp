// The echogram over a real product processor: the meters it takes, what it does while no audio
// is processed, when it draws its costly picture again, and what that picture shows.

#include "editors/product/Echogram.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/support/ProcessorFixture.h"
#include "tests/ui/RenderHarness.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using canyon_bloom::Echogram;

    class EchogramTest : public aurelle_test::ProcessorFixture
    {
    protected:
        Echogram echogram{ processor };

        void SetUp() override
        {
            prepare();
            echogram.setSize (336, 48); // the "tail" cell at scale 1
        }

        // Blocks of a square wave of this peak level, long enough to pass the pre-delay.
        void processLevel (float level, int blocks = 4)
        {
            juce::AudioBuffer<float> buffer (2, 480);
            juce::MidiBuffer midi;

            for (int block = 0; block < blocks; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (channel, i, (i / 24) % 2 == 0 ? level : -level);
                processor.processBlock (buffer, midi);
            }
        }

        juce::Image render (float pixelScale = 1.0f) { return vt::test::renderComponent (echogram, pixelScale); }

        // Pixels in the area whose colour is near the echogram's lavender (taps and wet line).
        static int countLavender (const juce::Image& image, juce::Rectangle<int> area)
        {
            int count = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto c = image.getPixelAt (x, y);
                    count += (c.getBlue() > c.getRed() + 20 && c.getBlue() > c.getGreen() + 20 && c.getBlue() > 90) ? 1 : 0;
                }
            return count;
        }
    };

    TEST_F (EchogramTest, takesTheMetersOnlyWhenABlockWasProcessed)
    {
        processLevel (0.25f);
        const auto wetPeak = processor.wetPeak.load();
        ASSERT_GT (wetPeak, 0.0f);

        echogram.update (1.0 / 60.0);
        EXPECT_FLOAT_EQ (echogram.getInputGlow(), 0.5f); // twice the input peak
        EXPECT_FLOAT_EQ (echogram.getWetLevel(), wetPeak);
        EXPECT_FLOAT_EQ (processor.inputPeak.load(), 0.0f); // taken by exchange
        EXPECT_FLOAT_EQ (processor.wetPeak.load(), 0.0f);

        // No block since: the host stopped calling the processor, so nothing fades.
        echogram.update (0.1);
        EXPECT_FLOAT_EQ (echogram.getInputGlow(), 0.5f);
        EXPECT_FLOAT_EQ (echogram.getWetLevel(), wetPeak);

        // A silent block lets both fall from where they were.
        processLevel (0.0f, 1);
        const auto wetAfterSilence = processor.wetPeak.load();
        echogram.update (0.1);
        EXPECT_NEAR (echogram.getInputGlow(), 0.5f * std::exp (-0.1f / 0.12f), 1.0e-6f);
        EXPECT_NEAR (echogram.getWetLevel(), std::max (wetPeak * std::exp (-0.1f / 0.35f), wetAfterSilence), 1.0e-6f);
    }

    TEST_F (EchogramTest, readsTheSettingsThroughTheProcessor)
    {
        set ("decayman", 1.0f);
        set ("decay", 4.0f);
        set ("type", 3.0f); // Plate: no early reflections
        set ("predelay", 30.0f);
        processSilence (480); // the value slots follow at the next block

        const auto settings = echogram.readSettings();
        EXPECT_FLOAT_EQ (settings.decaySeconds, processor.getEffectiveDecay());
        EXPECT_NEAR (settings.decaySeconds, 4.0f, 1.0e-3f);
        EXPECT_NEAR (settings.predelayMs, 30.0f, 1.0e-3f);
        EXPECT_FLOAT_EQ (settings.earlyLevel, 0.0f);
        EXPECT_FALSE (settings.freeze);
    }

    TEST_F (EchogramTest, drawsTheCostlyPictureOnlyWhenSizeOrAVisibleSettingChanges)
    {
        render();
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 1);
        render();
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 1);

        // A decay change that alters the read-out draws again, once.
        set ("decayman", 1.0f);
        set ("decay", 3.3f);
        processSilence (480);
        render();
        render();
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 2);
        EXPECT_EQ (echogram.getRenderedSettings(), echogram.readSettings());

        // Another size, and another pixel density (a display with twice the pixels), each draw once.
        echogram.setSize (400, 60);
        render();
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 3);
        render (2.0f);
        render (2.0f);
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 4);

        // A pre-delay change far below a pixel keeps the picture.
        set ("predelay", processor.getValueTreeState().getRawParameterValue ("predelay")->load() + 0.001f);
        processSilence (480);
        render (2.0f);
        EXPECT_EQ (echogram.getBackgroundRenderCount(), 4);
    }

    TEST_F (EchogramTest, aNewReadoutTextAloneDrawsOnlyTheTextAgainAsTheWholePictureWouldShowIt)
    {
        set ("decayman", 1.0f);
        const auto frame = canyon_bloom::computeEchogramFrame (336.0f, 48.0f, 1.0f);
        const auto split = (int) std::ceil (frame.readout.getX() + 5.0f);

        // Each pair moves no curve point, tap or decade line by a pixel but changes the text; the
        // second has the 10 s decade label, the one nearest the read-out.
        for (const auto& [from, to] : { std::pair (2.5f, 2.51f), std::pair (14.0f, 14.1f) })
        {
            SCOPED_TRACE (to);
            set ("decay", from);
            processSilence (480);
            const auto before = render();
            const auto pictures = echogram.getBackgroundRenderCount();
            const auto texts = echogram.getReadoutRenderCount();

            set ("decay", to);
            processSilence (480);
            const auto after = render();
            render();
            EXPECT_EQ (echogram.getBackgroundRenderCount(), pictures);
            EXPECT_EQ (echogram.getReadoutRenderCount(), texts + 1) << "drawn once";
            EXPECT_EQ (echogram.getReadoutSettings(), echogram.readSettings());

            // Left of the text the picture is the one drawn before; the text's strip is what a
            // picture drawn afresh shows there.
            Echogram fresh (processor);
            fresh.setSize (336, 48);
            const auto afresh = vt::test::renderComponent (fresh);
            const vt::test::ScopedFailureDump dump (after, "readout");
            int differentLeft = 0;
            int differentText = 0;
            int changedText = 0;

            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 336; ++x)
                {
                    const auto pixel = after.getPixelAt (x, y);
                    (x < split ? differentLeft : differentText) += pixel != (x < split ? before : afresh).getPixelAt (x, y) ? 1 : 0;
                    changedText += x >= split && pixel != before.getPixelAt (x, y) ? 1 : 0;
                }

            EXPECT_EQ (differentLeft, 0);
            EXPECT_EQ (differentText, 0);
            EXPECT_GT (changedText, 10) << "the new text shows";
        }
    }

    TEST_F (EchogramTest, freezeShowsTheFlatCurveTheRoseReadoutAndNoTaps)
    {
        const auto frame = canyon_bloom::computeEchogramFrame (336.0f, 48.0f, 1.0f);
        const auto plot = frame.plot.toNearestInt();
        const auto readoutText = juce::Rectangle<int> ((int) frame.readout.getX() + 6, 9 + 14, 50, 14);

        processLevel (0.5f); // lights the taps
        echogram.update (1.0 / 60.0);
        const auto normal = render();
        vt::test::ScopedFailureDump dumpNormal (normal, "normal");
        EXPECT_GT (countLavender (normal, plot), 20);

        set ("freeze", 1.0f);
        processSilence (480);
        const auto frozen = render();
        vt::test::ScopedFailureDump dumpFrozen (frozen, "frozen");

        // The rose of "Freeze": red well above green and blue.
        int rose = 0;
        for (int y = readoutText.getY(); y < readoutText.getBottom(); ++y)
            for (int x = readoutText.getX(); x < readoutText.getRight(); ++x)
            {
                const auto c = frozen.getPixelAt (x, y);
                rose += (c.getRed() > 150 && c.getRed() > c.getGreen() + 40 && c.getRed() > c.getBlue() + 40) ? 1 : 0;
            }
        EXPECT_GT (rose, 10);

        // Only the wet line may still be lavender; it spans the plot at one height, taps would stand upright.
        const auto wet = canyon_bloom::computeWetLine (frame, echogram.getWetLevel());
        auto belowLine = plot.withTop (juce::roundToInt (wet.y + 4.0f));
        EXPECT_EQ (countLavender (frozen, belowLine.withTrimmedRight (8)), 0);
    }

    TEST_F (EchogramTest, twiceThePixelsGiveAPictureDrawnAtTwiceTheResolution)
    {
        const auto image = render (2.0f);
        vt::test::ScopedFailureDump dump (image, "scale2");
        ASSERT_EQ (image.getWidth(), 672);
        ASSERT_EQ (image.getHeight(), 96);

        // The curve stands where the logical curve maps at twice the pixels: lit on it, dark above it.
        const auto frame = canyon_bloom::computeEchogramFrame (336.0f, 48.0f, 1.0f);
        const auto curve = canyon_bloom::computeDecayCurve (frame, echogram.readSettings());
        const auto point = (curve[120] * 2.0f).roundToInt();
        const auto brightness = [&image] (int x, int y)
        {
            const auto c = image.getPixelAt (x, y);
            return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
        };
        EXPECT_GT (brightness (point.x, point.y), brightness (point.x, point.y - 4) + 30);
    }
} // namespace
