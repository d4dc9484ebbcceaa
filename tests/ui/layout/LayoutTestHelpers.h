#pragma once

// Small builders and look-ups shared by the solver and placement tests.

#include "ui/layout/Solver.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace layout_test
{
    using vt::layout::Description;
    using vt::layout::Item;
    using vt::layout::Node;
    using vt::layout::Result;
    using vt::layout::Row;
    using Rect = juce::Rectangle<float>;

    // Section heights are 36 (title line and bottom margin), 84 with a hero view, plus the rows:
    // 104 large, 90 medium, 76 small knobs, 40 buttons.
    inline Row buttonRow (const juce::String& id) { return { 3, { Item{ id } }, 1 }; }
    inline Row smallKnobRow (std::initializer_list<Item> items) { return { 2, items, 2 }; }

    inline Node section (const juce::String& id, std::initializer_list<Row> rows, const juce::String& hero = {})
    {
        return vt::layout::makeSection (id, id, rows, hero);
    }

    inline Node band (std::vector<Node> children)
    {
        Node node;
        node.kind = 1;
        node.children = std::move (children);
        return node;
    }

    inline Description describe (std::vector<Node> roots)
    {
        Description description;
        description.roots = std::move (roots);
        return description;
    }

    inline const Result::Cell* findCell (const Result& result, const juce::String& name)
    {
        for (const auto& cell : result.cells)
            if (cell.name == name)
                return &cell;
        return nullptr;
    }

    inline Rect boundsOf (const Result& result, const juce::String& name)
    {
        const auto* cell = findCell (result, name);
        return cell != nullptr ? Rect{ cell->x, cell->y, cell->width, cell->height } : Rect{};
    }

    inline bool isFinite (const Rect& r)
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
    }

    // Places one measured node on its own, the way the solver places a root.
    inline Result placeAlone (Node node, Rect bounds)
    {
        Result result;
        vt::layout::measure (node);
        vt::layout::placeNode (result, node, bounds);
        return result;
    }
} // namespace layout_test
