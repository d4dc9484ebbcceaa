#pragma once

#include <juce_graphics/juce_graphics.h>

// The surfaces the editor's content sits on: section panels, lane chips and the dark display
// panel behind the echogram. Stateless painters; scale is the editor's scale factor.
namespace vt
{
    // A raised section panel with rounded corners, a soft top sheen, a faint outline and a copper
    // accent along the top; with shadow, four soft layers fall below it.
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float scale, bool shadow);

    // A lane chip in the section's colour: glowing with lit text when active, faint when not.
    void drawChip (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                   bool active, const juce::String& text, const juce::Font& font, float scale);

    // A sunken, near-black display panel with shaded edges, an accent line near the top and a
    // thin highlight just below its bottom edge.
    void drawDisplayPanel (juce::Graphics& g, juce::Rectangle<float> area, float scale);

    // A line width in whole logical pixels, never thinner than one physical pixel.
    float hairlineWidth (juce::Graphics& g, float wantedWidth);
} // namespace vt
