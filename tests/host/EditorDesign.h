#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the product editor's design puts things, for the end-to-end tests that look at it on a
// screen. Places are in design units: the editor at scale 1 is the design's 872 x 336.
namespace aurelle_host
{
    constexpr int designWidth = 872;
    constexpr int designHeight = 336;

    // A design point on the screen, for an editor shown in that screen area at any scale.
    juce::Point<int> atDesign (juce::Rectangle<int> editorArea, float x, float y);

    // Checks (with GoogleTest expectations) what the design puts where in a screenshot of the
    // editor's area at a scale: the header, every section's title, the echogram and the help bar.
    void expectTheDesignOnScreen (const juce::Image& image, float scale);
} // namespace aurelle_host
