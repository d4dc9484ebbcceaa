#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace vt::layout
{

    /** One control or view in a row. Its id names the cell the solver makes for it. */
    struct Item
    {
        Item() = default;

        // Most items name only their id; the rest is spelled out where it differs from the defaults.
        Item (juce::String itemId, int itemSpan = 1, int itemStyle = 0, juce::String caption = {}, bool alignedToKnob = false) :
            id (std::move (itemId)), span (itemSpan), style (itemStyle), label (std::move (caption)), alignToKnob (alignedToKnob)
        {
        }

        juce::String id;
        int span = 1; // columns the item occupies
        int style = 0; // shape inside its columns: 0/12 whole area, 1 a 26-unit bar, others a 24-unit bar
        juce::String label; // caption placed as a result label when not empty
        bool alignToKnob = false;
    };

    /** A row of items. `kind` is the height class (0 large, 1 medium, 2 small knobs, 3 buttons and choices);
        `columnClass` the width of one column (0 wide, 1 medium, 2 narrow). */
    struct Row
    {
        int kind = 0;
        std::vector<Item> items;
        int columnClass = 0;
    };

    /** A button in a section's title line, or a small square button at the right end of a lane strip. */
    struct HeaderButton
    {
        juce::String id;
        juce::String text; // its width sizes a title-line button
        bool toggle = false;
        int size = 0; // side of a square lane-strip button
    };

    /** A strip of choices in a section's title line, left of the dice. */
    struct HeaderChoice
    {
        juce::String id;
        juce::StringArray options;
    };

    /** A side-by-side sub-panel of a section, with a titled strip on top. */
    struct Lane
    {
        juce::String id;
        juce::String title;
        std::vector<Row> rows;
        int paletteIndex = -1; // negative: the lane's position
        std::vector<HeaderButton> buttons;
        bool flag = false;
    };

    /** A control of the source strip across the top of the body. */
    struct SourceEntry
    {
        juce::String id;
        juce::String text;
        int kind = 0; // becomes the cell's style; 7 a 16-unit control, 11 a gap without a cell
        float width = 0.0f; // fixed width when above 0, otherwise a share of the free width
        int minWidth = 0; // what a flexible entry counts with for the strip's own width
        juce::StringArray items;
    };

    /** A pane of the work area. */
    struct WorkPane
    {
        juce::String id;
        float width = 0.0f; // fixed width when above 0, otherwise a share of the free width
        bool square = false; // as wide as the work area is high
        int splits = 0; // when above 0, also that many cells stacked top to bottom
    };

    /** A node of the layout tree: a section (kind 0), a band of children side by side (kind 1) or a
        column of stacked children (kind 2). Everything except kind, children and the measured sizes
        concerns sections only. */
    struct Node
    {
        int kind = 0;
        juce::String id;
        juce::String title;
        juce::String heroView;
        std::vector<Row> rows;
        std::vector<Lane> lanes;
        std::vector<HeaderButton> headerButtons;
        std::vector<Node> children;
        bool stretch = false;
        bool showDice = true;
        float width = 0.0f; // natural size, written by the measuring pass
        float height = 0.0f;
        std::optional<HeaderChoice> headerChoice;

        /** True when this node or any node below it takes extra width inside a band. */
        bool isStretchable() const;
    };

    /** An editor's body as the solver reads it. */
    struct Description
    {
        juce::String name; // the product's name; sizes the header estimate
        std::vector<Node> roots; // top to bottom
        bool wideLeftHeader = false;
        bool wideRightHeader = false;
        int sourceWidth = 0; // 0: no source strip
        int workHeight = 0; // 0: no work area
        std::vector<SourceEntry> sourceEntries;
        std::vector<WorkPane> workPanes;
    };

    /** A section node with these fields and every other one at its default. */
    Node makeSection (const juce::String& id, const juce::String& title,
                      std::initializer_list<Row> rows, const juce::String& heroView = {});

    /** A column node holding copies of the children. */
    Node makeColumn (std::initializer_list<Node> children);

} // namespace vt::layout
