#pragma once

#include "processor/UserPresetStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace ambient
{
    // One entry of the preset bar's combined list: the factory programs first, then the user
    // presets in their listing order.
    struct PresetEntry
    {
        juce::String name;
        int programIndex = -1; // -1 for a user preset
        juce::File file; // empty for a program
        juce::String category; // the user preset's category; empty for a program

        bool isProgram() const noexcept { return programIndex >= 0; }

        // The same program, or the same preset file (paths compared without regard to case, as
        // the Windows file system does).
        bool isSameEntryAs (const PresetEntry& other) const;
    };

    std::vector<PresetEntry> makePresetList (const juce::StringArray& programNames,
                                             const std::vector<UserPreset>& userPresets);

    // Previous and next through the combined list. The position is the entry the bar itself
    // loaded last, while the current preset still carries its name; otherwise the first entry
    // of the current name, or 0 when no entry has it. Remembering the entry matters when two
    // entries share a name (a user preset named like a program, or one name in two categories):
    // searching by name alone would always land on the first of them, so Next could never get
    // past the second.
    class PresetNavigator
    {
    public:
        int findCurrentPosition (const std::vector<PresetEntry>& list, const juce::String& currentName) const;

        // The index to load for a step of delta from the current position, wrapping at both ends;
        // nothing for an empty list.
        std::optional<int> findStepTarget (const std::vector<PresetEntry>& list, const juce::String& currentName,
                                           int delta) const;

        void noteLoaded (const PresetEntry& entry) { lastLoaded = entry; }
        void forgetLoaded() { lastLoaded.reset(); }

    private:
        std::optional<PresetEntry> lastLoaded;
    };

    // What the preset menu shows, before it becomes a juce::PopupMenu.
    struct PresetMenuModel
    {
        struct Item
        {
            int id = 0; // the entry's position in the list + 1
            juce::String text;
            bool ticked = false;

            bool operator== (const Item& other) const
            {
                return id == other.id && text == other.text && ticked == other.ticked;
            }
        };

        struct Category
        {
            juce::String name;
            std::vector<Item> items;
        };

        static constexpr int saveAsId = 10000;
        static constexpr int openFolderId = 10001;

        std::vector<Item> factory; // every program, in list order
        std::vector<Category> categories; // ordered by name, byte by byte

        // Header "Factory", sub-menu "Factory"; when there are user presets, header "User" and one
        // sub-menu per category; a separator, "Save as..." and "Open preset folder".
        juce::PopupMenu createMenu() const;
    };

    PresetMenuModel makePresetMenuModel (const std::vector<PresetEntry>& list, const juce::String& currentName);
}
