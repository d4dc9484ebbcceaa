/*
 * Tests the backdrop cache. It decodes a named picture once through its loader and keeps scaled
 * copies keyed by size, under a count bound and a byte bound, with the oldest evicted first. It
 * scales by cropping the centre of the source to the target's aspect.
 */
#include "editors/BackdropCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
    // A 300 × 200 picture whose left third is red, middle third green and right third blue.
    juce::Image makeStripes()
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 100, 200);
        g.setColour (juce::Colours::lime);
        g.fillRect (100, 0, 100, 200);
        g.setColour (juce::Colours::blue);
        g.fillRect (200, 0, 100, 200);
        return image;
    }

    // Counts decode requests; only "stripes" yields a picture, and any other name gives an invalid
    // one.
    struct CountingLoader
    {
        int calls = 0;
        juce::Image operator() (const juce::String& name)
        {
            ++calls;
            return name == "stripes" ? makeStripes() : juce::Image();
        }
    };

    // Each channel may differ by up to 8, which leaves room for blending where scaling meets a
    // colour edge.
    bool isNear (juce::Colour actual, juce::Colour expected)
    {
        const auto near = [] (juce::uint8 a, juce::uint8 b)
        { return std::abs ((int) a - (int) b) <= 8; };
        return near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha());
    }

    // Four bytes a pixel, computed in 64 bits so that large sizes cannot overflow int.
    std::int64_t argbBytes (int w, int h) { return static_cast<std::int64_t> (w) * h * 4; }

    TEST (BackdropCache, reusesTheScaledPictureOfASizeAndDecodesOnce)
    {
        CountingLoader loader;
        // Up to 25 sizes and the bytes of a 1000 × 1000 picture; std::ref lets the test read the
        // calls made through the cache.
        ambient::BackdropCache cache (25, argbBytes (1000, 1000), std::ref (loader));
        const auto first = cache.get ("stripes", 60, 40);
        const auto again = cache.get ("stripes", 60, 40);

        EXPECT_EQ (first, again); // the same pixel data, not a second scaling
        EXPECT_EQ (cache.getEntries().size(), 1u);
        EXPECT_EQ (loader.calls, 1);

        // A new size scales again from the decoded source, with no second decode.
        cache.get ("stripes", 61, 40);
        EXPECT_EQ (cache.getEntries().size(), 2u);
        EXPECT_EQ (loader.calls, 1);
    }

    TEST (BackdropCache, theTwentySixthSizeEvictsTheOldest)
    {
        CountingLoader loader;
        ambient::BackdropCache cache (25, argbBytes (1000, 1000), std::ref (loader));

        // Widths 10 to 35 are 26 sizes, one past the count bound, so width 10 goes and 11 becomes
        // the oldest.
        for (int i = 0; i < 26; ++i)
            cache.get ("stripes", 10 + i, 10);

        ASSERT_EQ (cache.getEntries().size(), 25u);
        EXPECT_EQ (cache.getEntries().front().width, 11);
        EXPECT_EQ (cache.getEntries().back().width, 35);
        EXPECT_EQ (loader.calls, 1);

        // A size still held is reused without eviction; the evicted one is scaled anew.
        cache.get ("stripes", 20, 10);
        // The hit did not move 11 from the front.
        EXPECT_EQ (cache.getEntries().front().width, 11);
        // Width 10 comes back as the newest entry and pushes out 11.
        cache.get ("stripes", 10, 10);
        EXPECT_EQ (cache.getEntries().front().width, 12);
        EXPECT_EQ (cache.getEntries().back().width, 10);
    }

    TEST (BackdropCache, holdsNoMoreBytesThanItsBoundButAlwaysTheCurrentSize)
    {
        // The bound is three 100 × 100 pictures, 120 000 bytes. Every size asked here is taller,
        // so 100 × 107, 108 and 109 together need 129 600 bytes and only two fit.
        const auto bound = argbBytes (100, 100) * 3;
        ambient::BackdropCache cache (25, bound, CountingLoader());

        for (int i = 0; i < 10; ++i)
        {
            const auto image = cache.get ("stripes", 100, 100 + i);
            ASSERT_TRUE (image.isValid());
            EXPECT_LE (cache.getBytesHeld(), bound);
            // The size just asked is held as the newest entry.
            EXPECT_EQ (cache.getEntries().back().image, image);
        }

        EXPECT_EQ (cache.getEntries().size(), 2u); // 100 × 108 and 100 × 109 fit, a third would not
        EXPECT_EQ (cache.getEntries().front().height, 108);

        // A picture larger than the whole bound is the current one, so it stays.
        const auto huge = cache.get ("stripes", 400, 300);
        ASSERT_EQ (cache.getEntries().size(), 1u);
        EXPECT_EQ (cache.getEntries().front().image, huge);
        // 400 × 300 × 4 is 480 000 bytes, four times the bound, yet it is the only entry.
        EXPECT_EQ (cache.getBytesHeld(), argbBytes (400, 300));
    }

    TEST (BackdropCache, aMissingPictureIsCachedAsInvalidAndNotDecodedAgain)
    {
        CountingLoader loader;
        ambient::BackdropCache cache (25, argbBytes (1000, 1000), std::ref (loader));

        // The failed decode is remembered per name, so another size does not call the loader
        // again.
        EXPECT_FALSE (cache.get ("missing", 50, 50).isValid());
        EXPECT_FALSE (cache.get ("missing", 60, 50).isValid());
        EXPECT_EQ (loader.calls, 1);
        // A zero width yields an invalid picture even for a name that exists.
        EXPECT_FALSE (cache.get ("stripes", 0, 50).isValid());
    }

    TEST (BackdropCache, coversTheTargetWithTheCentredCropOfItsAspect)
    {
        const auto stripes = makeStripes();

        struct Case
        {
            int width, height;
            juce::Colour left, centre, right;
        };
        // Square: 200 × 200 from x 50. Tall, aspect 0.5: 100 × 200 from x 100, the green third.
        // Wide, aspect 3: 300 × 100 from y 50.
        const Case cases[] = {
            // Square: the middle 200 × 200 of the picture, red and blue only at the edges.
            { 40, 40, juce::Colours::red, juce::Colours::lime, juce::Colours::blue },
            // Tall: the middle 100 × 200 column, all green.
            { 20, 40, juce::Colours::lime, juce::Colours::lime, juce::Colours::lime },
            // Wide: the whole width, the middle 300 × 100 band.
            { 90, 30, juce::Colours::red, juce::Colours::lime, juce::Colours::blue },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
            const auto scaled = ambient::BackdropCache::scaleToCover (stripes, c.width, c.height);
            ASSERT_EQ (scaled.getWidth(), c.width);
            ASSERT_EQ (scaled.getHeight(), c.height);

            // Samples the middle row at one pixel in from the left, at the centre and at two in
            // from the right, away from the outer edges.
            const auto y = c.height / 2;
            EXPECT_TRUE (isNear (scaled.getPixelAt (1, y), c.left));
            EXPECT_TRUE (isNear (scaled.getPixelAt (c.width / 2, y), c.centre));
            EXPECT_TRUE (isNear (scaled.getPixelAt (c.width - 2, y), c.right));
        }

        // The square crop starts half-way into the red third: a quarter of the width is red.
        const auto square = ambient::BackdropCache::scaleToCover (stripes, 40, 40);
        // Each of the 40 pixels covers 5 source pixels. x 8 maps near 50 + 40 = 90, which is red;
        // x 12 maps near 110, which is green.
        EXPECT_TRUE (isNear (square.getPixelAt (8, 20), juce::Colours::red));
        EXPECT_TRUE (isNear (square.getPixelAt (12, 20), juce::Colours::lime));
    }

    TEST (BackdropCache, theEmbeddedBackdropDecodesAtItsFullSize)
    {
        // The embedded picture is found by its resource name; a file-style name with a dot finds
        // nothing.
        const auto backdrop = ambient::BackdropCache::loadEmbedded ("backdrop_jpg");
        ASSERT_TRUE (backdrop.isValid());
        EXPECT_EQ (backdrop.getWidth(), 1536);
        EXPECT_EQ (backdrop.getHeight(), 1024);
        EXPECT_FALSE (ambient::BackdropCache::loadEmbedded ("backdrop.jpg").isValid());

        // A cache built with defaults loads the same name and scales it to the asked size.
        ambient::BackdropCache cache;
        const auto scaled = cache.get ("backdrop_jpg", 872, 336);
        EXPECT_EQ (scaled.getWidth(), 872);
        EXPECT_EQ (scaled.getHeight(), 336);
    }
}
