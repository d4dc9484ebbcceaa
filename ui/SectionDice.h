#pragma once

#include "ui/IconButton.h"
#include "ui/layout/Result.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vt
{
    /** The dice buttons in the title lines of a laid-out editor's sections. Each randomises only the
        parameters shown in its section, found by walking the editor's components and reading the
        layout tags that vt::layout::tagView put on them. The kit knows nothing of processors: which
        parameters may be randomised, and how a section is randomised, come in as callbacks.

        The buttons' click actions point back at this object, so it can be neither copied nor moved. */
    class SectionDice
    {
    public:
        using RandomizableTest = std::function<bool (const juce::String& parameterId)>;
        using SectionRandomizer = std::function<void (const juce::String& sectionId, const juce::StringArray& parameterIds)>;

        /** Per section id: a help text and an action that replace the standard ones; such a section
            gets a dice even when it has nothing to randomise. */
        using ExtraActions = std::map<juce::String, std::pair<juce::String, std::function<void()>>>;

        struct Entry
        {
            juce::String cell; // the section's dice cell, also the button's name
            std::unique_ptr<IconButton> button;
        };

        SectionDice() = default;
        ~SectionDice();

        /** Replaces every button: one for each section of the result that has a dice cell and either
            an extra action or at least one randomisable tagged view, added to the parent as its last
            child with the help name "Random " + the section's title and the given help text. An empty
            test accepts every parameter; with an empty randomiser the clicks do nothing. The parent
            and the result must outlive the buttons. */
        void attach (juce::Component& parentToUse, const layout::Result& resultToUse, RandomizableTest randomizableTest,
                     SectionRandomizer sectionRandomizer, ExtraActions extraActions, const juce::String& helpText);

        /** The randomisable parameter ids shown in the section, in the order of a depth-first walk
            through the parent's descendants, each once. With visibleOnly, hidden views (and everything
            inside them) are passed over. */
        juce::StringArray collect (const juce::String& sectionId, bool visibleOnly) const;

    private:
        void randomizeClicked (const juce::String& sectionId) const;
        void collectFrom (const juce::Component& component, const juce::StringArray& cells, bool visibleOnly,
                          juce::StringArray& out) const;

        juce::Component* parent = nullptr;
        const layout::Result* result = nullptr;
        RandomizableTest isRandomizable;
        SectionRandomizer randomizeSection;

    public:
        /** The buttons made, in section order; the owner places each button in the cell named by its
            entry on every resize. Declared last, so the buttons go before the functions they call. */
        std::vector<Entry> entries;

    private:
        JUCE_DECLARE_NON_COPYABLE (SectionDice)
        JUCE_DECLARE_NON_MOVEABLE (SectionDice)
    };
} // namespace vt
