/*
 * Checks that knobs and value boxes drawn from cached pictures match the same things drawn with
 * vectors, pixel by pixel within set tolerances. Each case builds a KnobState and renders it with
 * drawKnobWithVectors, drawKnobFromLayers and drawKnob, painting the cached paths twice. It then
 * compares premultiplied channels against the vector image. Other tests count entries in the
 * shared picture and layer caches to show which changes make a new picture, and drive
 * KnobPictureCache's entry and byte limits directly. Further tests check findKnobDeviceFrame's
 * pixel frames and show that rotated contexts use vectors alone. Each measurement begins with
 * clearKnobPictureCaches, so no test depends on what an earlier one left cached.
 */
#include "tests/ui/RenderHarness.h"
#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"
#include "ui/KnobPictureCache.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    namespace detail = vt::knob_painter_detail;

    // Angles are in radians: the base state sweeps from 1.2π to 2.8π, a travel of 1.6π.
    constexpr float pi = juce::MathConstants<float>::pi;

    // A cached picture is the vector picture composited once more in 8-bit premultiplied
    // pixels (a level or two anywhere), and a ring seen through a sector has the corners of its
    // butt ends antialiased as the product of the ring's and the sector's coverage instead of as
    // their common area (up to about 16 levels in a few pixels at the ends of the moving rings).
    constexpr int maxChannelDifference = 20;
    // Far tighter than the per-channel bound, so large errors may only touch a few pixels: for a
    // 64×64 image, 0.25 over 16384 channel values allows 4096 levels in all, about 200 channels at
    // the full 20.
    constexpr double maxMeanDifference = 0.25; // levels per channel, over the whole image

    // The worst single channel difference between two images, and the mean absolute difference per
    // channel.
    struct Difference
    {
        int largest = 0;
        double mean = 0.0;
    };

    // Sums the absolute difference of all four premultiplied channels of every pixel and divides
    // by four times the pixel count.
    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;

        // 256 lies above any difference two 8-bit channels can have, so a size mismatch fails
        // every tolerance and every check for zero.
        if (a.getBounds() != b.getBounds())
            return { 256, 256.0 };

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        double sum = 0.0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                // Premultiplied, as composited: the colour of a nearly transparent pixel means
                // nothing.
                const auto ca = *reinterpret_cast<const juce::PixelARGB*> (pa.getPixelPointer (x, y));
                const auto cb = *reinterpret_cast<const juce::PixelARGB*> (pb.getPixelPointer (x, y));
                for (const auto diff : { ca.getRed() - cb.getRed(), ca.getGreen() - cb.getGreen(),
                                         ca.getBlue() - cb.getBlue(), ca.getAlpha() - cb.getAlpha() })
                {
                    // Absolute values make overshoot and undershoot count alike in both the
                    // largest and the mean.
                    d.largest = juce::jmax (d.largest, std::abs (diff));
                    sum += std::abs (diff);
                }
            }

        d.mean = sum / (4.0 * a.getWidth() * a.getHeight());
        return d;
    }

    // The state every case starts from: the value at 62% of travel and the default at 50%, so the
    // value is not at its default unless a case moves it there.
    vt::KnobState makeState()
    {
        vt::KnobState state;
        state.sliderPos = 0.62f;
        state.startAngle = 1.2f * pi;
        state.endAngle = 2.8f * pi;
        state.defaultPos = 0.5f;
        return state;
    }

    // One render setup: a size class, the device pixel scale, the logical offset of the knob's
    // bounds in the image, and an edit applied to the base state.
    struct Case
    {
        const char* what;
        int sizeClass;
        float pixelScale;
        juce::Point<float> offset; // of the knob's bounds, logical
        std::function<void (vt::KnobState&)> change;
    };

    using Painter = void (*) (juce::Graphics&, juce::Rectangle<float>, const vt::KnobState&, int);

    // The image side is the diameter rounded up plus 4, which leaves a margin of 2 logical units
    // on each side at the usual offset of (2, 2). For example, a diameter of 60 gives a 64×64
    // image with the knob in (2, 2, 60, 60). The background and pixel scale are passed on to
    // renderOffscreen.
    juce::Image render (const Case& c, const vt::KnobState& state, Painter paint, juce::Colour background)
    {
        const auto side = vt::getKnobMetrics (c.sizeClass).diameter;
        const auto size = (int) std::ceil (side) + 4;
        return vt::test::renderOffscreen (
            size, size, [&] (juce::Graphics& g)
            { paint (g, { c.offset.x, c.offset.y, side, side }, state, c.sizeClass); },
            background, c.pixelScale);
    }

    // Covers all three size classes, fractional pixel scales and sub-pixel offsets, and states
    // with Vary, hover, drag, focus, a disabled knob, a bipolar origin, an arc colour, bypass,
    // both ends of travel and modulation.
    const Case cases[]{
        { "large", vt::largeKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState&) {} },
        { "medium at 1.5", vt::mediumKnob, 1.5f, { 2.0f, 2.0f }, [] (vt::KnobState&) {} },
        { "small at 2", vt::smallKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState&) {} },
        { "half-pixel offset", vt::largeKnob, 1.0f, { 1.5f, 2.5f }, [] (vt::KnobState&) {} },
        { "odd offset at 1.25", vt::smallKnob, 1.25f, { 1.3f, 2.7f }, [] (vt::KnobState&) {} },
        { "vary", vt::largeKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.varyRange = 0.15f; s.varyLive = 0.4f; } },
        { "vary past the end", vt::mediumKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.sliderPos = 0.95f; s.varyRange = 0.3f; s.varyLive = -1.0f; } },
        { "hovered", vt::mediumKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.hovered = true; } },
        { "dragged and focused", vt::largeKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.hovered = s.dragging = s.focused = true; } },
        { "disabled with vary and focus", vt::smallKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.enabled = false; s.focused = true; s.varyRange = 0.2f; } },
        { "bipolar below the middle", vt::largeKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.origin = 0.5f; s.sliderPos = 0.2f; } },
        { "arc colour, at the default", vt::mediumKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.arcColour = vt::theme::lavender; s.atDefault = true; s.defaultPos = s.sliderPos; } },
        { "bypassed, default at the start", vt::smallKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.bypassed = true; s.defaultPos = 0.0f; } },
        { "at the minimum", vt::largeKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.sliderPos = 0.0f; s.defaultPos = 0.0f; s.atDefault = true; } },
        { "full travel", vt::smallKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.sliderPos = 1.0f; } },
        { "readable modulation", vt::largeKnob, 1.0f, { 2.0f, 2.0f }, [] (vt::KnobState& s)
          { s.modulation = vt::KnobState::Modulation{ 0.01f, 0.5f, vt::theme::sageGreen, {}, {}, true }; } },
    };

    TEST (KnobPictureCache, CachedKnobsMatchTheVectorPictureWithinAFewLevels)
    {
        // Each case is run once on a transparent image and once on the theme background, so both
        // blending onto nothing and blending onto the body are checked.
        for (const auto background : { juce::Colours::transparentBlack, vt::theme::background })
            for (const auto& c : cases)
            {
                auto state = makeState();
                c.change (state);
                const auto label = juce::String (c.what) + (background.isTransparent() ? "" : " on the body");

                // After the clear, the first drawKnobFromLayers call and the first drawKnob call
                // for this state find nothing stored for it. The second call of each then paints
                // from what the first one stored.
                detail::clearKnobPictureCaches();
                const auto vectors = render (c, state, detail::drawKnobWithVectors, background);
                const auto layersCold = render (c, state, detail::drawKnobFromLayers, background);
                const auto layersWarm = render (c, state, detail::drawKnobFromLayers, background);
                const auto pictureCold = render (c, state, vt::drawKnob, background);
                const auto pictureWarm = render (c, state, vt::drawKnob, background);
                const vt::test::ScopedFailureDump dump (pictureWarm, label);

                for (const auto& [how, image] : { std::pair{ "layers, cold", layersCold }, std::pair{ "layers, warm", layersWarm },
                                                  std::pair{ "picture, cold", pictureCold }, std::pair{ "picture, warm", pictureWarm } })
                {
                    // Each cached path is measured against the vector image itself, not against
                    // another cached image, so two errors cannot add up unnoticed.
                    const auto d = compare (image, vectors);
                    EXPECT_LE (d.largest, maxChannelDifference) << label << ", " << how;
                    EXPECT_LE (d.mean, maxMeanDifference) << label << ", " << how;
                }

                // A state looks the same on every paint, whatever the caches held.
                EXPECT_EQ (compare (pictureCold, pictureWarm).largest, 0) << label;
                EXPECT_EQ (compare (layersCold, layersWarm).largest, 0) << label;

                // The knob itself is there: the comparison is not between two empty images.
                EXPECT_GT (vt::test::PixelProbe (vectors).maxAlpha (vectors.getBounds()), 100) << label;
            }
    }

    TEST (KnobPictureCache, AnUnchangedKnobIsOnePictureAndEveryChangeOfStateMakesAnother)
    {
        // A large knob at pixel scale 2, with a Vary range so that the Vary layer is among those
        // counted.
        const Case c{ "large", vt::largeKnob, 2.0f, { 2.0f, 2.0f }, [] (vt::KnobState&) {} };
        auto state = makeState();
        state.varyRange = 0.1f;
        detail::clearKnobPictureCaches();
        auto& pictures = vt::getKnobPictureCache();

        // A default juce::Colour is transparent black, so this renders on a transparent image.
        render (c, state, vt::drawKnob, {});
        const auto layers = vt::getKnobLayerCache().getNumEntries();
        EXPECT_EQ (layers, 5); // fixed strokes, value ring and its tip, Vary range, body
        EXPECT_EQ (pictures.getNumEntries(), 1);
        // Painting the identical state again must be a cache hit: neither count grows.
        render (c, state, vt::drawKnob, {});
        EXPECT_EQ (pictures.getNumEntries(), 1);
        EXPECT_EQ (vt::getKnobLayerCache().getNumEntries(), layers);

        // The live dot moving: a new picture, but the fixed layers are reused.
        state.varyLive = 0.5f;
        render (c, state, vt::drawKnob, {});
        EXPECT_EQ (pictures.getNumEntries(), 2);
        EXPECT_EQ (vt::getKnobLayerCache().getNumEntries(), layers);

        // Each edit is applied to a copy of the state, so the edits do not build on each other and
        // each one must add exactly one picture.
        for (const auto& change : std::initializer_list<std::function<void (vt::KnobState&)>>{ [] (vt::KnobState& s)
                                                                                               { s.focused = true; },
                                                                                               [] (vt::KnobState& s)
                                                                                               { s.enabled = false; },
                                                                                               [] (vt::KnobState& s)
                                                                                               { s.sliderPos = 0.3f; } })
        {
            const auto before = pictures.getNumEntries();
            auto changed = state;
            change (changed);
            render (c, changed, vt::drawKnob, {});
            EXPECT_EQ (pictures.getNumEntries(), before + 1);
        }

        // Another offset inside the device pixel is another picture too.
        const Case moved{ "large", vt::largeKnob, 2.0f, { 2.25f, 2.0f }, [] (vt::KnobState&) {} };
        // At pixel scale 2, an x offset of 2.25 instead of 2.0 moves the knob from 4 device pixels
        // to 4.5, half a device pixel.
        const auto before = pictures.getNumEntries();
        render (moved, state, vt::drawKnob, {});
        EXPECT_EQ (pictures.getNumEntries(), before + 1);
    }

    // The limits are 3 entries and 40000 bytes, which is one 100×100 ARGB image at 4 bytes per
    // pixel. The 10×10 images take 400 bytes each, so in the first part only the entry limit
    // applies.
    TEST (KnobPictureCache, KeepsAtMostItsEntriesAndBytesDroppingTheLeastRecentlyUsed)
    {
        const auto image = [] (int side)
        { return juce::Image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType()); };
        const auto key = [] (int n)
        { return vt::KnobPictureKey().add (n); };

        vt::KnobPictureCache cache (3, 100u * 100u * 4u);
        cache.store (key (1), image (10));
        cache.store (key (2), image (10));
        cache.store (key (3), image (10));
        // The find makes key 1 more recent than key 2, so storing key 4 evicts key 2 instead of
        // key 1.
        EXPECT_TRUE (cache.find (key (1)).isValid()); // now the most recently used
        cache.store (key (4), image (10));
        EXPECT_EQ (cache.getNumEntries(), 3);
        EXPECT_FALSE (cache.find (key (2)).isValid());
        EXPECT_TRUE (cache.find (key (1)).isValid());

        // A large image pushes out as many as its bytes need, and is kept itself.
        const auto kept = cache.find (key (3));
        // Storing 40000 bytes needs the whole byte budget, so keys 1, 3 and 4 (1200 bytes
        // together) are evicted. The new image, exactly the budget in size, is still kept.
        cache.store (key (5), image (100));
        EXPECT_EQ (cache.getNumEntries(), 1);
        EXPECT_EQ (cache.getNumBytes(), 100u * 100u * 4u);
        EXPECT_TRUE (cache.find (key (5)).isValid());
        EXPECT_EQ (kept.getWidth(), 10); // handed-out images stay valid

        // Storing under a key it holds replaces the entry.
        cache.store (key (5), image (20));
        // The byte count becomes 1600 and not 41600: the replaced image's bytes are released, not
        // added to.
        EXPECT_EQ (cache.getNumBytes(), 20u * 20u * 4u);
        EXPECT_EQ (cache.find (key (5)).getWidth(), 20);

        cache.clear();
        EXPECT_EQ (cache.getNumEntries(), 0);
        EXPECT_EQ (cache.getNumBytes(), 0u);

        // Keys are compared word by word; -0 and +0 are one key.
        EXPECT_TRUE (vt::KnobPictureKey().add (0.0f) == vt::KnobPictureKey().add (-0.0f));
        // A key with one extra trailing zero word differs from the shorter key, so the key's
        // length counts as well as its words.
        EXPECT_FALSE (vt::KnobPictureKey().add (1) == vt::KnobPictureKey().add (1).add (0));
    }

    // With scale 2 and a shift of 3 device pixels, the centre (30.25, 20) maps to (63.5, 40). The
    // frame origin is (42, 18), and fraction is the centre measured from that origin: 63.5 − 42 =
    // 21.5 and 40 − 18 = 22.
    TEST (KnobPictureCache, FramesLieOnWholeDevicePixelsAndRotatedContextsGetNone)
    {
        juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());

        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (2.0f).translated (3.0f, 0.0f));
            const auto frame = vt::findKnobDeviceFrame (g, { 30.25f, 20.0f }, 10.0f);
            ASSERT_TRUE (frame.has_value());
            EXPECT_FLOAT_EQ (frame->pixelScale, 2.0f);
            // The centre lands on (63.5, 40); 10 units reach 20 pixels, and one more for edges.
            // The image starts on even pixels, so its top grows by one.
            EXPECT_EQ (frame->origin, juce::Point<int> (63 - 21, 40 - 22));
            EXPECT_EQ (frame->width, 43);
            EXPECT_EQ (frame->height, 44);
            EXPECT_FLOAT_EQ (frame->fraction.x, 21.5f);
            EXPECT_FLOAT_EQ (frame->fraction.y, 22.0f);
        }

        // Both a rotation and a scale that differs between the two axes give no frame.
        for (const auto& transform : { juce::AffineTransform::rotation (0.3f), juce::AffineTransform::scale (1.0f, 2.0f) })
        {
            juce::Graphics g (image);
            g.addTransform (transform);
            EXPECT_FALSE (vt::findKnobDeviceFrame (g, { 50.0f, 50.0f }, 10.0f).has_value());
        }
    }

    // In a rotated context, drawKnob must give exactly the vector image and store nothing in
    // either cache.
    TEST (KnobPictureCache, ARotatedContextIsDrawnWithVectorsAlone)
    {
        auto state = makeState();
        state.varyRange = 0.2f;
        const auto paint = [&] (Painter painter)
        {
            return vt::test::renderOffscreen (90, 90, [&] (juce::Graphics& g)
                                              {
                                                  // Rotates about (45, 45), the centre of the 90×90
                                                  // image, which is also the centre of the knob's
                                                  // bounds.
                                                  g.addTransform (juce::AffineTransform::rotation (0.4f, 45.0f, 45.0f));
                                                  painter (g, { 15.0f, 15.0f, 60.0f, 60.0f }, state, vt::largeKnob); });
        };

        detail::clearKnobPictureCaches();
        EXPECT_EQ (compare (paint (vt::drawKnob), paint (detail::drawKnobWithVectors)).largest, 0);
        EXPECT_EQ (vt::getKnobPictureCache().getNumEntries(), 0);
        EXPECT_EQ (vt::getKnobLayerCache().getNumEntries(), 0);
    }

    //==============================================================================
    // The painter keeps pictures of value texts of up to 24 characters: a key holds 40 words,
    // 12 of them for the box's look and place and one for each character.
    constexpr int longestKeptText = 24;

    // Texts of narrow characters, so that even 25 of them fit the picture of the box and only
    // their length decides whether it is kept.
    const char* const textAtTheLimit = "1.1111111111111111111 ms"; // 24 characters
    // One character past the limit, so only this text's length separates it from textAtTheLimit.
    const char* const textBeyondTheLimit = "1.11111111111111111111 ms"; // 25

    // Renders one value box on the theme background. The image is 84 by 30 logical units times
    // scale, rounded up, plus 6, and the box is placed at (2.5, 3) with width 84×scale and height
    // 17×scale. For example, scale 1.25 gives a 105-wide box in a 111×44 image. When cached is
    // true, drawKnobValue paints the box; otherwise drawKnobValueWithVectors does.
    juce::Image paintValueBox (juce::Slider& slider, const juce::String& text, float scale, float pixelScale, bool cached)
    {
        const auto width = 84.0f * scale;
        return vt::test::renderOffscreen ((int) std::ceil (width) + 6, (int) std::ceil (30.0f * scale) + 6, [&] (juce::Graphics& g)
                                          {
                                              juce::Rectangle<float> area (2.5f, 3.0f, width, 17.0f * scale);
                                              if (cached)
                                                  vt::drawKnobValue (g, area, scale, slider, text, false);
                                              else
                                                  detail::drawKnobValueWithVectors (g, area, scale, slider, text, false); },
                                          vt::theme::background, pixelScale);
    }

    TEST (KnobPictureCache, ValueBoxPicturesMatchTheDrawnBoxAndAreKeptUnlessDraggedOrLong)
    {
        struct BoxCase
        {
            const char* text;
            float scale, pixelScale;
            int preview; // the slider's "vtKnobPreviewState"
            bool enabled;
            double value;
        };
        // Besides text length, the cases vary the scale, the pixel scale, the preview state (2 is
        // the dragged one), the enabled flag and the slider's value.
        const BoxCase boxCases[]{
            { "1.20 s", 1.0f, 1.0f, 0, true, 5.0 },
            { "1.20 s", 2.0f, 1.0f, 2, true, 5.0 }, // dragged: drawn, not kept
            { "Off", 1.0f, 1.5f, 1, true, 0.0 }, // hovered, at the minimum
            { "12.5 ms", 1.25f, 2.0f, 0, false, 5.0 }, // disabled
            { "Vary \xc2\xb1"
              "12 %",
              1.0f, 1.0f, 0, true, 5.0 },
            { textAtTheLimit, 1.0f, 1.0f, 0, true, 5.0 },
            { textBeyondTheLimit, 1.0f, 1.0f, 0, true, 5.0 },
            { "a text much longer than the row it is in, never kept", 1.0f, 1.0f, 0, true, 5.0 },
        };
        // These guard the limit texts: if either one's length changes, the expected count at the
        // end would test the wrong thing.
        ASSERT_EQ (juce::String (textAtTheLimit).length(), longestKeptText);
        ASSERT_EQ (juce::String (textBeyondTheLimit).length(), longestKeptText + 1);

        for (const auto& c : boxCases)
        {
            juce::Slider slider;
            slider.setRange (0.0, 10.0);
            slider.setValue (c.value);
            slider.setEnabled (c.enabled);
            slider.getProperties().set ("vtKnobPreviewState", c.preview);

            const auto text = juce::String::fromUTF8 (c.text);
            const auto paint = [&] (bool cached)
            { return paintValueBox (slider, text, c.scale, c.pixelScale, cached); };

            // Clearing before each case makes the entry count below show only the pictures this
            // case stored.
            detail::clearKnobPictureCaches();
            const auto drawn = paint (false);
            const vt::test::ScopedFailureDump dump (drawn, text);

            const auto first = paint (true);
            const auto again = paint (true);
            // The second cached paint must repeat the first exactly, whether it reuses the stored
            // picture or draws again.
            EXPECT_EQ (compare (first, again).largest, 0) << text;
            const auto d = compare (first, drawn);
            // Value boxes get far tighter bounds than knobs: at most 2 levels in any channel and
            // 0.1 on average.
            EXPECT_LE (d.largest, 2) << text;
            EXPECT_LE (d.mean, 0.1) << text;
            // One picture when the text has at most 24 characters and the box is not dragged,
            // otherwise none. For example, "1.20 s" with preview 2 stores nothing, and the
            // 25-character text stores nothing.
            EXPECT_EQ (vt::getKnobPictureCache().getNumEntries(), text.length() <= longestKeptText && c.preview != 2 ? 1 : 0) << text;
        }

        // The text beyond the limit would fit its picture: only its length keeps it out.
        const auto beyond = juce::String (textBeyondTheLimit);
        // The 25-character text's width plus 2 still lies within 84 + 8, so its zero count comes
        // from its length, not from its width.
        EXPECT_LE (detail::getValueTextWidth (beyond, 1.0f, false, 84.0f) + 2.0f, 84.0f + 8.0f);
    }

    // Two texts at the limit that differ only in their last character are two pictures, each
    // showing its own text: a key cut short would give the second the first one's picture.
    TEST (KnobPictureCache, ValueBoxTextsAtTheLimitDifferingOnlyAtTheEndAreTwoPictures)
    {
        const auto first = juce::String (textAtTheLimit);
        // Only the last character changes, from 's' to 'z', and the length stays 24.
        const auto second = first.dropLastCharacters (1) + "z";
        ASSERT_EQ (second.length(), longestKeptText);

        juce::Slider slider;
        slider.setRange (0.0, 10.0);
        slider.setValue (5.0);

        detail::clearKnobPictureCaches();
        const auto firstKept = paintValueBox (slider, first, 1.0f, 1.0f, true);
        const auto secondKept = paintValueBox (slider, second, 1.0f, 1.0f, true);
        // Two entries show that the two texts were stored under different keys, not as one shared
        // picture.
        EXPECT_EQ (vt::getKnobPictureCache().getNumEntries(), 2);

        const auto secondDrawn = paintValueBox (slider, second, 1.0f, 1.0f, false);
        const vt::test::ScopedFailureDump dump (secondKept, second);
        EXPECT_LE (compare (secondKept, secondDrawn).largest, 2);
        // The two pictures must differ by more than 50 levels somewhere, which the changed last
        // character provides.
        EXPECT_GT (compare (firstKept, secondKept).largest, 50) << "the last character shows";
    }
} // namespace
