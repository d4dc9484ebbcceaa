#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace ambient
{
    // One preset file found in the user-preset folder.
    struct UserPreset
    {
        juce::String name; // the file's name without folder and extension
        juce::String category; // the folder holding the file, or "User" for the folder itself
        juce::File file;
    };

    // What a save did: the file written, or why nothing was written. A failed save leaves any
    // earlier file of the same name exactly as it was.
    struct UserPresetSaveResult
    {
        juce::Result result = juce::Result::ok();
        juce::File file;

        bool wasSaved() const noexcept { return result.wasOk(); }
    };

    // The user presets of one folder: listing, reading and writing ".vtpreset" files. The
    // processor hands it the folder under the user's Documents; tests hand it a temporary one.
    class UserPresetStore
    {
    public:
        explicit UserPresetStore (juce::File presetFolder);

        const juce::File& getFolder() const noexcept { return folder; }

        // Every preset file in the folder and in the folders below it, at any depth up to
        // maxFolderDepth, ordered by category, then name, naturally ("Pad 9" before "Pad 10",
        // letter case ignored). A link back to a folder the search is in, or to one above it,
        // is not followed. A missing folder lists as empty.
        std::vector<UserPreset> getPresets() const;

        // The file a save of (name, category) writes, both already trimmed, or a null file when
        // the name holds nothing a file name can keep. The file always lies inside the folder or
        // in one of its direct sub-folders, whatever the category says.
        juce::File getTargetFile (const juce::String& name, const juce::String& category) const;

        // Writes the preset tree to getTargetFile (name, category), creating the category folder,
        // through a temporary file renamed over the target, so a failed write never damages an
        // existing preset.
        UserPresetSaveResult save (const juce::String& name,
                                   const juce::String& category,
                                   const juce::ValueTree& presetTree) const;

        // The preset name a file lists and loads under: "Dark.Room.vtpreset" gives "Dark.Room".
        static juce::String presetNameOf (const juce::File& file);

        // The preset tree held by a preset file, or an invalid tree when the file cannot be read
        // or is not XML. The root element's tag is not examined.
        static juce::ValueTree readPresetFile (const juce::File& file);

        // The file text of a preset tree: multi-line XML with CR LF line ends, wrapped at 60.
        static juce::String toFileText (const juce::ValueTree& presetTree);

        static constexpr const char* fileExtension = ".vtpreset";
        static constexpr const char* rootCategory = "User";
        // How many folders deep below the preset folder the listing looks: deeper than anyone
        // files presets, a bound only for a tree that links leave no real end to.
        static constexpr int maxFolderDepth = 32;

    private:
        juce::File folder;
    };
}
