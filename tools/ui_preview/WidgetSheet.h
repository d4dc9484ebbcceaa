#pragma once

#include <juce_core/juce_core.h>

// Sheets of the standard widgets as the kit's look draws them, for a person to judge:
//
// widgets.png
//     text buttons, choice buttons, switches, combo boxes, linear and bar sliders, knobs, icon
//     buttons, text editors and labels, each normal, hovered, pressed, toggled, focused and
//     disabled, on the light body and inside the dark header strip
// widgets-at-2x.png
//     the same sheet for a display of pixel scale 2
// icons.png
//     every icon glyph at 20 and 22 units, on the body and in the header strip, at rest,
//     hovered, pressed and disabled
// menus.png
//     a popup menu with a section header, ticked, highlighted and disabled items, an alert
//     window with a text editor and buttons, and a tooltip
//
// Hover and keyboard focus come from a real window, so the program must run with an X display
// (xvfb-run -a aurelle_ui_preview ...); without one those cells show the widget at rest.
namespace aurelle_preview
{
    // Call first in main, before JUCE opens the display: lets the sheet open its window under a
    // bare Xvfb, which has no window manager.
    void prepareWidgetSheets();

    // Writes the sheets into the folder; false when one of them could not be written.
    bool writeWidgetSheets (const juce::File& folder);
} // namespace aurelle_preview
