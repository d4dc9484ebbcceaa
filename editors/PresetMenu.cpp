/*
 * Holds the logic behind the preset bar. makePresetList joins factory programs and user presets
 * into one list, PresetNavigator finds the current position in it and the wrapped index for a
 * step, and makePresetMenuModel turns the same list into menu items grouped as a factory sub-menu
 * and one sub-menu per user category. Item ids are list positions plus one, so a menu result
 * indexes the same list that built the menu.
 */
#include "editors/PresetMenu.h"

#include <map>

namespace ambient
{
    bool PresetEntry::isSameEntryAs (const PresetEntry& other) const
    {
        // A program is never the same as a user preset: their program indices differ, because a
        // user preset's index is -1.
        if (isProgram() || other.isProgram())
            return programIndex == other.programIndex;

        return file.getFullPathName().equalsIgnoreCase (other.file.getFullPathName());
    }

    std::vector<PresetEntry> makePresetList (const juce::StringArray& programNames,
                                             const std::vector<UserPreset>& userPresets)
    {
        std::vector<PresetEntry> list;
        // Sized once for all programs plus all user presets, so the pushes below never reallocate.
        list.reserve (static_cast<size_t> (programNames.size()) + userPresets.size());

        for (int i = 0; i < programNames.size(); ++i)
            list.push_back ({ programNames[i], i, {}, {} });

        for (const auto& preset : userPresets)
            list.push_back ({ preset.name, -1, preset.file, preset.category });

        return list;
    }

    int PresetNavigator::findCurrentPosition (const std::vector<PresetEntry>& list,
                                              const juce::String& currentName) const
    {
        // The remembered entry counts only while the current name is still its name; after a
        // rename or a load from elsewhere the name search below decides.
        if (lastLoaded.has_value() && lastLoaded->name == currentName)
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].isSameEntryAs (*lastLoaded) && list[i].name == currentName)
                    return static_cast<int> (i);

        // With a duplicate name and nothing remembered, the first entry carrying it is taken.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == currentName)
                return static_cast<int> (i);

        // With no entry of the current name, stepping starts from the first entry.
        return 0;
    }

    std::optional<int> PresetNavigator::findStepTarget (const std::vector<PresetEntry>& list,
                                                        const juce::String& currentName,
                                                        int delta) const
    {
        if (list.empty())
            return std::nullopt;

        const auto count = static_cast<int> (list.size());
        const auto position = findCurrentPosition (list, currentName);

        // The delta is reduced first so that count + position + delta never goes negative.
        return (count + position + delta % count) % count;
    }

    PresetMenuModel makePresetMenuModel (const std::vector<PresetEntry>& list, const juce::String& currentName)
    {
        PresetMenuModel model;
        std::map<juce::String, std::vector<PresetMenuModel::Item>> byCategory; // juce::String orders by code point

        for (size_t i = 0; i < list.size(); ++i)
        {
            const auto& entry = list[i];
            // Every entry whose name equals the current one is ticked, so two entries sharing that
            // name both show a tick.
            PresetMenuModel::Item item{ static_cast<int> (i) + 1, entry.name, entry.name == currentName };

            if (entry.isProgram())
                model.factory.push_back (std::move (item));
            else
                byCategory[entry.category].push_back (std::move (item));
        }

        for (auto& [name, items] : byCategory)
            model.categories.push_back ({ name, std::move (items) });

        return model;
    }

    juce::PopupMenu PresetMenuModel::createMenu() const
    {
        const auto makeSubMenu = [] (const std::vector<Item>& items)
        {
            juce::PopupMenu menu;

            for (const auto& item : items)
                menu.addItem (item.id, item.text, true, item.ticked);

            return menu;
        };

        juce::PopupMenu menu;
        // The factory programs sit in a sub-menu of their own under a header of the same name.
        menu.addSectionHeader ("Factory");
        menu.addSubMenu ("Factory", makeSubMenu (factory));

        // The user section is left out when there are no user presets; the header appears only
        // with at least one category.
        if (!categories.empty())
        {
            menu.addSectionHeader ("User");

            for (const auto& category : categories)
                menu.addSubMenu (category.name, makeSubMenu (category.items));
        }

        menu.addSeparator();
        // These fixed ids are checked before the list range in handleMenuResult.
        menu.addItem (saveAsId, "Save as...");
        menu.addItem (openFolderId, "Open preset folder");
        return menu;
    }
}
