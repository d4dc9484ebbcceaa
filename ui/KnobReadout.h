#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two read-outs under a knob: the caption line (the knob's name, its value while the mouse
// is over or dragging it) and the pill-shaped value box. Both draw a value as a number in the
// read-out face followed by its unit in the interface face, centred together as one run. Part
// of the knob painter (ui/KnobPainter.h). The scale is the knob control's, 1 at design size.
namespace vt
{
    // The caption line. The row keeps its width and vertical centre and grows in place to be
    // at least 1.2 times the font's height. With wholeNumbers a plain number is rounded.
    void drawKnobCaption (juce::Graphics& g, juce::Rectangle<float>& area, float scale, juce::Slider& slider,
                          const juce::String& text, bool wholeNumbers);

    // The value box, centred in the area (which it leaves as it is). On JUCE's software renderer
    // a box painted again with the same text, look, size and place is one image copy (except
    // while it is dragged, when its text changes with nearly every paint).
    void drawKnobValue (juce::Graphics& g, juce::Rectangle<float>& area, float scale, juce::Slider& slider,
                        const juce::String& text, bool wholeNumbers);

    namespace knob_painter_detail
    {
        // drawKnobValue without its picture cache.
        void drawKnobValueWithVectors (juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                                       const juce::String& text, bool wholeNumbers);

        // The width of the value box's number, gap and unit as drawn in a value row of the
        // width: the designed sizes, made smaller where they would not fit the row.
        float getValueTextWidth (const juce::String& text, float scale, bool wholeNumbers, float rowWidth);

        struct NumberAndUnit
        {
            juce::String number;
            juce::String unit;
        };

        // Splits at the last space (caption line) or the first (value box). No space, or a
        // space as the first character, leaves the whole text as the number.
        NumberAndUnit splitNumberAndUnit (const juce::String& text, bool atLastSpace);

        // A number made only of "-0123456789." becomes its nearest whole value, halves to the
        // even neighbour (12.6 -> 13, 2.5 -> 2); anything else (1.2k, Off) stays as it is.
        juce::String toWholeNumber (const juce::String& number);

        // The value box for the area, given the width of number, gap and unit together and the
        // number font's height: at least 44 × scale wide where the area allows, wider for long
        // texts up to the area's width less 2 × scale, never negative; at least 1.45 × the
        // number font tall. Centred in the area.
        juce::Rectangle<float> getValueBoxBounds (juce::Rectangle<float> area, float scale, float contentWidth,
                                                  float numberFontHeight);
    } // namespace knob_painter_detail
} // namespace vt
