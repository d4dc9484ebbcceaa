/*
 * Tests how UserPresetStore scans a preset folder, using presets written as empty PARAMS files
 * under a uniquely named temporary folder. Each preset is listed as "category/name", where the
 * category is the name of the file's own parent folder, or "User" for files directly in the preset
 * folder. The scan stops at a folder-depth bound, and saving without a folder reports that there
 * is none. On POSIX, symbolic links that lead back up, across to other folders or in cycles must
 * not make any preset appear twice, while a category folder linked in from elsewhere is still
 * listed.
 */
#include "processor/StateTestSupport.h"

#include <algorithm>

#if !JUCE_WINDOWS
#include <unistd.h>
#endif

using ambient::UserPresetStore;

namespace
{
    const char* const emptyPreset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS/>\r\n";

    // The preset folder sits two levels below base, so links can point at folders above it that
    // are still removed by TearDown.
    class UserPresetListing : public ::testing::Test
    {
    protected:
        void TearDown() override { base.deleteRecursively(); }

        void write (const juce::String& relative)
        {
            const auto file = folder.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (emptyPreset);
        }

        // Builds a new store on every call, so links added after an earlier listing are seen by
        // the next scan.
        std::vector<juce::String> listed() const
        {
            std::vector<juce::String> entries;
            for (const auto& preset : UserPresetStore (folder).getPresets())
                entries.push_back (preset.category + "/" + preset.name);
            return entries;
        }

        // Named uniquely: test programs run side by side must never share the folder.
        juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("aurelle-listing-" + juce::Uuid().toString(), "", false);
        juce::File folder = base.getChildFile ("Presets").getChildFile ("Canyon Bloom");
    };
}

TEST_F (UserPresetListing, findsPresetsAtAnyDepthUnderTheirOwnFoldersName)
{
    // The category is the direct parent folder, not the top-level one: "Pads/Soft/Deep.vtpreset"
    // lists as "Soft/Deep". The expected list is ordered by category, then by name.
    const std::pair<const char*, const char*> cases[] = {
        { "Top.vtpreset", "User/Top" },
        { "Pads/Warm.vtpreset", "Pads/Warm" },
        { "Pads/Soft/Deep.vtpreset", "Soft/Deep" },
        { "Pads/Soft/Long/Deep.vtpreset", "Long/Deep" },
        { "Pads/Soft/Long/Slow/Far/Lost.vtpreset", "Far/Lost" },
    };
    for (const auto& [path, entry] : cases)
        write (path);

    EXPECT_EQ (listed(), (std::vector<juce::String>{ "Far/Lost", "Long/Deep", "Pads/Warm", "Soft/Deep", "User/Top" }));
}

TEST_F (UserPresetListing, endsAtTheDepthBoundThatOnlyLinksCouldReach)
{
    // One-letter folders keep the deepest path inside Windows' 260 characters.
    juce::String path;
    // Writes one preset at each depth from 1 to maxFolderDepth + 1, each in one more nested "d"
    // folder. With a bound of N, files 1 to N are listed and file N + 1 is not, so the last entry
    // is "d/N".
    for (int depth = 1; depth <= UserPresetStore::maxFolderDepth + 1; ++depth)
    {
        path += "d/";
        write (path + juce::String (depth) + ".vtpreset");
    }

    const auto entries = listed();
    ASSERT_EQ (entries.size(), static_cast<size_t> (UserPresetStore::maxFolderDepth));
    EXPECT_EQ (entries.back(), "d/" + juce::String (UserPresetStore::maxFolderDepth));
}

TEST (UserPresetSaving, withoutADocumentsFolderSaysThereIsNoFolder)
{
    // An empty File stands for a missing Documents folder; save must refuse with this exact
    // message rather than write anywhere.
    const auto saved = UserPresetStore (juce::File()).save ("Warm", "Pads", juce::ValueTree ("PARAMS"));
    EXPECT_FALSE (saved.wasSaved());
    EXPECT_EQ (saved.result.getErrorMessage(), "There is no Documents folder to save the preset into");
}

// Symbolic links as a user's file manager makes them; Windows needs a privilege for them.
#if !JUCE_WINDOWS
namespace
{
    void link (const juce::File& at, const char* target)
    {
        // The target is passed through unchanged, so a relative target such as ".." resolves from
        // the folder that holds the link.
        ASSERT_EQ (::symlink (target, at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    }
}

// Each layout of links below must still give the same three entries as the plain folders.
TEST_F (UserPresetListing, linksBackUpAreNotFollowed)
{
    for (const auto* path : { "Top.vtpreset", "Pads/Warm.vtpreset", "Pads/Soft/Deep.vtpreset" })
        write (path);
    const std::vector<juce::String> once{ "Pads/Warm", "Soft/Deep", "User/Top" };

    // One link to the folder holding the preset folder: before, every preset came back under it.
    link (folder.getChildFile ("up"), "..");
    EXPECT_EQ (listed(), once);

    // Two links (to the parent and to the folder itself) made the search branch at every level,
    // and more below: a category linking back to the preset folder by its absolute path.
    link (folder.getChildFile ("self"), ".");
    link (folder.getChildFile ("Pads").getChildFile ("home"), folder.getFullPathName().toRawUTF8());
    link (folder.getChildFile ("Pads").getChildFile ("Soft").getChildFile ("back"), "..");
    EXPECT_EQ (listed(), once);
}

TEST_F (UserPresetListing, aLinkBackUpFarBelowTheFolderStillEndsTheSearch)
{
    for (const auto* path : { "Top.vtpreset", "Pads/Soft/Long/Slow/Far/Lost.vtpreset" })
        write (path);
    const std::vector<juce::String> once{ "Far/Lost", "User/Top" };

    // The links sit five levels deep. The second one climbs exactly back to the preset folder, and
    // the third points above it by absolute path; neither may add entries.
    const auto far = folder.getChildFile ("Pads/Soft/Long/Slow/Far");
    link (far.getChildFile ("parent"), "..");
    link (far.getChildFile ("preset folder"), "../../../../..");
    link (far.getChildFile ("above it"), base.getFullPathName().toRawUTF8());
    EXPECT_EQ (listed(), once);
}

TEST_F (UserPresetListing, foldersElsewhereThatLinkToEachOtherAreListedOnce)
{
    const auto a = base.getChildFile ("Shared A");
    const auto b = base.getChildFile ("Shared B");
    a.createDirectory();
    b.createDirectory();
    a.getChildFile ("Glass.vtpreset").replaceWithText (emptyPreset);
    b.getChildFile ("Stone.vtpreset").replaceWithText (emptyPreset);
    folder.createDirectory();
    // Makes a cycle: Pads links to Shared A, Shared A's "More" links to Shared B, and Shared B's
    // "Back" links to Shared A again. Each preset must appear once, under the first folder name
    // through which it is reached.
    link (folder.getChildFile ("Pads"), a.getFullPathName().toRawUTF8());
    link (a.getChildFile ("More"), "../Shared B");
    link (b.getChildFile ("Back"), a.getFullPathName().toRawUTF8());

    EXPECT_EQ (listed(), (std::vector<juce::String>{ "More/Stone", "Pads/Glass" }));
}

TEST_F (UserPresetListing, aCategoryLinkedFromElsewhereIsListed)
{
    write ("Top.vtpreset");
    const auto elsewhere = base.getChildFile ("Shared Pads");
    elsewhere.createDirectory();
    elsewhere.getChildFile ("Glass.vtpreset").replaceWithText (emptyPreset);
    link (folder.getChildFile ("Pads"), elsewhere.getFullPathName().toRawUTF8());

    EXPECT_EQ (listed(), (std::vector<juce::String>{ "Pads/Glass", "User/Top" }));
}
#endif
