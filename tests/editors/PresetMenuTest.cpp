/*
 * Checks a preset list made of the host's programs followed by user preset files, and the code
 * built on it: the navigator that steps through the list with wrap-around, the menu model that
 * groups entries into a factory section and byte-ordered user categories, the popup menu made from
 * that model, and how two entries are judged the same. The navigator remembers the entry last
 * passed to noteLoaded, so a step from a name that occurs twice starts from the copy that was
 * loaded. A name it did not load is looked up again in the list.
 */
#include "editors/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
    using ambient::PresetEntry;

    ambient::UserPreset user (const char* category, const char* name)
    {
        // The file is /presets/<category>/<name>.vtpreset, so two presets with one name differ
        // only by folder; the category comes first among the parameters but second in the braces.
        return { name, category, juce::File ("/presets").getChildFile (category).getChildFile (juce::String (name) + ".vtpreset") };
    }

    // Three programs, then user presets in listing order, with both kinds of repeated names: a user
    // preset named like a program, and one name in two adjacent categories.
    std::vector<PresetEntry> makeList()
    {
        // Indices: Init 0, Hall 1, Plate 2, Pad 3 and 4, Hall 5, Zen 6, which makes seven entries.
        return ambient::makePresetList ({ "Init", "Hall", "Plate" },
                                        { user ("Alpha", "Pad"), user ("Beta", "Pad"), user ("User", "Hall"), user ("User", "Zen") });
    }

    TEST (PresetNavigator, everyStepMovesOnThroughRepeatedNames)
    {
        const auto list = makeList();
        const auto count = static_cast<int> (list.size());

        for (const auto delta : { 1, -1 })
        {
            SCOPED_TRACE (delta);
            ambient::PresetNavigator navigator;
            juce::String current = "Init";
            int expected = 0;

            // Two full laps, so every step, including the wrap between 6 and 0, is checked twice
            // in each direction.
            for (int i = 0; i < 2 * count; ++i)
            {
                const auto target = navigator.findStepTarget (list, current, delta);
                ASSERT_TRUE (target.has_value());
                // Adding count keeps the sum non-negative for delta -1: from 0 it gives (0 - 1 +
                // 7) % 7 = 6.
                expected = (expected + delta + count) % count;
                ASSERT_EQ (*target, expected) << "from " << current;

                const auto& entry = list[static_cast<size_t> (*target)];
                // Noting the loaded entry lets the next step start from the second Pad at 4 rather
                // than the first at 3, and from Hall at 5 rather than the program at 1; a lookup
                // by name alone would return 4 again from 4.
                navigator.noteLoaded (entry);
                current = entry.name;
            }
        }
    }

    TEST (PresetNavigator, followsTheNameWhenTheCurrentPresetCameFromElsewhere)
    {
        const auto list = makeList();
        ambient::PresetNavigator navigator;

        // The bar loaded the second "Pad"; then the host switched to the program "Hall".
        navigator.noteLoaded (list[4]);
        // The noted entry counts only while its name is the current one; for any other name the
        // first entry with that name is taken, here the program at 1.
        EXPECT_EQ (navigator.findCurrentPosition (list, "Pad"), 4);
        EXPECT_EQ (navigator.findCurrentPosition (list, "Hall"), 1);

        struct Case
        {
            const char* current;
            int delta;
            int target;
        };
        const Case cases[] = {
            { "Init", -1, 6 }, // the last user preset
            { "Plate", 1, 3 }, // into the user presets
            { "Zen", 1, 0 }, // wraps to the first entry
            { "Typed name", 1, 1 }, // no entry has it: from position 0
            { "Typed name", -1, 6 },
            { "Init", -15, 6 }, // steps of more than the list wrap too
        };

        // This navigator has noted nothing, so each case starts from the first entry with the
        // given name, or from 0 when none has it; -15 from 0 gives -15 + 21 = 6.
        ambient::PresetNavigator fresh;

        for (const auto& c : cases)
            EXPECT_EQ (fresh.findStepTarget (list, c.current, c.delta), std::optional<int> (c.target)) << c.current << " " << c.delta;

        // An empty list yields no target.
        EXPECT_FALSE (fresh.findStepTarget ({}, "Init", 1).has_value());
    }

    TEST (PresetMenuModel, listsProgramsThenCategoriesInByteOrderWithTicksOnEveryMatch)
    {
        const auto list = ambient::makePresetList (
            { "Init", "Hall" },
            { user ("Factory", "Deep"), user ("Pads", "Hall"), user ("User", "Air"), user ("pads", "Low") });
        // Item ids are the list index plus one, so Low at index 5 gets id 6.
        const auto model = ambient::makePresetMenuModel (list, "Hall");

        using Item = ambient::PresetMenuModel::Item;
        // Every entry named Hall is ticked, both the program and the user preset.
        EXPECT_EQ (model.factory, (std::vector<Item>{ { 1, "Init", false }, { 2, "Hall", true } }));

        ASSERT_EQ (model.categories.size(), 4u);
        // Byte order puts upper case before lower case, so Pads and pads stay separate categories;
        // the user category Factory is not merged with the programs.
        const char* names[] = { "Factory", "Pads", "User", "pads" };

        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (model.categories[i].name, names[i]);

        EXPECT_EQ (model.categories[0].items, (std::vector<Item>{ { 3, "Deep", false } }));
        EXPECT_EQ (model.categories[1].items, (std::vector<Item>{ { 4, "Hall", true } }));
        EXPECT_EQ (model.categories[3].items, (std::vector<Item>{ { 6, "Low", false } }));
    }

    // The menu's rows as text: "# header", "> sub-menu (n items)", "---", "id text".
    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray rows;

        // A sub-menu is shown only by its item count, so its contents never appear among the rows.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                rows.add ("# " + item.text);
            else if (item.isSeparator)
                rows.add ("---");
            else if (item.subMenu != nullptr)
                rows.add ("> " + item.text + " (" + juce::String (item.subMenu->getNumItems()) + ")");
            else
                rows.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : ""));
        }

        return rows;
    }

    TEST (PresetMenuModel, menuHasFactoryThenUserSectionsThenTheTwoActions)
    {
        const auto withUsers = ambient::makePresetMenuModel (makeList(), "Pad").createMenu();
        // The programs form one Factory sub-menu, each user category becomes its own sub-menu
        // under the User header, and the two actions follow a separator with ids 10000 and 10001.
        EXPECT_EQ (describe (withUsers), juce::StringArray ("# Factory", "> Factory (3)", "# User", "> Alpha (1)", "> Beta (1)",
                                                            "> User (2)", "---", "10000 Save as...", "10001 Open preset folder"));

        // With no user presets the User header is left out.
        const auto programsOnly = ambient::makePresetMenuModel (ambient::makePresetList ({ "Init" }, {}), "Init").createMenu();
        EXPECT_EQ (describe (programsOnly),
                   juce::StringArray ("# Factory", "> Factory (1)", "---", "10000 Save as...", "10001 Open preset folder"));
    }

    TEST (PresetEntry, sameEntryIsTheSameProgramOrTheSameFileInAnyLetterCase)
    {
        // The fields are name, program index, file and category; file entries carry index -1.
        const PresetEntry program{ "Hall", 1, {}, {} };
        const PresetEntry file{ "Hall", -1, juce::File ("/p/User/Hall.vtpreset"), "User" };

        // Programs match on index alone, whatever their names.
        EXPECT_TRUE (program.isSameEntryAs ({ "Other name", 1, {}, {} }));
        EXPECT_FALSE (program.isSameEntryAs (file));
        // Files match on path regardless of letter case; a file in another folder is a different
        // entry.
        EXPECT_TRUE (file.isSameEntryAs ({ "Hall", -1, juce::File ("/p/user/hall.vtpreset"), "user" }));
        EXPECT_FALSE (file.isSameEntryAs ({ "Hall", -1, juce::File ("/p/Pads/Hall.vtpreset"), "Pads" }));
    }
}
