/*
 * Renders hand-built layout results through Result::paintSections into blank software images and
 * checks the pixels. Each test fills only the Result fields it needs (sections, lane strips,
 * cells, labels). It then reads alpha or brightness at chosen points, or compares whole pixel
 * columns between two renderings that differ in one input, so a mismatch in a column can only come
 * from the drawing that input controls. The paint helper is the single route into the painter, and
 * sameColumn and TitleInk read its images back.
 */
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/layout/Result.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using vt::layout::Result;

    // Draws into a transparent ARGB image (the true flag clears it to zero), so any pixel with
    // alpha above zero was painted by paintSections. Width and height are in device pixels, so
    // callers multiply layout sizes by the scale themselves. An empty laneActive function is
    // passed straight through.
    juce::Image paint (const Result& result, float scale, int width, int height,
                       const std::function<bool (const Result::LaneStrip&)>& laneActive = {})
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        result.paintSections (g, scale, laneActive);
        return image;
    }

    // Compares one pixel column over the half-open range [fromY, toY); an empty range counts as
    // equal.
    bool sameColumn (const juce::Image& a, const juce::Image& b, int x, int fromY, int toY)
    {
        for (int y = fromY; y < toY; ++y)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
        return true;
    }

    // Builds a section named "s" whose natural height equals its bound height, so no slack is
    // involved. Its last two fields are left empty; the title test shows the last one holds the
    // dice cell name.
    Result::Section section (juce::Rectangle<float> bounds)
    {
        return { "s", "Lanes", bounds, bounds.getHeight(), {}, {} };
    }

    // Two lane strips 16 high at the top of a 300 x 200 section; the right one's top is offset.
    Result twoLanes (float rightTopOffset)
    {
        Result result;
        result.sections = { section ({ 0, 0, 300, 200 }) };
        // The left strip spans x 16 to 76 and the right one starts at 200, both 16 high at y 30
        // plus the offset; the separator tests rely on these edges. The palette indices are 0 and
        // 1, and the flag is false for both.
        result.laneStrips = { { "a", "A", 16, 30, 60, 16, 0, false },
                              { "b", "B", 200, 30 + rightTopOffset, 60, 16, 1, false } };
        return result;
    }

    // The point (60, 50) lies inside the 10..110 x 10..70 panel and (290, 190) lies well outside
    // it, both multiplied by the scale, so the panel must move and grow with the scale.
    TEST (LayoutPaintSections, panelIsDrawnOnTheSectionAtTheScale)
    {
        Result result;
        result.sections = { section ({ 10, 10, 100, 60 }) };

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            const auto image = paint (result, scale, (int) (300 * scale), (int) (200 * scale));
            EXPECT_GT (image.getPixelAt ((int) (60 * scale), (int) (50 * scale)).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt ((int) (290 * scale), (int) (190 * scale)).getAlpha(), 0);
        }
    }

    TEST (LayoutPaintSections, separatorRunsBetweenLanesWhoseTopsDifferByAtMostOne)
    {
        // Midway between the strips' edges 76 and 200, from 14 below the strips to 22 above the section's foot.
        const auto aligned = paint (twoLanes (0.0f), 1.0f, 300, 200);
        const auto nearlyAligned = paint (twoLanes (1.0f), 1.0f, 300, 200);
        const auto apart = paint (twoLanes (2.0f), 1.0f, 300, 200);

        // Offsets 0 and 1 both draw the separator at x 138, midway between 76 and 200, from y 70
        // to 170; offset 2 draws none there, so the columns differ.
        EXPECT_FALSE (sameColumn (aligned, apart, 138, 70, 170));
        EXPECT_FALSE (sameColumn (nearlyAligned, apart, 138, 70, 170));
        EXPECT_TRUE (sameColumn (aligned, apart, 120, 70, 170)); // nothing else differs below the strips
        EXPECT_TRUE (sameColumn (aligned, apart, 138, 180, 200)); // the line stops 22 above the foot
    }

    TEST (LayoutPaintSections, separatorCentresOnTheGapBetweenTheLanesContents)
    {
        // The left lane's cells reach 166, the right lane's start at 190: the line moves to 178.
        auto withCells = twoLanes (0.0f);
        // k1 runs from x 16 to 166 and k2 starts at 190, so the line centres on (166 + 190) / 2 =
        // 178. The reference uses offset 2 with the same cells and draws no separator, so any
        // difference at 178 comes from the line alone.
        withCells.cells = { { "k1", 16, 60, 150, 50, 2, 0, 0 }, { "k2", 190, 60, 60, 50, 2, 0, 1 } };
        auto without = twoLanes (2.0f);
        without.cells = withCells.cells;

        const auto image = paint (withCells, 1.0f, 300, 200);
        const auto reference = paint (without, 1.0f, 300, 200);

        EXPECT_FALSE (sameColumn (image, reference, 178, 120, 170));
        // Column 138, the strip midpoint, matches the reference, showing the line moved to 178
        // rather than being drawn twice.
        EXPECT_TRUE (sameColumn (image, reference, 138, 120, 170));
    }

    // The callback is asked once per lane strip, two here. With no callback the drawing matches
    // the all-true case, while all-false changes column 46, which lies inside strip a (x 16..76, y
    // 30..46).
    TEST (LayoutPaintSections, laneActivityComesFromTheCallbackAndDefaultsToActive)
    {
        const auto result = twoLanes (0.0f);
        int asked = 0;

        const auto byDefault = paint (result, 1.0f, 300, 200);
        const auto allActive = paint (result, 1.0f, 300, 200, [&asked] (const Result::LaneStrip&)
                                      { ++asked; return true; });
        const auto noneActive = paint (result, 1.0f, 300, 200, [] (const Result::LaneStrip&)
                                       { return false; });

        EXPECT_EQ (asked, 2);
        EXPECT_TRUE (sameColumn (byDefault, allActive, 46, 30, 46));
        EXPECT_FALSE (sameColumn (byDefault, noneActive, 46, 30, 46));
    }

    // The title line's inked columns as runs, one per letter (the spaced title font keeps letters apart).
    struct TitleInk
    {
        // Scans each column for a pixel brighter than 0.5 in rows 4 to 19. A new run starts
        // whenever an inked column follows an uninked one, and right keeps the last inked column,
        // or stays -1 if nothing is inked.
        explicit TitleInk (const juce::Image& image)
        {
            bool inRun = false;

            for (int x = 0; x < image.getWidth(); ++x)
            {
                bool inked = false;
                for (int y = 4; y < 20 && !inked; ++y)
                    inked = image.getPixelAt (x, y).getBrightness() > 0.5f;

                letters += inked && !inRun ? 1 : 0;
                right = inked ? x : right;
                inRun = inked;
            }
        }

        int letters = 0;
        int right = -1;
    };

    TEST (LayoutPaintSections, longTitleShrinksToTheWidthLeftByTheMarginsAndTheDice)
    {
        // A title a quarter wider than its room is set at 80 % of the size (still above the 9-unit floor),
        // so every letter fits; drawn at full size its last letters would be dropped.
        const juce::String title ("Reflections");
        // fullWidth is the upper-case title's width in the spaced title font at 11.5, the unshrunk
        // size.
        const auto fullWidth = vt::getStringWidth (vt::getSpacedTitleFont (11.5f), title.toUpperCase());

        for (const bool withDice : { true, false })
        {
            SCOPED_TRACE (withDice ? "with dice" : "without dice");
            // The section adds 12 units of margin on each side, plus 22 for the dice when present.
            // The title is therefore left exactly 80 % of its full width and must shrink to fit,
            // with its ink ending at or before 12 + room.
            const float room = 0.8f * fullWidth;
            const float sectionWidth = room + 24.0f + (withDice ? 22.0f : 0.0f);

            Result result;
            result.sections = { { "s", title, { 0, 0, sectionWidth, 60 }, 60, {}, withDice ? "s$dice" : "" } };
            const TitleInk ink (paint (result, 1.0f, 300, 60));

            EXPECT_EQ (ink.letters, title.length());
            EXPECT_LE (ink.right, 12.0f + room);
        }
    }

    TEST (LayoutPaintSections, labelsAreDrawnInTheirRectangles)
    {
        Result result;
        result.labels = { { "MIX", 20, 20, 60, 14 } };

        // At scale 2 the label rectangle 20, 20, 60, 14 covers pixels 40..160 x 40..68, the area
        // scanned below; (10, 90) lies outside it.
        const auto image = paint (result, 2.0f, 200, 100);

        int inked = 0;
        for (int y = 40; y < 68; ++y)
            for (int x = 40; x < 160; ++x)
                inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        EXPECT_GT (inked, 0);
        EXPECT_EQ (image.getPixelAt (10, 90).getAlpha(), 0);
    }

} // namespace
