#pragma once

#include <juce_graphics/juce_graphics.h>

// Two of the widget sheets (tools/ui_preview/WidgetSheet.h): the icon glyphs, and a popup
// menu, an alert window and a tooltip.
namespace aurelle_preview
{
    // Every glyph at 20 and 22 units on the body and in the header strip, at rest, hovered,
    // pressed and disabled, and once at 40 units to show the shapes.
    juce::Image renderIconSheet();

    // The popup menu needs a real window (withWindows); without one it is left out.
    juce::Image renderMenuSheet (bool withWindows);
} // namespace aurelle_preview
