#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Offscreen rendering for UI tests: paint into a juce::Image, probe its pixels, and keep a
// PNG of the picture when a test fails so a person can look at what went wrong.
//
// Tests that need the desktop (real peers, mouse sources, keyboard focus) run under Xvfb
// (scripts/run-tests.sh starts ctest through xvfb-run); requireDisplay() skips them when no
// X display is there.
namespace vt::test
{
    // Paints into a fresh ARGB image of width × height logical pixels, first filled with the
    // background. A pixel scale above 1 renders like a high-density display: the image has
    // scale × as many pixels each way and the painter sees that physical pixel scale.
    juce::Image renderOffscreen (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                                 juce::Colour background = juce::Colours::transparentBlack, float pixelScale = 1.0f);

    // The component and its children painted offscreen at its own size.
    juce::Image renderComponent (juce::Component& component, float pixelScale = 1.0f);

    // Read-only questions about the pixels of an image. Areas are clipped to the image.
    class PixelProbe
    {
    public:
        explicit PixelProbe (juce::Image image);

        juce::Colour at (int x, int y) const;

        // Pixels whose red, green, blue or alpha differ from the reference by more than the tolerance.
        int countDifferent (juce::Rectangle<int> area, juce::Colour reference, int tolerance = 6) const;

        // Pixels at least as bright (the largest of red, green and blue) as the threshold.
        int countBrighterThan (juce::Rectangle<int> area, int threshold) const;

        int maxBrightness (juce::Rectangle<int> area) const;
        int maxAlpha (juce::Rectangle<int> area) const;
        // The first of the most opaque pixels: for a glyph or text drawn large, one its strokes
        // cover whole, so its colour is the colour drawn.
        juce::Colour mostOpaque (juce::Rectangle<int> area) const;
        juce::Colour average (juce::Rectangle<int> area) const;

        const juce::Image& getImage() const noexcept { return image; }

    private:
        template <typename Visit>
        void forEachPixel (juce::Rectangle<int> area, Visit&& visit) const;

        juce::Image image;
    };

    // The folder failure pictures go to: $AURELLE_UI_DUMP_DIR when set, else
    // <temp>/aurelle-ui-failures.
    juce::File getFailureDumpFolder();

    // Writes the image as "<suite>.<test>[-label].png" to the dump folder and returns the file.
    juce::File dumpImage (const juce::Image& image, const juce::String& label = {});

    // Keeps an image and writes it out when a check of the current test fails while this is in
    // scope, so every failing render leaves a picture behind.
    class ScopedFailureDump
    {
    public:
        ScopedFailureDump (juce::Image image, juce::String label = {});
        ~ScopedFailureDump();

        ScopedFailureDump (const ScopedFailureDump&) = delete;
        ScopedFailureDump& operator= (const ScopedFailureDump&) = delete;

    private:
        juce::Image image;
        juce::String label;
        int firstResultToWatch = 0;
    };

    // True when an X display can be opened (under xvfb-run, or a desktop session).
    bool hasDisplay();

    // True when a window on this desktop gets painted after a repaint request. JUCE 7.0.5 on
    // Windows paints windows from the display's vertical blank, which an emulated display (Wine
    // under Xvfb) may never give; tests that count paints of real windows skip there.
    bool desktopRepaintsArrive();

    // A mouse event on the component at a position in its own coordinates, from the main mouse
    // source, for driving mouseDown / mouseDrag / mouseUp handlers directly.
    juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers = {}, int numberOfClicks = 1);

    // Puts a component on the desktop as a real, visible window for the lifetime of this object
    // (for focus and mouse-over tests under Xvfb) and takes it off again.
    class ScopedDesktopWindow
    {
    public:
        explicit ScopedDesktopWindow (juce::Component& component);
        ~ScopedDesktopWindow();

        ScopedDesktopWindow (const ScopedDesktopWindow&) = delete;
        ScopedDesktopWindow& operator= (const ScopedDesktopWindow&) = delete;

    private:
        juce::Component& component;
    };
} // namespace vt::test

// Skips the current test when no X display is available.
#define AURELLE_REQUIRE_DISPLAY()                                      \
    do                                                                 \
    {                                                                  \
        if (!::vt::test::hasDisplay())                                 \
            GTEST_SKIP() << "needs an X display (run under xvfb-run)"; \
    } while (false)

// For tests that count paints of real windows (see desktopRepaintsArrive).
#define AURELLE_REQUIRE_DESKTOP_REPAINTS()                                           \
    do                                                                               \
    {                                                                                \
        AURELLE_REQUIRE_DISPLAY();                                                   \
        if (!::vt::test::desktopRepaintsArrive())                                    \
            GTEST_SKIP() << "this display never paints windows (no vertical blank)"; \
    } while (false)
