/*
 * Turns a measured layout tree into cells, labels, lane strips and section records appended to a
 * Result, reading the natural sizes the measuring pass wrote into each node. placeNode dispatches
 * on kind: bands hand out spare width and columns spare height. A section places its hero view,
 * then its rows or lanes, then its title line, and finally lists the names of its cells. placeRow
 * serves both plain sections and lanes.
 */
#include "ui/layout/Placement.h"

#include "ui/JuceCompat.h"
#include "ui/layout/Measures.h"
#include "ui/layout/TitleLineText.h"

#include <algorithm>
#include <cmath>

namespace vt::layout
{
    using namespace measures;

    namespace
    {
        constexpr float slackLimit = 48.01f; // 48 with a margin, so rounding noise at exactly 48 stays quiet

        // A share of a distributed amount; an empty whole (groups without width, spans that add up to 0)
        // gives nothing rather than a NaN that would spread through every later coordinate.
        double shareOf (double amount, double part, double whole)
        {
            return whole != 0.0 ? amount * part / whole : 0.0;
        }

        void addCell (Result& result, const juce::String& name, float x, float y, float w, float h,
                      int rowKind, int style, int paletteIndex)
        {
            result.cells.push_back ({ name, x, y, w, h, rowKind, style, paletteIndex });
        }

        // Children sit left to right, one gap apart. The spare width beyond the band's measured
        // width goes to the stretchable children when any exist, otherwise to all of them, in
        // proportion to their natural widths.
        void placeBand (Result& result, const Node& band, juce::Rectangle<float> r)
        {
            const auto& children = band.children;
            const bool stretchy = std::any_of (children.begin(), children.end(),
                                               [] (const Node& child)
                                               { return child.isStretchable(); });
            const auto isReceiver = [stretchy] (const Node& child)
            { return !stretchy || child.isStretchable(); };

            // Sums the receivers' natural widths and remembers the last one; non-empty children
            // always yield a receiver, since either some child stretches or all of them receive.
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

                // Each receiver but the last gets its rounded share and the last takes the
                // remainder, so the shares add up to extra exactly. Example: extra 40, receivers
                // 100 and 300 wide: 10, then 40 − 10 = 30.
                if (isReceiver (child))
                    e = i == last ? extra - given
                                  : (double) roundHalfToEven (shareOf (extra, child.width, total));

                given += e;
                const float childWidth = child.width + (float) e;
                placeNode (result, child, { x, r.getY(), childWidth, r.getHeight() });
                x += childWidth + gap;
            }
        }

        // Children stack one gap apart and share the spare height equally, not by size: each but
        // the last gets it rounded half up, and the last gets the remainder. Example: extra 10
        // over three children gives 3, 3, 4; extra −10 gives −3, −3, −4.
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

        // Reached only for sections with lanes, so laneCount is not 0. Lanes split the inner width
        // evenly; each gets a strip cell, its square buttons to the right of it and its compact
        // rows below.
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

                // Each button takes its side plus 2, so the last button ends 4 units short of the
                // lane's edge, matching the left inset. Example: lane 200 wide, one 14-unit
                // button: strip from +4 to +180, button from +182 to +196.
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

                // rowSpread comes from the first lane's row count and is used for every lane; each
                // row sits in the middle of its share.
                float y = top + laneStripHeight;
                for (const auto& row : lane.rows)
                {
                    placeRow (result, row, laneX, y + rowSpread / 2.0f, laneWidth, true, palette);
                    y += rowHeight (row.kind, true) + rowSpread;
                }
            }
        }

        // Works leftwards from the right margin: the dice, the header choice, then the buttons
        // walked backwards, so they read left to right in vector order. Toggles get the choice
        // strip's style 9.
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
                // Each option counts its text width plus 24, and at least 16.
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
            // Every cell added from here on belongs to this section, including the title line's,
            // which come last.
            const auto firstCell = result.cells.size();

            // Over the limit the slack is only reported; the section still fills its whole
            // rectangle.
            const float slack = r.getHeight() - section.height;
            if (slack > slackLimit)
                result.messages.add (section.id + ": vertical slack >" + "48");

            const auto& rows = section.lanes.empty() ? section.rows : section.lanes.front().rows;
            // Only positive slack is spread, evenly per row, with half above and half below each
            // row; a squeezed section keeps its natural pitch. Example: slack 30 over three rows
            // adds 10 per row, and the first row starts 5 lower.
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

            // The dice stays out of the names; the record holds it separately as diceCell.
            for (auto i = firstCell; i < result.cells.size(); ++i)
                if (result.cells[i].name != record.diceCell)
                    record.cellNames.add (result.cells[i].name);
        }
    } // namespace

    void placeNode (Result& result, const Node& node, juce::Rectangle<float> bounds)
    {
        switch (node.kind)
        {
            case 0:
                placeSection (result, node, bounds);
                break;
            case 1:
                placeBand (result, node, bounds);
                break;
            case 2:
                placeColumn (result, node, bounds);
                break;
            default:
                break;
        }
    }

    // Items touch side by side, each span times the column width. Kind 3 rows start at x and share
    // the spare width by span; other rows keep their widths and are centred. Example: width 300,
    // two single-span items at 84: extra 132, so kind 3 makes each 150, and other kinds start at x
    // + 66.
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

            juce::Rectangle<float> control{ cursor, y, w, rh };
            // Bar styles are inset 4 on each side and centred in the row's height.
            if (item.style != 0 && item.style != 12)
            {
                const float barHeight = item.style == 1 ? 26.0f : 24.0f;
                control = { cursor + 4.0f, y + (rh - barHeight) / 2.0f, w - 8.0f, barHeight };
            }

            // Aligned bars centre on the point where a knob of this row kind has its centre.
            if (item.alignToKnob && item.style != 0)
                control.setY (y + knobTop (row.kind) + knobDiameter (row.kind) / 2.0f - control.getHeight() / 2.0f);

            // An unaligned labelled control drops to the row's bottom with its 14-unit label right
            // above it. An aligned one stays put, and a label that would rise above the row moves
            // to the caption line. Example: kind 2, not compact, 24-unit bar: control at y + 8,
            // label at y − 6, so it goes to y + 40.
            if (item.label.isNotEmpty())
            {
                if (!item.alignToKnob)
                    control.setY (y + rh - control.getHeight());

                float labelY = control.getY() - 14.0f;
                if (item.alignToKnob && labelY < y)
                    labelY = y + captionLine (row.kind);

                // The label spans the item's full width, not the inset bar.
                result.labels.push_back ({ item.label, cursor, labelY, w, 14.0f });
            }

            addCell (result, item.id, control.getX(), control.getY(), control.getWidth(), control.getHeight(),
                     row.kind, item.style, paletteIndex);
            cursor += w;
        }
    }

} // namespace vt::layout
