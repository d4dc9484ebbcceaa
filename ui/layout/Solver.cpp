/*
 * Turns a layout description into a Result in two passes. First, measure walks each root tree from
 * the bottom up and writes natural widths and heights. Then solve picks a design size from those
 * sizes, the header estimate and the source strip, rounds both dimensions up to multiples of 8,
 * and lays everything out top to bottom at a running y. The source strip comes first, then the
 * workspace, then each root in turn. The rounding slack goes to the workspace, or to the first
 * root when there is none. Warnings for unbalanced bands and an overfull workspace are collected
 * in the result's messages.
 */
#include "ui/layout/Solver.h"

#include "ui/JuceCompat.h"
#include "ui/layout/Measures.h"
#include "ui/layout/Placement.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace vt::layout
{
    using namespace measures;

    namespace
    {
        // A child of a kind-1 band whose height falls short of the band's height by more than this
        // many design units gets an "Unbalanced band" warning in solve.
        constexpr float unbalancedLimit = 48.0f;

        // The strips above the roots are areas, not row items: row kind 3 and no palette.
        void addAreaCell (Result& result, const juce::String& name, float x, float y, float w, float h, int style)
        {
            result.cells.push_back ({ name, x, y, w, h, 3, style, -1 });
        }

        // Heights in the band warning: plain decimals, at most six significant digits, no trailing zeros.
        // The stream keeps the classic locale, so a host that sets a locale with a decimal comma (which
        // printf would follow) cannot change the message.
        juce::String formatMeasure (float value)
        {
            std::ostringstream text;
            text.imbue (std::locale::classic());
            text << std::setprecision (6) << (double) value;
            return juce::String (text.str());
        }

        // Estimates the header's width from the product name. Each upper-cased character adds a
        // weight: 0.66 for letters and digits, 0.3 for narrow marks and 0.54 otherwise. The sum is
        // scaled by 13 × 1.08, and fixed widths for the left and right header parts are added. For
        // example, a three-letter name with neither wide part gives 120 + 1.98 × 14.04 + 62 + 40 ≈
        // 249.8.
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
            return (float) ((description.wideLeftHeader ? 198.0 : 120.0) + weights * 13.0 * 1.08 + 62.0 + (description.wideRightHeader ? 190.0 : 40.0));
        }

        // Rounds up to the next multiple of 8, so 249.8 becomes 256 and 256 stays 256.
        float roundUpToEight (float value) { return 8.0f * std::ceil (value / 8.0f); }

        // Lays the source entries left to right in a 40-unit strip just under the header, inset 8
        // units inside the strip's 12-unit margin. Entries with a positive width keep it, and the
        // rest share what is left equally.
        void placeSourceStrip (Result& result, const Description& description)
        {
            constexpr float stripTop = 48.0f;
            constexpr float stripHeight = 40.0f;
            const auto width = (float) result.width;

            addAreaCell (result, "$source", 12.0f, stripTop, width - 24.0f, stripHeight, 4);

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

            // The max(1, …) keeps the division defined when every entry has a fixed width. The 16
            // is the 8-unit inset on each side, which matches the start at x = 20.
            const float flexibleWidth = (width - 24.0f - 16.0f - fixed) / (float) std::max (1, flexibleCount);
            float x = 20.0f;

            for (const auto& entry : entries)
            {
                const float entryWidth = entry.width > 0.0f ? entry.width : flexibleWidth;

                // Kind-11 entries reserve their width and the gap after it but get no cell. Kind-7
                // entries are 16 units high and the others 24, centred in the strip, so a 16-high
                // entry sits at y = 56.
                if (entry.kind != 11)
                {
                    const float h = entry.kind == 7 ? 16.0f : 24.0f;
                    addAreaCell (result, entry.id, x, stripTop + (stripHeight - h) / 2.0f, entryWidth, h, entry.kind);
                }

                x += entryWidth + 4.0f;
            }
        }

        // Divides the workspace row into panes. Square panes are as wide as the area is high,
        // panes with a width keep it, and the rest share the remainder equally.
        void placeWorkArea (Result& result, const Description& description, float y, float areaHeight)
        {
            const float areaWidth = (float) result.width - 24.0f;
            addAreaCell (result, "$work", 12.0f, y, areaWidth, areaHeight, 4);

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
                addAreaCell (result, pane.id, x, y, w, areaHeight, 4);

                // A pane with k splits stacks k sub-cells named id/0 to id/(k−1) with 4-unit gaps.
                // For example, areaHeight 100 with 3 splits gives heights of (100 − 8) / 3 ≈ 30.67
                // at y offsets 0, 34.67 and 69.33.
                if (pane.splits > 0)
                {
                    const auto k = (float) pane.splits;
                    const float splitHeight = (areaHeight - (4.0f * k - 4.0f)) / k;
                    for (int i = 0; i < pane.splits; ++i)
                        addAreaCell (result, pane.id + "/" + juce::String (i),
                                     x, y + (float) i * (splitHeight + 4.0f), w, splitHeight, 4);
                }

                x += w + gap;
            }

            // The panes are still placed when the fixed parts overflow the area; this message is
            // the only report of it.
            if (areaWidth < fixed)
                result.messages.add ("Workspace narrower than its fixed parts");
        }
    } // namespace

    // Kind-1 nodes lay their children side by side: the width is the sum plus gaps, and the height
    // is that of the tallest child. Kind-2 nodes stack their children, swapping the two roles.
    // Children are measured first, so the pass runs bottom-up. Any other kind is a section sized
    // from its rows.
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

        // Every lane gets the width of the widest row in any lane. The section is therefore that
        // width times the lane count plus both margins, and its height adds the lane strip above
        // the rows.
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

    Result solve (Description consumed)
    {
        // Held as a local so that the tree is gone by the time the result is handed back.
        Description description = std::move (consumed);

        // The source width needed is 16 units of inset, 4 units per gap between entries, and each
        // entry's fixed width or, for flexible entries, its minimum width. The emptiness check
        // keeps size() − 1 from wrapping, and without entries the description's own sourceWidth
        // stands.
        if (!description.sourceEntries.empty())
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
            // Measuring happens here, before any placement, because both the design size and each
            // root's placed height read the measured sizes.
            measure (root);
            widestRoot = std::max (widestRoot, root.width);
            rootsHeight += root.height;

            if (root.kind == 1)
                for (const auto& child : root.children)
                    if (root.height - child.height > unbalancedLimit)
                        result.messages.add ("Unbalanced band: " + child.id + " " + formatMeasure (child.height) + " of " + formatMeasure (root.height));
        }

        // The design is as wide as the largest of three: the header estimate, the widest root and
        // the source strip, the latter two with a 12-unit margin on each side.
        const float designWidth = std::max ({ headerEstimate (description),
                                              widestRoot + 24.0f,
                                              (float) description.sourceWidth + 24.0f });
        result.width = (int) roundUpToEight (designWidth);

        // 86 = 36 (editor header) + 26 (help bar) + 12 + 12 (top and bottom margins).
        const float naturalHeight = spacing (description.roots.size(), gap) + rootsHeight + 86.0f + (description.sourceWidth != 0 ? 48.0f : 0.0f) + (description.workHeight != 0 ? (float) description.workHeight + 8.0f : 0.0f);
        result.height = (int) roundUpToEight (naturalHeight);
        // The rounding leftover, between 0 and 8 units, is given to the workspace if there is one
        // and otherwise to the first root, so the layout fills the rounded height exactly. For
        // example, a natural height of 501 rounds to 504, leaving a slack of 3.
        const float verticalSlack = (float) result.height - naturalHeight;

        // 48 is the 36-unit editor header plus the 12-unit top margin. The source strip ends at
        // 88, and its 8-unit gap brings y to 96, which matches the 48 added to naturalHeight.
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
