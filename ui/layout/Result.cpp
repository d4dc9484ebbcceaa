/*
 * Reads a solved layout back out. Cells are looked up by name, scaled into whole-pixel bounds and
 * applied to components. Sections, lane chips, separators and labels are painted from the stored
 * records. Everything is kept in design units and multiplied by the scale only when used. Painting
 * goes panels and titles first, then separators, chips and labels, so each layer draws over the
 * one before.
 */
#include "ui/layout/Result.h"

#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/SectionPalette.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace vt::layout
{
    namespace
    {
        // Looks only at the component itself and its direct children, not deeper.
        juce::Slider* findSlider (juce::Component& component)
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (&component))
                return slider;

            for (auto* child : component.getChildren())
                if (auto* slider = dynamic_cast<juce::Slider*> (child))
                    return slider;

            return nullptr;
        }

        // Starts at the parent, so a component that is itself an editor is not returned.
        juce::AudioProcessorEditor* findEditorAncestor (const juce::Component& component)
        {
            for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
                if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (parent))
                    return editor;

            return nullptr;
        }

        juce::Rectangle<float> scaled (juce::Rectangle<float> area, float scale)
        {
            return { area.getX() * scale, area.getY() * scale, area.getWidth() * scale, area.getHeight() * scale };
        }

        juce::Rectangle<float> boundsOf (const Result::Cell& cell) { return { cell.x, cell.y, cell.width, cell.height }; }
        juce::Rectangle<float> boundsOf (const Result::LaneStrip& strip) { return { strip.x, strip.y, strip.width, strip.height }; }
        juce::Rectangle<float> boundsOf (const Result::Label& label) { return { label.x, label.y, label.width, label.height }; }
    } // namespace

    // A linear search; when names repeat, the first cell wins.
    const Result::Cell* Result::findCell (const juce::String& name) const
    {
        for (const auto& cell : cells)
            if (cell.name == name)
                return &cell;

        return nullptr;
    }

    juce::Rectangle<int> Result::getCellBounds (const juce::String& name, float scale) const
    {
        const auto* cell = findCell (name);
        // An unknown name gives the empty rectangle at 0, 0.
        if (cell == nullptr)
            return {};

        // Edges, not sizes, are rounded, so cells that touch in design units still touch when scaled.
        const auto s = (double) scale;
        // Example: x 10.3, width 20.4, scale 1.5: left rounds 15.45 to 15 and right rounds 46.05
        // to 46, so the width is 31.
        const int left = roundHalfToEven ((double) cell->x * s);
        const int top = roundHalfToEven ((double) cell->y * s);
        const int right = roundHalfToEven (((double) cell->x + (double) cell->width) * s);
        const int bottom = roundHalfToEven (((double) cell->y + (double) cell->height) * s);
        return { left, top, right - left, bottom - top };
    }

    // Besides setting the bounds, a named cell with a palette index gives the component's slider
    // (itself or a direct child) that section colour as its arc colour property.
    void Result::place (juce::Component& component, const juce::String& cellName, float scale, juce::Point<int> origin) const
    {
        auto bounds = getCellBounds (cellName, scale);

        // Same-named cells without a palette index are passed over; the first one with an index
        // sets the colour and ends the search.
        for (const auto& cell : cells)
        {
            if (cell.name != cellName || cell.paletteIndex < 0)
                continue;

            if (auto* slider = findSlider (component))
                slider->getProperties().set (getPropertyKeys().arcColour, (int) getSectionColour (cell.paletteIndex).getARGB());

            break;
        }

        // Cells are in editor coordinates; a component inside a panel needs them in its parent's space.
        // A missing cell stays the empty rectangle at the parent's origin rather than a shifted one.
        if (findCell (cellName) != nullptr)
            bounds += origin;

        // The origin is added before any conversion. The conversion runs only when the parent is
        // not the editor itself; a component with no editor ancestor keeps the editor coordinates
        // plus origin.
        auto* editor = findEditorAncestor (component);
        auto* parent = component.getParentComponent();
        if (findCell (cellName) != nullptr && editor != nullptr && parent != nullptr && parent != editor)
            bounds = parent->getLocalArea (editor, bounds);

        component.setBounds (bounds);
    }

    // An empty laneActive draws every chip active; flagged lanes get a rounder chip, radius 8
    // instead of 5.
    void Result::paintSections (juce::Graphics& g, float scale,
                                const std::function<bool (const LaneStrip&)>& laneActive) const
    {
        paintPanelsAndTitles (g, scale);
        paintLaneSeparators (g, scale);

        for (const auto& strip : laneStrips)
        {
            const bool active = laneActive == nullptr || laneActive (strip);
            const float radius = strip.flag ? 8.0f : 5.0f;
            drawChip (g, scaled (boundsOf (strip), scale), radius * scale, getSectionColour (strip.paletteIndex), active,
                      strip.title, makeFont (getUiMediumTypeface(), 12.0f * scale, juce::Font::bold), scale);
        }

        // Labels go on top in plain 12-unit text, centred in their boxes, without ellipses.
        g.setColour (theme::text);
        g.setFont (makeFont (getUiTypeface(), 12.0f * scale, juce::Font::plain));
        for (const auto& label : labels)
            g.drawText (label.text, scaled (boundsOf (label), scale), juce::Justification::centred, false);
    }

    // Titles are upper-cased and set in the 24-unit title line, starting 12 units in from the
    // panel's left edge.
    void Result::paintPanelsAndTitles (juce::Graphics& g, float scale) const
    {
        for (const auto& section : sections)
        {
            drawPanel (g, scaled (section.bounds, scale), scale, true);

            // The title keeps clear of the side margins and, when there is one, of the dice.
            float titleWidth = std::max (section.bounds.getWidth() - 24.0f, 0.0f);
            // 22 is the dice's 18 plus its 4-unit gap.
            if (section.diceCell.isNotEmpty())
                titleWidth = std::max (titleWidth - 22.0f, 0.0f);
            titleWidth *= scale;

            const auto text = section.title.toUpperCase();
            auto font = getSpacedTitleFont (11.5f * scale);
            // Example: 100 px of room and text 125 px wide at 11.5 give 11.5 × 100 / 125 = 9.2 at
            // scale 1; less room would stop at 9.
            const float textWidth = getStringWidth (font, text);

            // Long titles shrink to fit, but never below a readable size.
            if (textWidth > titleWidth && titleWidth > 0.0f)
                font = getSpacedTitleFont (std::max (titleWidth * 11.5f * scale / textWidth, 9.0f * scale));

            g.setColour (theme::title);
            g.setFont (font);
            g.drawText (text, juce::Rectangle<float> ((section.bounds.getX() + 12.0f) * scale, section.bounds.getY() * scale, titleWidth, 24.0f * scale),
                        juce::Justification::centredLeft, false);
        }
    }

    // Finds the strip whose bounds equal the given rectangle exactly (the last such, if several).
    // It then widens the rectangle over every cell with that strip's palette index whose centre
    // lies in the section; an unmatched rectangle comes back unchanged.
    juce::Rectangle<float> Result::getLaneExtent (juce::Rectangle<float> strip, const Section& section) const
    {
        const LaneStrip* owner = nullptr;
        for (const auto& candidate : laneStrips)
            if (boundsOf (candidate) == strip)
                owner = &candidate;

        auto extent = strip;
        if (owner == nullptr)
            return extent;

        for (const auto& cell : cells)
            if (cell.paletteIndex == owner->paletteIndex && section.bounds.contains (boundsOf (cell).getCentre()))
                extent = extent.getUnion (boundsOf (cell));

        return extent;
    }

    // For each section, the strips centred inside it are sorted left to right, and a line goes
    // between each neighbouring pair that sits within 1 unit of the same height.
    void Result::paintLaneSeparators (juce::Graphics& g, float scale) const
    {
        // At least one pixel wide at any scale.
        const float lineWidth = std::max (0.75f * scale, 1.0f);

        for (const auto& section : sections)
        {
            std::vector<juce::Rectangle<float>> strips;
            for (const auto& strip : laneStrips)
                if (section.bounds.contains (boundsOf (strip).getCentre()))
                    strips.push_back (boundsOf (strip));

            std::stable_sort (strips.begin(), strips.end(),
                              [] (const auto& a, const auto& b)
                              { return a.getX() < b.getX(); });

            for (std::size_t i = 1; i < strips.size(); ++i)
            {
                const auto& left = strips[i - 1];
                const auto& right = strips[i];
                if (std::abs (left.getY() - right.getY()) > 1.0f)
                    continue;

                // Between the strips, or between the lanes' contents when those leave a wider gap.
                float middle = (left.getRight() + right.getX()) / 2.0f;
                const auto leftExtent = getLaneExtent (left, section);
                const auto rightExtent = getLaneExtent (right, section);
                if (leftExtent.getRight() < rightExtent.getX())
                    middle = (leftExtent.getRight() + rightExtent.getX()) / 2.0f;

                // Rounded to a whole pixel. The line runs from 14 units below the strips to 22
                // units above the section's bottom, as a dark half-alpha stroke with a faint white
                // one a unit to its right.
                const float x = std::round (middle * scale);
                const float top = right.getBottom() * scale + 14.0f * scale;
                const float lineHeight = (section.bounds.getBottom() - 12.0f - 10.0f) * scale - top;

                g.setColour (theme::outline.withAlpha ((juce::uint8) 0x80));
                g.fillRect (juce::Rectangle<float> (x - 0.5f * scale, top, lineWidth, lineHeight));
                g.setColour (theme::white.withAlpha ((juce::uint8) 0x0f));
                g.fillRect (juce::Rectangle<float> (x + 0.5f * scale, top, lineWidth, lineHeight));
            }
        }
    }

} // namespace vt::layout
