#include "ui/layout/Solver.h"

#include "ui/JuceCompat.h"
#include "ui/layout/TitleLineText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vt::layout
{
namespace
{
    // The knob measures of the three size classes; the knob painter and the controls keep their own
    // copies, so the solver does not depend on them.
    constexpr float gap = 8.0f;                 // between the children of a group and between roots
    constexpr float sectionMargin = 12.0f;      // left and right of a section's contents
    constexpr float titleLineHeight = 24.0f;
    constexpr float sectionTopAndBottom = 36.0f;    // title line + bottom margin
    constexpr float heroHeight = 48.0f;
    constexpr float laneStripHeight = 20.0f;
    constexpr float unbalancedLimit = 48.0f;
    constexpr float slackLimit = 48.01f;        // 48 with a margin, so rounding noise at exactly 48 stays quiet

    float columnWidth (int columnClass)
    {
        switch (columnClass)
        {
            case 0:  return 112.0f;
            case 2:  return 64.0f;
            default: return 84.0f;
        }
    }

    float rowHeight (int kind, bool compact)
    {
        switch (kind)
        {
            case 0:  return 104.0f;
            case 1:  return 90.0f;
            case 2:  return compact ? 60.0f : 76.0f;
            default: return 40.0f;
        }
    }

    float knobDiameter (int kind)
    {
        switch (kind)
        {
            case 0:  return 60.0f;
            case 2:  return 34.0f;
            default: return 46.0f;
        }
    }

    float knobTop (int kind)        { return kind == 2 ? 3.0f : 4.0f; }

    float captionLine (int kind)
    {
        switch (kind)
        {
            case 0:  return 67.0f;
            case 2:  return 40.0f;
            default: return 53.0f;
        }
    }

    // The spacing between count things placed step apart.
    float spacing (std::size_t count, float step)  { return count > 1 ? step * (float) (count - 1) : 0.0f; }

    int spanSum (const Row& row)
    {
        int spans = 0;
        for (const auto& item : row.items)
            spans += item.span;
        return spans;
    }

    float rowWidth (const Row& row)     { return (float) spanSum (row) * columnWidth (row.columnClass); }

    // A share of a distributed amount; an empty whole (groups without width, spans that add up to 0)
    // gives nothing rather than a NaN that would spread through every later coordinate.
    double shareOf (double amount, double part, double whole)
    {
        return whole != 0.0 ? amount * part / whole : 0.0;
    }

    // Heights in the band warning: plain decimals, at most six significant digits, no trailing zeros.
    juce::String formatMeasure (float value)
    {
        std::array<char, 32> text {};
        std::snprintf (text.data(), text.size(), "%.6g", (double) value);
        return juce::String (text.data());
    }

    void addCell (Result& result, const juce::String& name, float x, float y, float w, float h,
                  int rowKind, int style, int paletteIndex)
    {
        result.cells.push_back ({ name, x, y, w, h, rowKind, style, paletteIndex });
    }

    float headerEstimate (const Description& description)
    {
        static const juce::String narrowCharacters (" il.,:;'|!");
        double weights = 0.0;

        for (const auto character : description.name.toUpperCase())
        {
            if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
                weights += 0.66;
            else if (narrowCharacters.containsChar (character))
                weights += 0.3;
            else
                weights += 0.54;
        }

        // 62 = 12 + 6 + 28 + 8 + 8: the spacing around the header's word-mark and product word.
        return (float) ((description.wideLeftHeader ? 198.0 : 120.0)
                        + weights * 13.0 * 1.08
                        + 62.0
                        + (description.wideRightHeader ? 190.0 : 40.0));
    }

    float roundUpToEight (float value)     { return 8.0f * std::ceil (value / 8.0f); }

    void placeSourceStrip (Result& result, const Description& description)
    {
        constexpr float stripTop = 48.0f;
        constexpr float stripHeight = 40.0f;
        const auto width = (float) result.width;

        addCell (result, "$source", 12.0f, stripTop, width - 24.0f, stripHeight, 3, 4, -1);

        const auto& entries = description.sourceEntries;
        float fixed = spacing (entries.size(), 4.0f);
        int flexibleCount = 0;
        for (const auto& entry : entries)
        {
            if (entry.width > 0.0f)
                fixed += entry.width;
            else
                ++flexibleCount;
        }

        const float flexibleWidth = (width - 24.0f - 16.0f - fixed) / (float) std::max (1, flexibleCount);
        float x = 20.0f;

        for (const auto& entry : entries)
        {
            const float entryWidth = entry.width > 0.0f ? entry.width : flexibleWidth;

            if (entry.kind != 11)
            {
                const float h = entry.kind == 7 ? 16.0f : 24.0f;
                addCell (result, entry.id, x, stripTop + (stripHeight - h) / 2.0f, entryWidth, h, 3, entry.kind, -1);
            }

            x += entryWidth + 4.0f;
        }
    }

    void placeWorkArea (Result& result, const Description& description, float y, float areaHeight)
    {
        const float areaWidth = (float) result.width - 24.0f;
        addCell (result, "$work", 12.0f, y, areaWidth, areaHeight, 3, 4, -1);

        const auto& panes = description.workPanes;
        float fixed = spacing (panes.size(), gap);
        int flexibleCount = 0;
        for (const auto& pane : panes)
        {
            if (pane.square)
                fixed += areaHeight;
            else if (pane.width > 0.0f)
                fixed += pane.width;
            else
                ++flexibleCount;
        }

        const float flexibleWidth = (areaWidth - fixed) / (float) std::max (1, flexibleCount);
        float x = 12.0f;

        for (const auto& pane : panes)
        {
            const float w = pane.square ? areaHeight : (pane.width > 0.0f ? pane.width : flexibleWidth);
            addCell (result, pane.id, x, y, w, areaHeight, 3, 4, -1);

            if (pane.splits > 0)
            {
                const auto k = (float) pane.splits;
                const float splitHeight = (areaHeight - (4.0f * k - 4.0f)) / k;
                for (int i = 0; i < pane.splits; ++i)
                    addCell (result, pane.id + "/" + juce::String (i),
                             x, y + (float) i * (splitHeight + 4.0f), w, splitHeight, 3, 4, -1);
            }

            x += w + gap;
        }

        if (areaWidth < fixed)
            result.messages.add ("Workspace narrower than its fixed parts");
    }

    void placeBand (Result& result, const Node& band, juce::Rectangle<float> r)
    {
        const auto& children = band.children;
        const bool stretchy = std::any_of (children.begin(), children.end(),
                                           [] (const Node& child) { return child.isStretchable(); });
        const auto isReceiver = [stretchy] (const Node& child) { return ! stretchy || child.isStretchable(); };

        double total = 0.0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            if (isReceiver (children[i]))
            {
                total += children[i].width;
                last = i;
            }
        }

        const double extra = (double) r.getWidth() - band.width;
        double given = 0.0;
        float x = r.getX();

        for (std::size_t i = 0; i < children.size(); ++i)
        {
            const auto& child = children[i];
            double e = 0.0;

            if (isReceiver (child))
                e = i == last ? extra - given
                              : (double) roundHalfToEven (shareOf (extra, child.width, total));

            given += e;
            const float childWidth = child.width + (float) e;
            placeNode (result, child, { x, r.getY(), childWidth, r.getHeight() });
            x += childWidth + gap;
        }
    }

    void placeColumn (Result& result, const Node& column, juce::Rectangle<float> r)
    {
        const auto& children = column.children;
        const auto n = (float) children.size();
        const float extra = r.getHeight() - column.height;
        float given = 0.0f;
        float y = r.getY();

        for (std::size_t i = 0; i < children.size(); ++i)
        {
            const float share = i + 1 == children.size() ? extra - given
                                                         : std::floor (extra / n + 0.5f);
            given += share;
            const float childHeight = children[i].height + share;
            placeNode (result, children[i], { r.getX(), y, r.getWidth(), childHeight });
            y += childHeight + gap;
        }
    }

    void placeLanes (Result& result, const Node& section, juce::Rectangle<float> r, float top, float rowSpread)
    {
        const auto laneCount = section.lanes.size();
        const float laneWidth = (r.getWidth() - 2.0f * sectionMargin) / (float) laneCount;

        for (std::size_t j = 0; j < laneCount; ++j)
        {
            const auto& lane = section.lanes[j];
            const float laneX = r.getX() + sectionMargin + (float) j * laneWidth;
            const int palette = lane.paletteIndex >= 0 ? lane.paletteIndex : (int) j;

            float buttonsWidth = 0.0f;
            for (const auto& button : lane.buttons)
                buttonsWidth += (float) button.size + 2.0f;

            const float stripWidth = laneWidth - 8.0f - buttonsWidth;
            addCell (result, lane.id, laneX + 4.0f, top + 2.0f, stripWidth, 16.0f, 3, 7, -1);
            result.laneStrips.push_back ({ lane.id, lane.title, laneX + 4.0f, top + 2.0f, stripWidth, 16.0f,
                                           palette, lane.flag });

            float x = laneX + 4.0f + stripWidth + 2.0f;
            for (const auto& button : lane.buttons)
            {
                const auto size = (float) button.size;
                addCell (result, button.id, x, top + (laneStripHeight - size) / 2.0f, size, size, 3, 3, -1);
                x += size + 2.0f;
            }

            float y = top + laneStripHeight;
            for (const auto& row : lane.rows)
            {
                placeRow (result, row, laneX, y + rowSpread / 2.0f, laneWidth, true, palette);
                y += rowHeight (row.kind, true) + rowSpread;
            }
        }
    }

    void placeTitleLine (Result& result, const Node& section, juce::Rectangle<float> r, Result::Section& record)
    {
        const float y = r.getY() + 3.0f;
        float right = r.getRight() - sectionMargin;

        if (section.showDice)
        {
            right -= 18.0f;
            record.diceCell = section.id + "$dice";
            addCell (result, record.diceCell, right, y, 18.0f, 18.0f, 3, 3, -1);
            right -= 4.0f;
        }

        if (section.headerChoice.has_value())
        {
            float choiceWidth = 0.0f;
            for (const auto& option : section.headerChoice->options)
                choiceWidth += std::max (getTitleLineTextWidth (option) + 24.0f, 16.0f);

            right -= choiceWidth;
            addCell (result, section.headerChoice->id, right, y, choiceWidth, 20.0f, 3, 9, -1);
            right -= 3.0f;
        }

        for (auto button = section.headerButtons.rbegin(); button != section.headerButtons.rend(); ++button)
        {
            const float buttonWidth = getTitleLineTextWidth (button->text) + 14.0f;
            right -= buttonWidth;
            addCell (result, button->id, right, y, buttonWidth, 20.0f, 3, button->toggle ? 9 : 3, -1);
            right -= 3.0f;
        }
    }

    void placeSection (Result& result, const Node& section, juce::Rectangle<float> r)
    {
        result.sections.push_back ({ section.id, section.title, r, section.height, {}, {} });
        const auto sectionIndex = result.sections.size() - 1;
        const auto firstCell = result.cells.size();

        const float slack = r.getHeight() - section.height;
        if (slack > slackLimit)
            result.messages.add (section.id + ": vertical slack >" + "48");

        const auto& rows = section.lanes.empty() ? section.rows : section.lanes.front().rows;
        const float rowSpread = rows.empty() ? 0.0f : std::max (slack, 0.0f) / (float) rows.size();

        float top = r.getY() + titleLineHeight;
        if (section.heroView.isNotEmpty())
        {
            addCell (result, section.heroView, r.getX() + sectionMargin, top, r.getWidth() - 2.0f * sectionMargin,
                     heroHeight, 3, 4, -1);
            top += heroHeight;
        }

        if (section.lanes.empty())
        {
            for (const auto& row : section.rows)
            {
                placeRow (result, row, r.getX() + sectionMargin, top + rowSpread / 2.0f,
                          r.getWidth() - 2.0f * sectionMargin, false, -1);
                top += rowHeight (row.kind, false) + rowSpread;
            }
        }
        else
        {
            placeLanes (result, section, r, top, rowSpread);
        }

        // The record is looked up again: placing rows appends to the result's vectors.
        auto& record = result.sections[sectionIndex];
        placeTitleLine (result, section, r, record);

        for (auto i = firstCell; i < result.cells.size(); ++i)
            if (result.cells[i].name != record.diceCell)
                record.cellNames.add (result.cells[i].name);
    }
} // namespace

void measure (Node& node)
{
    if (node.kind == 1 || node.kind == 2)
    {
        float sum = 0.0f;
        float largest = 0.0f;
        for (auto& child : node.children)
        {
            measure (child);
            sum += node.kind == 1 ? child.width : child.height;
            largest = std::max (largest, node.kind == 1 ? child.height : child.width);
        }

        sum += spacing (node.children.size(), gap);
        node.width = node.kind == 1 ? sum : largest;
        node.height = node.kind == 1 ? largest : sum;
        return;
    }

    const float top = node.heroView.isNotEmpty() ? sectionTopAndBottom + heroHeight : sectionTopAndBottom;

    if (node.lanes.empty())
    {
        float widest = 0.0f;
        float rowsHeight = 0.0f;
        for (const auto& row : node.rows)
        {
            widest = std::max (widest, rowWidth (row));
            rowsHeight += rowHeight (row.kind, false);
        }

        node.width = widest + 2.0f * sectionMargin;
        node.height = top + rowsHeight;
        return;
    }

    float laneWidth = 0.0f;
    for (const auto& lane : node.lanes)
        for (const auto& row : lane.rows)
            laneWidth = std::max (laneWidth, rowWidth (row));

    // Lanes sit side by side, so the first lane's rows stand for the height of all of them.
    float rowsHeight = 0.0f;
    for (const auto& row : node.lanes.front().rows)
        rowsHeight += rowHeight (row.kind, true);

    node.width = laneWidth * (float) node.lanes.size() + 2.0f * sectionMargin;
    node.height = top + laneStripHeight + rowsHeight;
}

void placeNode (Result& result, const Node& node, juce::Rectangle<float> bounds)
{
    switch (node.kind)
    {
        case 0:  placeSection (result, node, bounds); break;
        case 1:  placeBand (result, node, bounds); break;
        case 2:  placeColumn (result, node, bounds); break;
        default: break;
    }
}

void placeRow (Result& result, const Row& row, float x, float y, float width, bool compact, int paletteIndex)
{
    const int spans = spanSum (row);
    const float cw = columnWidth (row.columnClass);
    const float extra = width - (float) spans * cw;
    const bool stretches = row.kind == 3;
    const float rh = rowHeight (row.kind, compact);

    float cursor = stretches ? x : x + extra / 2.0f;

    for (const auto& item : row.items)
    {
        float w = (float) item.span * cw;
        if (stretches)
            w += (float) shareOf (extra, item.span, spans);

        juce::Rectangle<float> control { cursor, y, w, rh };
        if (item.style != 0 && item.style != 12)
        {
            const float barHeight = item.style == 1 ? 26.0f : 24.0f;
            control = { cursor + 4.0f, y + (rh - barHeight) / 2.0f, w - 8.0f, barHeight };
        }

        if (item.alignToKnob && item.style != 0)
            control.setY (y + knobTop (row.kind) + knobDiameter (row.kind) / 2.0f - control.getHeight() / 2.0f);

        if (item.label.isNotEmpty())
        {
            if (! item.alignToKnob)
                control.setY (y + rh - control.getHeight());

            float labelY = control.getY() - 14.0f;
            if (item.alignToKnob && labelY < y)
                labelY = y + captionLine (row.kind);

            result.labels.push_back ({ item.label, cursor, labelY, w, 14.0f });
        }

        addCell (result, item.id, control.getX(), control.getY(), control.getWidth(), control.getHeight(),
                 row.kind, item.style, paletteIndex);
        cursor += w;
    }
}

Result solve (Description consumed)
{
    // Held as a local so that the tree is gone by the time the result is handed back.
    Description description = std::move (consumed);

    if (! description.sourceEntries.empty())
    {
        float needed = 16.0f + 4.0f * (float) (description.sourceEntries.size() - 1);
        for (const auto& entry : description.sourceEntries)
            needed += entry.width > 0.0f ? entry.width : (float) entry.minWidth;
        description.sourceWidth = (int) std::ceil (needed);
    }

    Result result;

    float widestRoot = 0.0f;
    float rootsHeight = 0.0f;
    for (auto& root : description.roots)
    {
        measure (root);
        widestRoot = std::max (widestRoot, root.width);
        rootsHeight += root.height;

        if (root.kind == 1)
            for (const auto& child : root.children)
                if (root.height - child.height > unbalancedLimit)
                    result.messages.add ("Unbalanced band: " + child.id + " " + formatMeasure (child.height)
                                         + " of " + formatMeasure (root.height));
    }

    const float designWidth = std::max ({ headerEstimate (description),
                                          widestRoot + 24.0f,
                                          (float) description.sourceWidth + 24.0f });
    result.width = (int) roundUpToEight (designWidth);

    // 86 = 36 (editor header) + 26 (help bar) + 12 + 12 (top and bottom margins).
    const float naturalHeight = spacing (description.roots.size(), gap) + rootsHeight + 86.0f
                              + (description.sourceWidth != 0 ? 48.0f : 0.0f)
                              + (description.workHeight != 0 ? (float) description.workHeight + 8.0f : 0.0f);
    result.height = (int) roundUpToEight (naturalHeight);
    const float verticalSlack = (float) result.height - naturalHeight;

    float y = 48.0f;

    if (description.sourceWidth != 0)
    {
        placeSourceStrip (result, description);
        y = 96.0f;
    }

    if (description.workHeight != 0)
    {
        const float areaHeight = (float) description.workHeight + verticalSlack;
        placeWorkArea (result, description, y, areaHeight);
        y += areaHeight + gap;
    }

    for (std::size_t i = 0; i < description.roots.size(); ++i)
    {
        const auto& root = description.roots[i];
        const float height = root.height + (i == 0 && description.workHeight == 0 ? verticalSlack : 0.0f);
        placeNode (result, root, { 12.0f, y, (float) result.width - 24.0f, height });
        y += height + gap;
    }

    return result;
}

} // namespace vt::layout
