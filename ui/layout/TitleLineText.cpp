/*
 * Supplies the 10.5-point plain UI font for section title-line texts and measures a text's
 * one-line width in it.
 */
#include "ui/layout/TitleLineText.h"

#include "ui/Fonts.h"
#include "ui/JuceCompat.h"

namespace vt::layout
{

    juce::Font getTitleLineFont()
    {
        return makeFont (getUiTypeface(), 10.5f, juce::Font::plain);
    }

    float getTitleLineTextWidth (const juce::String& text)
    {
        return getStringWidth (getTitleLineFont(), text);
    }

} // namespace vt::layout
