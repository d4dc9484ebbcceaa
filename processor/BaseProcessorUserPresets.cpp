/*
 * Finds the user preset folder under the platform's Documents folder, and lists, loads and saves
 * presets there through UserPresetStore, which does the file work. A load applies the read tree as
 * one undoable action and names the current preset after the file. A save records the trimmed name
 * as current and sends a change message only when the store reports that it saved.
 */
#include "processor/BaseProcessor.h"

#include "platform/Platform.h"

namespace ambient
{
    juce::File BaseProcessor::getUserPresetFolder()
    {
        const auto documents = platform::getDocumentsFolder();

        // Without a Documents folder the names would hang off the file-system root.
        if (documents.getFullPathName().isEmpty())
            return {};

        return documents.getChildFile ("Velbrook Tones").getChildFile ("Presets").getChildFile ("Canyon Bloom");
    }

    std::vector<UserPreset> BaseProcessor::getUserPresets()
    {
        return UserPresetStore (getUserPresetFolder()).getPresets();
    }

    bool BaseProcessor::loadUserPreset (const juce::File& file)
    {
        const auto tree = UserPresetStore::readPresetFile (file);

        if (!tree.isValid())
            return false;

        performUndoableAction ([this, &tree, &file]
                               {
            applyPresetTree (tree);
            setCurrentPresetName (UserPresetStore::presetNameOf (file)); });

        return true;
    }

    UserPresetSaveResult BaseProcessor::saveUserPreset (const juce::String& name, const juce::String& category)
    {
        // The trimmed name is kept so that the name set as current matches the one handed to the
        // store.
        const auto typedName = name.trim();
        auto saved = UserPresetStore (getUserPresetFolder()).save (typedName, category.trim(), createPresetTree());

        if (saved.wasSaved())
        {
            setCurrentPresetName (typedName);
            sendChangeMessage();
        }

        return saved;
    }
}
