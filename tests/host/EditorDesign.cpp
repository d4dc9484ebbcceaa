#include "host/EditorDesign.h"

#include "host/ScreenPictures.h"

#include <gtest/gtest.h>

namespace aurelle_host
{
    juce::Point<int> atDesign (juce::Rectangle<int> editorArea, float x, float y)
    {
        const auto scale = (float) editorArea.getWidth() / (float) designWidth;
        return editorArea.getPosition() + (juce::Point<float> (x, y) * scale).roundToInt();
    }

    void expectTheDesignOnScreen (const juce::Image& image, float scale)
    {
        const auto at = [scale] (float x, float y, float w, float h)
        { return (juce::Rectangle<float> (x, y, w, h) * scale).toNearestInt(); };

        // The header: a dark strip with the light word-mark on the left.
        EXPECT_GT (countBrighterThan (image, at (8, 4, 110, 28), 150), 40 * scale * scale);
        EXPECT_LT (image.getPixelAt (juce::roundToInt (150 * scale), juce::roundToInt (33 * scale)).getBrightness(), 0.2f);

        // Every section shows its title in the title colour, left in its title line.
        const juce::Rectangle<float> titles[]{ { 24, 48, 80, 24 }, { 392, 48, 80, 24 }, { 392, 184, 80, 24 }, { 680, 48, 120, 24 }, { 680, 184, 80, 24 } };
        for (const auto& title : titles)
        {
            SCOPED_TRACE (title.toString());
            EXPECT_GT (countBrighterThan (image, at (title.getX(), title.getY(), title.getWidth(), title.getHeight()), 140),
                       20 * scale * scale);
        }

        // The echogram: a near-black display panel with the bright decay time in its read-out.
        const auto panel = image.getPixelAt (juce::roundToInt (230 * scale), juce::roundToInt (90 * scale));
        EXPECT_LT (panel.getBrightness(), 0.25f);
        EXPECT_GT (countBrighterThan (image, at (294, 96, 60, 16), 170), 15 * scale * scale);

        // The help bar at the foot names the product's tagline in light text.
        EXPECT_GT (countBrighterThan (image, at (30, 312, 160, 20), 120), 30 * scale * scale);
    }
} // namespace aurelle_host
