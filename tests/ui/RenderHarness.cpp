/*
 * Test helpers that paint into software images, query their pixels, save PNGs when a gtest check
 * fails, and drive real desktop windows and synthetic mouse events. renderComponent goes through
 * renderOffscreen, which sizes the image by the pixel scale and adds a matching transform so
 * painters keep working in logical pixels. Every PixelProbe query walks pixels through
 * forEachPixel, which clips the area to the image and opens one read-only BitmapData.
 * ScopedFailureDump notes how many test-part results exist when it is built, and on destruction
 * calls dumpImage only if a result added since then failed. dumpImage names the file after the
 * running gtest test.
 */
#include "tests/ui/RenderHarness.h"

#include "tests/ui/XvfbDisplay.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace vt::test
{
    juce::Image renderOffscreen (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                                 juce::Colour background, float pixelScale)
    {
        // A zero or negative scale is raised to 0.01, so neither the image size nor the transform
        // below ends up zero.
        const auto scale = juce::jmax (pixelScale, 0.01f);
        // Each side is rounded to the nearest pixel and kept at least 1: a width of 30 at scale
        // 2.0 gives 60, and a 0-wide component still gets a 1-pixel image. The true argument
        // clears the image before the fill.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (width * scale)),
                           juce::jmax (1, juce::roundToInt (height * scale)), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // The background goes down before paint runs, so any pixel the painter leaves alone keeps
        // it.
        g.fillAll (background);
        // From here on, every coordinate the painter uses is multiplied by scale. A fillRect of
        // (10, 5, 10, 5) at scale 2 lands on physical pixels (20, 10, 20, 10).
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    juce::Image renderComponent (juce::Component& component, float pixelScale)
    {
        // The true argument paints regardless of the component's alpha level. The transparent
        // background leaves undrawn areas at alpha 0, so maxAlpha and mostOpaque see only what the
        // component drew.
        return renderOffscreen (
            component.getWidth(), component.getHeight(),
            [&component] (juce::Graphics& g)
            { component.paintEntireComponent (g, true); },
            juce::Colours::transparentBlack, pixelScale);
    }

    PixelProbe::PixelProbe (juce::Image imageToProbe) :
        image (std::move (imageToProbe)) {}

    juce::Colour PixelProbe::at (int x, int y) const
    {
        // Coordinates are the image's own pixels, which are physical pixels when the image was
        // rendered at a scale above 1.
        return image.getPixelAt (x, y);
    }

    template <typename Visit>
    void PixelProbe::forEachPixel (juce::Rectangle<int> area, Visit&& visit) const
    {
        // An area partly outside the image is cut down to the overlap. An area wholly outside
        // gives an empty rectangle, and visit is never called.
        const auto clipped = area.getIntersection (image.getBounds());
        // One BitmapData serves the whole walk, instead of a separate getPixelAt call for every
        // pixel.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        // Pixels are visited row by row, left to right. Visitors that keep the first match, such
        // as mostOpaque, depend on this order.
        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                visit (pixels.getPixelColour (x, y));
    }

    int PixelProbe::countDifferent (juce::Rectangle<int> area, juce::Colour reference, int tolerance) const
    {
        // The tolerance applies to each channel and is exclusive. With the default 6, a channel
        // that is off by 6 still matches, and one that is off by 7 makes the pixel count.
        int count = 0;
        forEachPixel (area, [&] (juce::Colour c)
                      {
        const auto differs = std::abs (c.getRed() - reference.getRed()) > tolerance
                             || std::abs (c.getGreen() - reference.getGreen()) > tolerance
                             || std::abs (c.getBlue() - reference.getBlue()) > tolerance
                             || std::abs (c.getAlpha() - reference.getAlpha()) > tolerance;
        count += differs ? 1 : 0; });
        return count;
    }

    int PixelProbe::countBrighterThan (juce::Rectangle<int> area, int threshold) const
    {
        int count = 0;
        forEachPixel (area, [&] (juce::Colour c)
                      { count += std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) >= threshold ? 1 : 0; });
        return count;
    }

    int PixelProbe::maxBrightness (juce::Rectangle<int> area) const
    {
        // Starting at 0 means an empty or clipped-away area reports 0, the same as an all-black
        // area.
        int brightest = 0;
        forEachPixel (area, [&] (juce::Colour c)
                      { brightest = std::max ({ brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() }); });
        return brightest;
    }

    int PixelProbe::maxAlpha (juce::Rectangle<int> area) const
    {
        // An area outside the image reports 0, the same as a fully transparent one.
        int highest = 0;
        forEachPixel (area, [&] (juce::Colour c)
                      { highest = std::max (highest, (int) c.getAlpha()); });
        return highest;
    }

    juce::Colour PixelProbe::mostOpaque (juce::Rectangle<int> area) const
    {
        // A default juce::Colour is transparent black with alpha 0. Only a strictly higher alpha
        // replaces it, so ties keep the earlier pixel in row order, and an area with no pixel
        // above alpha 0 returns transparent black.
        juce::Colour best;
        forEachPixel (area, [&] (juce::Colour c)
                      {
                          if (c.getAlpha() > best.getAlpha())
                              best = c; });
        return best;
    }

    juce::Colour PixelProbe::average (juce::Rectangle<int> area) const
    {
        // Channels are summed in doubles so large areas cannot overflow. Each mean rounds to
        // nearest: red values of 255 and 0 average 127.5, which becomes 128.
        double sums[4]{};
        int count = 0;
        forEachPixel (area, [&] (juce::Colour c)
                      {
        sums[0] += c.getRed();
        sums[1] += c.getGreen();
        sums[2] += c.getBlue();
        sums[3] += c.getAlpha();
        ++count; });

        // An empty or fully clipped area would divide by zero, so a default Colour is returned
        // instead.
        if (count == 0)
            return {};

        const auto channel = [&] (int i)
        { return static_cast<juce::uint8> (juce::roundToInt (sums[i] / count)); };
        return juce::Colour (channel (0), channel (1), channel (2), channel (3));
    }

    juce::File getFailureDumpFolder()
    {
        // The variable is used only when it is set and not empty; otherwise the temp-folder
        // default below applies.
        if (const auto* folder = std::getenv ("AURELLE_UI_DUMP_DIR"); folder != nullptr && *folder != 0)
            return juce::File (juce::String (folder));

        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("aurelle-ui-failures");
    }

    juce::File dumpImage (const juce::Image& image, const juce::String& label)
    {
        // Outside a running gtest test, current_test_info is null and the base name stays
        // "render".
        juce::String name = "render";

        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name = juce::String (test->test_suite_name()) + "." + juce::String (test->name());

        if (label.isNotEmpty())
            name << "-" << label;

        const auto folder = getFailureDumpFolder();
        // The result of createDirectory is not checked. A folder that cannot be made shows up as
        // the stream failing to open below.
        folder.createDirectory();
        // Slashes become underscores before createLegalFileName, because parameterised gtest names
        // contain '/'.
        const auto file = folder.getChildFile (juce::File::createLegalFileName (name.replaceCharacter ('/', '_')) + ".png");
        // The file is deleted first because juce::FileOutputStream writes after the end of an
        // existing file instead of replacing it.
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        // If the stream fails to open or the write fails, an empty File is returned, and callers
        // that print its path print an empty string.
        if (stream.openedOk() && png.writeImageToStream (image, stream))
            return file;

        return {};
    }

    namespace
    {
        const ::testing::TestResult* currentTestResult()
        {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            // This returns null outside a running test, which makes both ends of ScopedFailureDump
            // do nothing there.
            return test != nullptr ? test->result() : nullptr;
        }
    } // namespace

    ScopedFailureDump::ScopedFailureDump (juce::Image imageToKeep, juce::String labelToUse) :
        image (std::move (imageToKeep)), label (std::move (labelToUse))
    {
        // Results the test already has are skipped, so a failure recorded before this object
        // existed does not cause a dump.
        if (const auto* result = currentTestResult())
            firstResultToWatch = result->total_part_count();
    }

    ScopedFailureDump::~ScopedFailureDump()
    {
        const auto* result = currentTestResult();

        if (result == nullptr)
            return;

        bool failed = false;
        // Only results added while this object was in scope are checked. With 2 results at
        // construction and 5 at destruction, indices 2 to 4 are checked.
        for (int i = firstResultToWatch; i < result->total_part_count(); ++i)
            failed = failed || result->GetTestPartResult (i).failed();

        if (failed)
        {
            const auto file = dumpImage (image, label);
            // If dumpImage failed, the printed path is empty.
            std::cerr << "  render saved to " << file.getFullPathName() << std::endl;
        }
    }

    bool desktopRepaintsArrive()
    {
#if JUCE_WINDOWS
        // On Windows the probe runs once per process. The static lambda runs on the first call,
        // and every later test reuses its answer.
        static const bool arrive = []
        {
            struct Probe : juce::Component
            {
                int paints = 0;
                void paint (juce::Graphics&) override { ++paints; }
            };

            Probe probe;
            // The window is given a non-zero size so it has an area to expose and paint.
            probe.setBounds (10, 10, 40, 40);
            ScopedDesktopWindow window (probe);
            const auto painted = [&]
            { return probe.paints > 0; };

            // The first paint comes with the window's exposure, which any display gives; only
            // a paint after that shows that repaint requests are served.
            aurelle_test::pumpMessagesUntil (painted, 2000);
            probe.paints = 0;
            probe.repaint();
            // The answer is the result of this second wait. The first wait's result is ignored,
            // and a display that never paints fails here as well.
            return aurelle_test::pumpMessagesUntil (painted, 2000);
        }();
        return arrive;
#else
        // Other platforms report true without probing.
        return true;
#endif
    }

    bool hasDisplay()
    {
#if JUCE_LINUX
        // Without DISPLAY JUCE would try, fail and find no screens. Without the window-manager
        // atoms (prepareXvfbDisplay in the test program's main) a desktop window would end the
        // process under a bare Xvfb, so such a display counts as none.
        const auto* display = std::getenv ("DISPLAY");

        // When any of these checks fails, JUCE's display list is never consulted.
        if (display == nullptr || *display == 0 || !ensureWindowManagerAtoms (false))
            return false;
#endif
        // On every platform, the final answer is whether JUCE reports a primary display.
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers, int numberOfClicks)
    {
        // One timestamp serves as both the event time and the mouse-down time, and the position
        // serves as the mouse-down position, so handlers see a press that began where the mouse is
        // now. The component is both the event and originating component, so the position is in
        // its own coordinates. The last argument reports no drag since the press.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                                 numberOfClicks, false);
    }

    ScopedDesktopWindow::ScopedDesktopWindow (juce::Component& componentToShow) :
        component (componentToShow)
    {
        // windowIsTemporary marks the peer as a temporary window. setVisible after this shows it.
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
    }

    ScopedDesktopWindow::~ScopedDesktopWindow()
    {
        // Only a reference is held, so the component must outlive this object.
        component.removeFromDesktop();
    }
} // namespace vt::test
