/*
 * Builds one dice button per section of a layout result and finds which parameters each section
 * shows. attach stores the parent, the result and both callbacks before it makes any button,
 * because it already calls collect to decide which sections get one. A click reaches
 * randomizeClicked, which collects again, this time from visible views only, and passes the
 * section id and the ids to the randomiser. collect takes the section's cell names from the
 * result, and collectFrom then walks the parent's component tree, matching each tagged view's cell
 * against those names. Before attach both pointers are null, so collect returns an empty list.
 */
#include "ui/SectionDice.h"

#include "ui/ComponentProperties.h"

namespace vt
{
    SectionDice::~SectionDice() = default;

    void SectionDice::attach (juce::Component& parentToUse, const layout::Result& resultToUse,
                              RandomizableTest randomizableTest, SectionRandomizer sectionRandomizer,
                              ExtraActions extraActions, const juce::String& helpText)
    {
        parent = &parentToUse;
        result = &resultToUse;
        isRandomizable = std::move (randomizableTest);
        randomizeSection = std::move (sectionRandomizer);
        // Destroying the old buttons also takes them out of the parent, because a juce::Component
        // leaves its parent when it is deleted.
        entries.clear();

        for (const auto& section : result->sections)
        {
            if (section.diceCell.isEmpty())
                continue;

            const auto extra = extraActions.find (section.id);
            const auto hasExtra = extra != extraActions.end();

            // Hidden views count here, so a section whose views are all hidden at attach still
            // gets a dice; its clicks then find nothing until a view is shown.
            if (!hasExtra && collect (section.id, false).isEmpty())
                continue;

            auto button = std::make_unique<IconButton> (section.diceCell, IconButton::dice);
            setHelp (*button, "Random " + section.title, hasExtra ? extra->second.first : helpText);

            if (hasExtra)
                button->onClick = extra->second.second;
            else
                button->onClick = [this, id = section.id]
                { randomizeClicked (id); };

            // addChildComponent leaves visibility as it is, so the button is made visible before
            // it is added.
            button->setVisible (true);
            parent->addChildComponent (*button);
            entries.push_back ({ section.diceCell, std::move (button) });
        }
    }

    void SectionDice::randomizeClicked (const juce::String& sectionId) const
    {
        if (!randomizeSection)
            return;

        // Only visible views count: parameters on a hidden sub-panel are left alone, and an empty
        // list means the randomiser is not called.
        const auto ids = collect (sectionId, true);

        if (!ids.isEmpty())
            randomizeSection (sectionId, ids);
    }

    juce::StringArray SectionDice::collect (const juce::String& sectionId, bool visibleOnly) const
    {
        juce::StringArray cells;

        // With repeated ids the last record counts.
        if (result != nullptr)
            for (const auto& section : result->sections)
                if (section.id == sectionId)
                    cells = section.cellNames;

        juce::StringArray out;

        // The walk starts at the parent's children, so tags on the parent itself are never read.
        if (parent != nullptr)
            for (auto* child : parent->getChildren())
                collectFrom (*child, cells, visibleOnly, out);

        return out;
    }

    void SectionDice::collectFrom (const juce::Component& component, const juce::StringArray& cells, bool visibleOnly,
                                   juce::StringArray& out) const
    {
        // Returning here also skips every descendant of the hidden component.
        if (visibleOnly && !component.isVisible())
            return;

        const auto& keys = getPropertyKeys();
        const auto& properties = component.getProperties();
        juce::StringArray ids;

        // A view may carry both a single id and a list; the single id comes first.
        if (const auto* single = properties.getVarPointer (keys.parameterId))
            ids.add (single->toString());

        if (const auto* list = properties.getVarPointer (keys.parameterIds))
            if (const auto* array = list->getArray())
                for (const auto& id : *array)
                    ids.add (id.toString());

        if (!ids.isEmpty())
        {
            const auto* cellProperty = properties.getVarPointer (keys.layoutCell);
            // Without a cell tag the first id stands for the cell: a view tagged only with
            // parameterId "gain" counts when the section's cells include "gain".
            const auto cell = cellProperty != nullptr ? cellProperty->toString() : ids[0];

            // StringArray::contains compares exactly unless asked to ignore case.
            if (cells.contains (cell))
                for (const auto& id : ids)
                    if ((!isRandomizable || isRandomizable (id)) && !out.contains (id))
                        out.add (id);
        }

        // The walk goes on into children whether this view matched or not, so tagged views nested
        // inside tagged views are found too.
        for (auto* child : component.getChildren())
            collectFrom (*child, cells, visibleOnly, out);
    }
} // namespace vt
