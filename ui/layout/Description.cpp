/*
 * Builds layout tree nodes: factories fill a section or a column with every other field at its
 * default, and stretchability is found by walking a node's children recursively.
 */
#include "ui/layout/Description.h"

#include <algorithm>

namespace vt::layout
{

    bool Node::isStretchable() const
    {
        // Depth-first, and it stops at the first node with stretch set, so one stretchy section
        // makes every ancestor stretchy.
        return stretch || std::any_of (children.begin(), children.end(), [] (const Node& child)
                                       { return child.isStretchable(); });
    }

    Node makeSection (const juce::String& id, const juce::String& title,
                      std::initializer_list<Row> rows, const juce::String& heroView)
    {
        Node section;
        section.kind = 0;
        section.id = id;
        section.title = title;
        section.rows = rows;
        section.heroView = heroView;
        return section;
    }

    Node makeColumn (std::initializer_list<Node> children)
    {
        Node column;
        column.kind = 2;
        column.children = children;
        return column;
    }

} // namespace vt::layout
