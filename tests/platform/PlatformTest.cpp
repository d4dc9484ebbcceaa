/*
 * Tests the platform helpers: that the high-resolution counter moves forward, and, on Windows
 * inside the test Wine prefix, where BaseProcessor puts and finds user presets. The fixture
 * empties the preset folder before each test and removes the folder two levels above it
 * afterwards, so each test sees only the presets it writes.
 */
#include "platform/Platform.h"
#include "processor/BaseProcessor.h"

#include <gtest/gtest.h>

namespace
{
    TEST (Platform, highResolutionCounterRunsForward)
    {
        const auto first = platform::readHighResolutionCounter();
        juce::Thread::sleep (2);
        // The 2 ms sleep makes the readings differ even with a coarse counter, since the check
        // needs a strictly greater value.
        EXPECT_GT (platform::readHighResolutionCounter(), first);
    }

#if JUCE_WINDOWS
    // These read and write the Windows user's real Documents folder, so they run only inside
    // the Wine prefix that scripts/wine-run.sh makes for the tests, whose Documents folder is a
    // scratch folder of the build.
    class WineUserDocuments : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Anything but exactly "1", an unset variable included, skips the test.
            if (juce::SystemStats::getEnvironmentVariable ("AURELLE_WINE_SANDBOX", {}) != "1")
                GTEST_SKIP() << "only inside the test Wine prefix (scripts/wine-run.sh)";

            folder = ambient::BaseProcessor::getUserPresetFolder();
            ASSERT_TRUE (folder.getFullPathName().isNotEmpty());
            folder.deleteRecursively();
        }

        void TearDown() override
        {
            // folder is still a default File when SetUp skipped early, and then nothing is
            // deleted. Otherwise the grandparent of ...\Velbrook Tones\Presets\Canyon Bloom is the
            // Velbrook Tones folder.
            if (folder != juce::File())
                folder.getParentDirectory().getParentDirectory().deleteRecursively();
        }

        void writePreset (const juce::String& relativePath) const
        {
            const auto file = folder.getChildFile (relativePath);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (file.replaceWithText ("<PARAMS/>"));
        }

        juce::File folder;
    };

    TEST_F (WineUserDocuments, presetFolderLiesInTheShellsPersonalFolder)
    {
        const auto documents = platform::getDocumentsFolder();

        EXPECT_TRUE (documents.isDirectory());
        EXPECT_TRUE (documents.getFullPathName().endsWithIgnoreCase ("\\Documents")) << documents.getFullPathName();
        EXPECT_EQ (folder.getFullPathName(),
                   documents.getFullPathName() + "\\Velbrook Tones\\Presets\\Canyon Bloom");
    }

    TEST_F (WineUserDocuments, listsPresetsByBackslashPathsWithFolderCategories)
    {
        writePreset ("Hall.vtpreset");
        writePreset ("Pads\\Dark.Room.vtpreset");
        writePreset ("Pads\\Soft\\Glass.vtpreset");
        writePreset ("User\\Pad 10.vtpreset");
        writePreset ("User\\Pad 9.vtpreset");

        struct Expected
        {
            const char* category;
            const char* name;
            const char* relativePath;
        };
        // Categories are Pads, Soft, User in that order. A preset in a nested folder takes the
        // innermost folder's name, and one at the top level takes "User". Only the extension is
        // dropped, so "Dark.Room" keeps its dot. "Pad 9" comes before "Pad 10", so the number in a
        // name counts by its value.
        const Expected expected[] = {
            { "Pads", "Dark.Room", "Pads\\Dark.Room.vtpreset" },
            { "Soft", "Glass", "Pads\\Soft\\Glass.vtpreset" },
            { "User", "Hall", "Hall.vtpreset" },
            { "User", "Pad 9", "User\\Pad 9.vtpreset" },
            { "User", "Pad 10", "User\\Pad 10.vtpreset" },
        };

        const auto presets = ambient::BaseProcessor::getUserPresets();
        // ASSERT rather than EXPECT, so the loop below never indexes past the end of expected.
        ASSERT_EQ (presets.size(), std::size (expected));

        for (size_t i = 0; i < presets.size(); ++i)
        {
            EXPECT_EQ (presets[i].category, expected[i].category) << i;
            EXPECT_EQ (presets[i].name, expected[i].name) << i;
            EXPECT_EQ (presets[i].file.getFullPathName(),
                       folder.getFullPathName() + "\\" + expected[i].relativePath)
                << i;
        }
    }
#endif
}
