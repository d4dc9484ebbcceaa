/*
 * Tests ScopedDefaultLookAndFeel. Holders share one installed look and restore the earlier default
 * when the last one goes, and a default installed by someone else in the meantime is kept. While a
 * holder exists, JUCE font lookups resolve to the embedded typefaces. The last two tests open a
 * real popup menu and alert window on a display and render part of each offscreen. They then
 * compare the width of its ink against the same text set in a known face, which tells two faces
 * apart without comparing glyph shapes.
 */
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/Fonts.h"
#include "ui/ScopedDefaultLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    using vt::ScopedDefaultLookAndFeel;

    // Returns the address of whatever JUCE currently hands out as its default look.
    juce::LookAndFeel* currentDefault() { return &juce::LookAndFeel::getDefaultLookAndFeel(); }

    bool kitLookIsDefault()
    {
        // Both conditions must hold: a look is installed, and it is the current default.
        return ScopedDefaultLookAndFeel::getInstalledLook() != nullptr && currentDefault() == ScopedDefaultLookAndFeel::getInstalledLook();
    }

    TEST (ScopedDefaultLookAndFeel, TwoEditorsInEitherOrderLeaveThePreviousDefault)
    {
        const auto* before = currentDefault();
        // The test must start with no holders, since a leftover holder from another test would
        // keep the look alive.
        ASSERT_EQ (ScopedDefaultLookAndFeel::getNumHolders(), 0);

        // The loop runs twice, so both release orders go through the same checks.
        for (const auto firstClosesFirst : { true, false })
        {
            // std::optional gives explicit control over when each holder is built and destroyed.
            std::optional<ScopedDefaultLookAndFeel> first, second;
            first.emplace();
            EXPECT_TRUE (kitLookIsDefault());
            auto* kitLook = ScopedDefaultLookAndFeel::getInstalledLook();

            second.emplace();
            EXPECT_EQ (ScopedDefaultLookAndFeel::getNumHolders(), 2);
            EXPECT_EQ (ScopedDefaultLookAndFeel::getInstalledLook(), kitLook); // one shared look

            (firstClosesFirst ? first : second).reset();
            EXPECT_EQ (ScopedDefaultLookAndFeel::getNumHolders(), 1);
            EXPECT_TRUE (kitLookIsDefault());

            (firstClosesFirst ? second : first).reset();
            EXPECT_EQ (ScopedDefaultLookAndFeel::getNumHolders(), 0);
            // Once the last holder is gone, no look is installed and the default is back to the
            // one from before the loop.
            EXPECT_EQ (ScopedDefaultLookAndFeel::getInstalledLook(), nullptr);
            EXPECT_EQ (currentDefault(), before) << (firstClosesFirst ? "first closed first" : "second closed first");
        }
    }

    TEST (ScopedDefaultLookAndFeel, ADefaultSomeoneElseInstalledMeanwhileIsKept)
    {
        const auto* before = currentDefault();
        juce::LookAndFeel_V4 theirs;
        {
            const ScopedDefaultLookAndFeel holder;
            // The default is replaced while the holder lives. Leaving the scope must not overwrite
            // it.
            juce::LookAndFeel::setDefaultLookAndFeel (&theirs);
        }
        EXPECT_EQ (currentDefault(), &theirs);
        // The original default is put back so later tests start from the same state. The
        // const_cast is needed because before was kept as a pointer to const.
        juce::LookAndFeel::setDefaultLookAndFeel (const_cast<juce::LookAndFeel*> (before));
        EXPECT_EQ (currentDefault(), before);
    }

    TEST (ScopedDefaultLookAndFeel, EveryFontLookupFindsTheEmbeddedFacesWhileHeld)
    {
        // Built before any holder exists: the regular UI face, then boldened. The holder must map
        // this font to the medium face.
        const auto restyled = vt::makeFont (vt::getUiTypeface(), 13.0f, juce::Font::plain).boldened();
        {
            const ScopedDefaultLookAndFeel holder;
            // Fonts that name no face get the regular, medium and italic embedded faces for the
            // plain, bold and italic styles.
            EXPECT_EQ (juce::Font (13.0f).getTypefacePtr(), vt::getUiTypeface());
            EXPECT_EQ (juce::Font (13.0f, juce::Font::bold).getTypefacePtr(), vt::getUiMediumTypeface());
            EXPECT_EQ (juce::Font (13.0f, juce::Font::italic).getTypefacePtr(), vt::getUiItalicTypeface());
            EXPECT_EQ (juce::Font (restyled).getTypefacePtr(), vt::getUiMediumTypeface());
        }

        // The cache was cleared on the way out: JUCE's own look no longer hands out the kit's face.
        EXPECT_NE (juce::Font (13.0f, juce::Font::bold).getTypefacePtr(), vt::getUiMediumTypeface());
    }

    //==============================================================================
    // The width of everything drawn, from the leftmost to the rightmost pixel that shows.
    int inkWidth (const juce::Image& image, int threshold = 60)
    {
        const vt::test::PixelProbe probe (image);
        // left starts past the last column and right at -1. An image with no pixel at or above the
        // threshold therefore returns -1 - width + 1, which is minus the width.
        int left = image.getWidth(), right = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (probe.at (x, y).getAlpha() >= threshold)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }

        return right - left + 1;
    }

    // The ink of the text set in the font on a transparent image.
    int inkWidthOf (const juce::String& text, const juce::Font& font)
    {
        return inkWidth (vt::test::renderOffscreen (400, 40, [&] (juce::Graphics& g)
                                                    {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            // The text starts at x = 10 in a 380-wide box. The false argument means text that is
            // too long is not shortened with an ellipsis.
            g.drawText (text, 10, 0, 380, 40, juce::Justification::centredLeft, false); }));
    }

    juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
    {
        // The search is depth-first and returns the first match. A child's whole subtree is
        // searched before its next sibling.
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;

            if (auto* found = findChildNamed (*child, name))
                return found;
        }

        return nullptr;
    }

    juce::Component* findOpenMenuItem (const juce::String& name)
    {
        auto& desktop = juce::Desktop::getInstance();

        // Only top-level desktop components named "menu" are searched.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu")
                if (auto* item = findChildNamed (*window, name))
                    return item;

        return nullptr;
    }

    TEST (ScopedDefaultLookAndFeel, EmboldenedPopupMenuHeadersDrawInTheEmbeddedMediumFace)
    {
        AURELLE_REQUIRE_DISPLAY();

        const ScopedDefaultLookAndFeel holder;
        vt::LookAndFeel editorLook (vt::theme::accent); // the menu draws through an editor's look
        const juce::String header ("Factory Presets Collection");

        juce::PopupMenu menu;
        menu.setLookAndFeel (&editorLook);
        menu.addSectionHeader (header);
        menu.addItem (1, "Init");
        // The menu is shown asynchronously, so its window appears only once messages are pumped.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }));

        juce::Component* item = nullptr;
        // The lambda stores what it finds in item, so item is already set when the wait succeeds.
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return (item = findOpenMenuItem (header)) != nullptr; },
                                                      10000));
        ASSERT_NE (item, nullptr);

        const auto rendered = vt::test::renderComponent (*item);
        // The rendered item is kept as a PNG if any check below fails.
        const vt::test::ScopedFailureDump keep (rendered, "header");
        const auto font = editorLook.getPopupMenuFont();

        // The reference font is the popup menu font's height on the medium face. Style flags of 0
        // mean plain.
        const auto medium = inkWidthOf (header, vt::makeFont (vt::getUiMediumTypeface(), font.getHeight(), 0));
        const auto regular = inkWidthOf (header, font);
        // The two faces must differ by more than 2 pixels of ink, or the check below could not
        // tell which one was drawn.
        ASSERT_GT (std::abs (medium - regular), 2);
        // The header's ink must be within 1 pixel of the medium face's width.
        EXPECT_NEAR (inkWidth (rendered), medium, 1);

        // Menus are dismissed and messages pumped before the look is detached, so no open menu is
        // left drawing with editorLook, which goes out of scope at the end of the test.
        juce::PopupMenu::dismissAllActiveMenus();
        aurelle_test::pumpMessagesFor (50);
        menu.setLookAndFeel (nullptr);
    }

    TEST (ScopedDefaultLookAndFeel, AlertWindowsTakeTheKitsLookAndFaces)
    {
        AURELLE_REQUIRE_DISPLAY();

        const ScopedDefaultLookAndFeel holder;
        const juce::String title ("Save Preset");
        juce::AlertWindow window (title, {}, juce::MessageBoxIconType::NoIcon);
        window.addButton ("Save", 1);

        // This is an ASSERT because the rest of the test depends on the window using the installed
        // look.
        ASSERT_EQ (&window.getLookAndFeel(), ScopedDefaultLookAndFeel::getInstalledLook());
        EXPECT_EQ (window.findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0xff17181cu);

        // The title is the only text in the window's top band; its glyphs are the medium face's.
        const auto rendered = vt::test::renderComponent (window);
        const vt::test::ScopedFailureDump keep (rendered, "alert");
        // The band is the top 36 pixel rows of the rendering.
        const auto titleBand = rendered.getClippedImage ({ 0, 0, rendered.getWidth(), 36 });

        const vt::test::PixelProbe probe (titleBand);
        // Pixels brighter than 0.45 in the band become opaque white in a fresh transparent image,
        // skipping 8 columns at each side, so inkWidth measures only the text.
        juce::Image textOnly (juce::Image::ARGB, titleBand.getWidth(), titleBand.getHeight(), true);
        for (int y = 0; y < titleBand.getHeight(); ++y)
            for (int x = 8; x < titleBand.getWidth() - 8; ++x)
                if (probe.at (x, y).getBrightness() > 0.45f)
                    textOnly.setPixelAt (x, y, juce::Colours::white);

        // The expected width comes from the title set in the look's alert-window title font on a
        // transparent image.
        const auto expected = inkWidthOf (title, window.getLookAndFeel().getAlertWindowTitleFont());
        EXPECT_EQ (window.getLookAndFeel().getAlertWindowTitleFont().getTypefacePtr(), vt::getUiMediumTypeface());
        // The tolerance here is 2 pixels, compared with 1 in the menu test.
        EXPECT_NEAR (inkWidth (textOnly), expected, 2);
    }
}
