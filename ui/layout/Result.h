#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vt::layout
{

    /** What the solver makes of a description: the design size, the sections, one named cell per
        control or view, lane strips, caption labels and warnings, all in design units (the editor at
        scale 1, header and help bar included). Constant once solved. */
    struct Result
    {
        struct Section
        {
            juce::String id;
            juce::String title;
            juce::Rectangle<float> bounds;
            float naturalHeight = 0.0f;
            juce::StringArray cellNames; // every cell made inside the section except the dice
            juce::String diceCell; // id + "$dice", empty when the section has no dice
        };

        struct Cell
        {
            juce::String name;
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            int rowKind = 3; // height class of the item's row; 3 for cells that are not row items
            int style = 0; // the item's style, or 3 button/dice, 4 view/area, 7 lane title, 9 choice/toggle
            int paletteIndex = -1; // section palette index; only lane rows carry one
        };

        struct LaneStrip
        {
            juce::String id;
            juce::String title;
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            int paletteIndex = 0;
            bool flag = false; // drawn with the larger corner radius
        };

        struct Label
        {
            juce::String text;
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 14.0f;
        };

        int width = 0; // multiples of 8
        int height = 0;
        std::vector<Section> sections;
        std::vector<Cell> cells;
        juce::StringArray messages;
        std::vector<LaneStrip> laneStrips;
        std::vector<Label> labels;

        /** The first cell of that name at the given scale, each edge rounded half to even so that
            neighbouring cells stay gap-free; the empty rectangle for an unknown name. */
        juce::Rectangle<int> getCellBounds (const juce::String& name, float scale) const;

        /** Puts the component on its cell, in the coordinates of its parent measured from the nearest
            editor ancestor, and gives a knob in a lane its section colour. The origin is where the
            design's top-left corner lies in the editor: the editor's own, unless a host holds the
            editor at a size off the design's aspect ratio and the design sits inside it. */
        void place (juce::Component& component, const juce::String& cellName, float scale,
                    juce::Point<int> origin = {}) const;

        /** Paints the section panels with their titles, the separators between lanes, the lane strips
            (dimmed where laneActive says no; an empty function counts every lane as active) and the
            caption labels. */
        void paintSections (juce::Graphics& g, float scale,
                            const std::function<bool (const LaneStrip&)>& laneActive) const;

    private:
        const Cell* findCell (const juce::String& name) const;
        void paintPanelsAndTitles (juce::Graphics& g, float scale) const;
        void paintLaneSeparators (juce::Graphics& g, float scale) const;
        juce::Rectangle<float> getLaneExtent (juce::Rectangle<float> strip, const Section& section) const;
    };

} // namespace vt::layout
