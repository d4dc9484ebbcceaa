#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vt::layout
{

    /** The font of the texts that size a section's title-line controls (header choices and buttons). */
    juce::Font getTitleLineFont();

    /** The width of a title-line text on one line in that font, trailing white space included. */
    float getTitleLineTextWidth (const juce::String& text);

} // namespace vt::layout
