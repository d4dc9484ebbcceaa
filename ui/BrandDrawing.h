#pragma once

#include <juce_graphics/juce_graphics.h>

// What gives the interface its identity: the maker's logo (nine stacked wavy strokes), the
// word-mark "BRIGHTMERE AUDIO" beside it and the editor's header strip. Stateless painters;
// areas are in the graphics context's coordinates, scale is the editor's scale factor.
namespace vt
{
    // The logo's strokes fill at most 2.3 × the area's height in width, from the area's left edge.
    // Only the colour's red, green and blue are used; the strokes carry their own alphas.
    void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    // Logo plus "BRIGHTMERE AUDIO" in the spaced brand font, placed by the justification's
    // horizontal flags (left, right or centred) inside the area. Returns the width used, which
    // never exceeds the area's width: a narrow area shrinks only the text's box.
    float drawWordMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour textColour, int justificationFlags);

    // The natural width of the word-mark for a height, without any clamp.
    float getWordMarkWidth (float height);

    // The header strip: product word, subtitle (at 900 design units wide and more) and the brand
    // mark at the right end (the word-mark from 680 design units, the logo alone below). A compact
    // value above 0 leaves out the subtitle and the brand mark.
    void drawHeader (juce::Graphics& g, juce::Rectangle<float> area, float scale, float compact);
} // namespace vt
