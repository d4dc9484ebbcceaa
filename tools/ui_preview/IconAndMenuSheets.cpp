/*
 * Renders two preview images into software ARGB images: a sheet of icon glyphs, and a sheet with a
 * popup menu, an alert window and a tooltip drawn with the editor's look-and-feel. Icon buttons
 * are painted straight into the image through paintButton, each parented to a plain or a setOnDark
 * component depending on whether its row sits on the header strip. The popup menu is the only part
 * shown as a real window: it is opened asynchronously, found on the desktop by the name "menu"
 * once messages have been pumped, painted into the image and then dismissed. The alert window and
 * tooltip are painted without being shown.
 */
#include "tools/ui_preview/IconAndMenuSheets.h"

#include "tests/support/MessagePump.h"
#include "tools/ui_preview/SheetPainting.h"
#include "ui/ComponentProperties.h"
#include "ui/IconButton.h"
#include "ui/LookAndFeel.h"
#include "ui/SurfacePainters.h"

namespace aurelle_preview
{
    namespace
    {
        // Scans the desktop's top-level components and returns the first one named "menu", or null
        // while no such window is open.
        juce::Component* findOpenMenu()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu")
                    return window;

            return nullptr;
        }
    } // namespace

    juce::Image renderIconSheet()
    {
        constexpr int cell = 44;
        const char* const rowNames[]{ "22 on the body", "20 on the body", "22 in the header", "20 in the header",
                                      "22 hovered", "22 pressed", "22 disabled", "22 disabled, header",
                                      "40, to see the shapes" };
        // A margin on each side, the caption column and 13 columns of 44; the height adds 40 above
        // the rows and 20 below them.
        const int width = sheetMargin * 2 + sheetCaptionWidth + 13 * cell;
        const int height = sheetMargin * 2 + 40 + (int) std::size (rowNames) * cell + 20;

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paintBackdrop (g, image.getBounds().toFloat());
        paintCaption (g, "Icon glyphs", { sheetMargin, sheetMargin - 6, 400, 26 }, vt::theme::textStrong, juce::Justification::centredLeft, 17.0f);

        const juce::Rectangle<float> panel ((float) sheetMargin, (float) sheetMargin + 30.0f, (float) (width - 2 * sheetMargin), (float) (4 * cell + 8));
        // Backgrounds under the rows: rows 0 and 1 on a panel, rows 2 and 3 on a strip, rows 4 to
        // 6 on a panel, row 7 on a strip and row 8 on a panel set 4 units further down; the strip
        // rows are the ones parented to dark.
        vt::drawPanel (g, panel.withHeight ((float) (2 * cell + 4)), 1.0f, true);
        paintStrip (g, panel.withY (panel.getY() + (float) (2 * cell + 4)).withHeight ((float) (2 * cell)));
        vt::drawPanel (g, panel.withY (panel.getY() + (float) (4 * cell + 4)).withHeight ((float) (3 * cell)), 1.0f, true);
        paintStrip (g, panel.withY (panel.getY() + (float) (7 * cell + 4)).withHeight ((float) cell));
        vt::drawPanel (g, panel.withY (panel.getY() + (float) (8 * cell + 8)).withHeight ((float) cell), 1.0f, true);

        // Each button is parented to light or to dark, and only dark is marked by setOnDark, so
        // the same glyphs can be painted for body and header backgrounds.
        juce::Component light, dark;
        vt::setOnDark (dark);

        for (int row = 0; row < (int) std::size (rowNames); ++row)
        {
            // Rows sit 4 below their panel's top edge; row 8's panel starts 4 further down, so
            // that row does too.
            const auto y = sheetMargin + 34 + row * cell + (row == 8 ? 4 : 0);
            paintCaption (g, rowNames[row], { sheetMargin + 16, y, sheetCaptionWidth, cell }, vt::theme::text);

            const auto onDark = row == 2 || row == 3 || row == 7;
            // Rows 1 and 3 use 20, row 8 uses 40 and every other row 22.
            const auto size = row == 1 || row == 3 ? 20 : (row == 8 ? 40 : 22);

            for (int icon = 0; icon < 13; ++icon)
            {
                vt::IconButton button ("icon", icon);
                (onDark ? dark : light).addChildComponent (button);
                button.setBounds (0, 0, size, size);
                // Rows 6 and 7 show the disabled look.
                button.setEnabled (row != 6 && row != 7);

                const juce::Graphics::ScopedSaveState saved (g);
                // Centres the size square in its 44 cell: a 22 button is inset (44 - 22) / 2 = 11
                // on both axes.
                g.setOrigin ({ sheetMargin + sheetCaptionWidth + icon * cell + (cell - size) / 2, y + (cell - size) / 2 });
                // Row 4 is painted highlighted and row 5 pressed; the other rows are at rest.
                button.paintButton (g, row == 4, row == 5);
            }
        }

        return image;
    }

    // Paints onto a fixed 900 by 420 image: the menu at (sheetMargin, 60), the alert window at
    // (330, 60) and a tooltip at (330, 340).
    juce::Image renderMenuSheet (bool withWindows)
    {
        const juce::Rectangle<int> all (0, 0, 900, 420);
        juce::Image image (juce::Image::ARGB, all.getWidth(), all.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paintBackdrop (g, all.toFloat());
        paintCaption (g, "Popup menu, alert window and tooltip", { sheetMargin, sheetMargin - 6, 600, 26 }, vt::theme::textStrong,
                      juce::Justification::centredLeft, 17.0f);

        vt::LookAndFeel look (vt::theme::accent);

        if (withWindows)
        {
            juce::PopupMenu menu;
            menu.setLookAndFeel (&look);
            menu.addSectionHeader ("Factory");
            menu.addItem (1, "Init", true, true);
            menu.addItem (2, "Paper Booth");
            menu.addItem (3, "Stone Cellar");
            menu.addItem (4, "Glass Cathedral", false);
            menu.addSeparator();
            menu.addSectionHeader ("User");
            juce::PopupMenu sub;
            sub.addItem (10, "Warm Hall");
            menu.addSubMenu ("Favourites", sub);
            menu.addItem (5, "Save preset...");
            // Opened against a 1 by 1 screen area at (40, 60) and at least 200 wide; the call
            // returns at once, so the window only exists after messages are pumped.
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 40, 60, 1, 1 }).withMinimumWidth (200));

            juce::Component* window = nullptr;
            // Pumps messages until findOpenMenu sees the window or the 2000 limit passes; if it
            // never appears, the menu area stays empty and the sheet is still produced.
            aurelle_test::pumpMessagesUntil ([&]
                                             { return (window = findOpenMenu()) != nullptr; },
                                             2000);

            if (window != nullptr)
            {
                // A menu follows the pointer itself rather than mouse events, so the pointer is
                // moved onto the third row for the highlighted item to show.
                juce::Desktop::setMousePosition (window->localPointToGlobal (juce::Point<int> (60, 64)));
                // Gives the menu time to react to the new pointer position and repaint its
                // highlight before it is captured.
                aurelle_test::pumpMessagesFor (150);

                const juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin ({ sheetMargin, 60 });
                // Clipped to the window's own size so nothing outside it lands on the sheet.
                g.reduceClipRegion (window->getLocalBounds());
                window->paintEntireComponent (g, false);
            }

            // The menu is closed and the queue pumped again so no menu window is left open once
            // the function returns.
            juce::PopupMenu::dismissAllActiveMenus();
            aurelle_test::pumpMessagesFor (50);
            menu.setLookAndFeel (nullptr);
        }

        {
            // Built but never shown; paintEntireComponent draws it straight into the image.
            juce::AlertWindow alert ("Save Preset", "Name the preset; it is saved in the chosen category.",
                                     juce::MessageBoxIconType::NoIcon);
            alert.setLookAndFeel (&look);
            alert.addTextEditor ("name", "Warm Hall");
            alert.addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
            alert.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin ({ 330, 60 });
            g.reduceClipRegion (alert.getLocalBounds());
            alert.paintEntireComponent (g, false);
            alert.setLookAndFeel (nullptr);
        }

        const juce::String tip ("Randomize only this section, by the Random amount");
        // Only the size of the returned bounds is used; the tooltip is drawn at the origin set
        // below.
        const auto tipBounds = look.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 800, 600 });
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin ({ 330, 340 });
        look.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
        return image;
    }
} // namespace aurelle_preview
