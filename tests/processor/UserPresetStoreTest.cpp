/*
 * Tests user presets under a temporary HOME, both through UserPresetStore directly and through the
 * processor. Checked here: where the preset folder lies below Documents, the listing order and how
 * names come from file names, how names and categories are reduced to a target file inside the
 * folder, and the multi-line XML format. Saving is also checked to replace a file without leaving
 * a temporary behind and to fail without harming the old file. Loading is checked to apply a file
 * as one undoable step, and missing or broken files must change nothing. StateFixture supplies a
 * processor whose first history snapshot is already taken.
 */
#include "processor/StateTestSupport.h"

#include <csignal>
#if !JUCE_WINDOWS
#include <sys/resource.h>
#endif

using namespace aurelle_test;
using ambient::UserPresetStore;

namespace
{
    const char* const emptyPreset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS/>\r\n";

    // getTargetFile returns an empty File when it refuses a name; this maps that case to
    // "(refused)" so the table can list refusals next to paths.
    juce::String relativePath (const juce::File& file, const juce::File& folder)
    {
        return file == juce::File() ? juce::String ("(refused)") : file.getRelativePathFrom (folder);
    }
}

class UserPresets : public StateFixture
{
protected:
    // The base SetUp runs first so the processor's first snapshot exists; the Documents folder is
    // created because the store and folder lookups expect it to exist.
    void SetUp() override
    {
        StateFixture::SetUp();
        ASSERT_TRUE (root.createDirectory());
    }
    void TearDown() override { home.getFolder().deleteRecursively(); }

    juce::File write (const juce::String& relative, const juce::String& text = emptyPreset)
    {
        const auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    ScopedTemporaryHome home;
    juce::File root = home.getFolder().getChildFile ("Documents");
    juce::File folder = root.getChildFile ("Velbrook Tones").getChildFile ("Presets").getChildFile ("Canyon Bloom");
    // The store points at the same folder the processor is expected to use, so files written
    // through either can be compared.
    UserPresetStore store{ folder };
};

// HOME and the desktop's user-dirs file steer the Documents folder on Linux only; the Windows
// build asks the shell, which tests/platform checks inside the test Wine prefix.
#if !JUCE_WINDOWS
TEST_F (UserPresets, theFolderLiesUnderTheDocumentsFolderTheDesktopReports)
{
    // With no user-dirs file, the folder lies under HOME's Documents.
    EXPECT_EQ (ambient::BaseProcessor::getUserPresetFolder(), folder);

    // A desktop that moved Documents says so in its user-dirs file.
    const auto moved = home.getFolder().getChildFile ("Papers");
    moved.createDirectory();
    home.getFolder().getChildFile (".config/user-dirs.dirs").create();
    // $HOME inside the value must be expanded to the temporary home for the moved path to match.
    home.getFolder().getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ (ambient::BaseProcessor::getUserPresetFolder(),
               moved.getChildFile ("Velbrook Tones").getChildFile ("Presets").getChildFile ("Canyon Bloom"));
    EXPECT_FALSE (folder.exists()); // asking never creates it
}
#endif

TEST_F (UserPresets, listByCategoryThenNaturallyByName)
{
    // The mix covers ordering and filtering. Case is ignored and digits compare as numbers, so
    // "pad 2" < "Pad 3" < "Pad 9" < "Pad 10". Files without the .vtpreset extension and a folder
    // named like a preset are skipped, and "Dark.Room" keeps its inner dot.
    for (const auto* path : { "Pads/Pad 10.vtpreset", "Pads/Pad 9.vtpreset", "Pads/pad 2.vtpreset", "Pads/Pad 3.vtpreset",
                              "Lead.vtpreset", "User/Bright.vtpreset", "Dark.Room.vtpreset", "Pads/Soft/Deep.vtpreset",
                              "Pads/notes.txt", "Pads/readme.vtpreset.bak" })
        write (path);
    folder.getChildFile ("Folder.vtpreset").createDirectory();

    std::vector<std::pair<juce::String, juce::String>> listed;
    for (const auto& preset : store.getPresets())
    {
        listed.emplace_back (preset.category, preset.name);
        EXPECT_EQ (UserPresetStore::presetNameOf (preset.file), preset.name);
    }

    const std::vector<std::pair<juce::String, juce::String>> expected{
        { "Pads", "pad 2" },
        { "Pads", "Pad 3" },
        { "Pads", "Pad 9" },
        { "Pads", "Pad 10" },
        { "Soft", "Deep" },
        { "User", "Bright" },
        { "User", "Dark.Room" },
        { "User", "Lead" },
    };
    EXPECT_EQ (listed, expected);
}

TEST_F (UserPresets, aMissingFolderListsAsEmpty)
{
    EXPECT_TRUE (UserPresetStore (folder.getChildFile ("nowhere")).getPresets().empty());
    // With the temporary HOME and no preset files, the processor's listing is empty as well.
    EXPECT_TRUE (ambient::BaseProcessor::getUserPresets().empty());
}

TEST (UserPresetNames, comeFromTheFileNameUpToItsLastDot)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Only the text after the last dot is dropped, and a name that is nothing but a dot and an
    // extension is kept whole, as is a name with no dot at all.
    const struct
    {
        const char* fileName;
        const char* name;
    } cases[] = {
        { "Dark.Room.vtpreset", "Dark.Room" },
        { "Plain.vtpreset", "Plain" },
        { "a.b.c", "a.b" },
        { "noextension", "noextension" },
        { ".vtpreset", ".vtpreset" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UserPresetStore::presetNameOf (base.getChildFile (c.fileName)), c.name) << c.fileName;
}

TEST_F (UserPresets, savedFilesAlwaysLandInsideTheFolder)
{
    // Categories "User", "" and anything made only of dots resolve to the top folder. Slashes and
    // characters that files cannot hold are removed ("Pads/Soft" becomes "PadsSoft"), "~" is taken
    // literally, and "user" differs from "User" by case. A name left empty or made only of dots is
    // refused.
    const struct
    {
        const char* name;
        const char* category;
        const char* expected;
    } cases[] = {
        { "Warm", "User", "Warm.vtpreset" },
        { "Warm", "", "Warm.vtpreset" },
        { "Warm", "Pads", "Pads/Warm.vtpreset" },
        { "Warm", "user", "user/Warm.vtpreset" },
        { "Warm", "Pads/Soft", "PadsSoft/Warm.vtpreset" },
        { "a/b:c?", "Pads", "Pads/abc.vtpreset" },
        { "Warm", ".", "Warm.vtpreset" },
        { "Warm", "..", "Warm.vtpreset" },
        { "Warm", "../..", "Warm.vtpreset" },
        { "Warm", "~", "~/Warm.vtpreset" },
        { "Warm", "~root", "~root/Warm.vtpreset" },
        { "~", "", "~.vtpreset" },
        { "..", "", "(refused)" },
        { "", "Pads", "(refused)" },
        { "???", "Pads", "(refused)" },
        { "\"*\"", "", "(refused)" },
    };
    for (const auto& c : cases)
    {
        const auto target = store.getTargetFile (c.name, c.category);
        EXPECT_EQ (relativePath (target, folder).replaceCharacter (juce::File::getSeparatorChar(), '/'), c.expected) << "name \"" << c.name << "\", category \"" << c.category << "\"";
        // Every accepted target, including the literal "~" ones, must stay inside the preset
        // folder.
        if (target != juce::File())
        {
            EXPECT_TRUE (target.isAChildOf (folder));
        }
    }
}

TEST_F (UserPresets, saveWritesTheMultiLineFileFormat)
{
    processor.getVary().setDepth (processor.getVary().indexOf ("size"), 0.1f);
    const auto saved = store.save ("Warm", "Pads", processor.createPresetTree());
    ASSERT_TRUE (saved.wasSaved()) << saved.result.getErrorMessage();
    EXPECT_EQ (saved.file, folder.getChildFile ("Pads/Warm.vtpreset"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (saved.file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS>\r\n  <PARAM "));
    EXPECT_TRUE (text.endsWith ("</PARAMS>\r\n"));
    // After every CRLF pair is removed, no lone CR or LF may remain.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1); // no bare line ends
    for (const auto& line : juce::StringArray::fromLines (text))
        EXPECT_LE (line.length(), 60 + 40) << line; // wrapped near 60

    EXPECT_TRUE (ambient::BaseProcessor::isSameState (processor.createPresetTree(), UserPresetStore::readPresetFile (saved.file)));
    // Exactly one entry in Pads: the saved file, with no temporary file beside it.
    EXPECT_EQ (folder.getChildFile ("Pads").getNumberOfChildFiles (juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles), 1);
}

TEST_F (UserPresets, saveReplacesAnExistingFileAndLeavesNoTemporaryBehind)
{
    write ("Warm.vtpreset", "old");
    set ("size", 12.0f);
    ASSERT_TRUE (store.save ("Warm", "User", processor.createPresetTree()).wasSaved());

    EXPECT_NE (folder.getChildFile ("Warm.vtpreset").loadFileAsString(), "old");
    // The replaced file is the only entry left in the folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (UserPresets, aFailedSaveSaysSoAndKeepsTheOldFile)
{
    const auto old = write ("Warm.vtpreset", "the old preset");

#if !JUCE_WINDOWS // a per-process file-size limit is POSIX only
    // The file-size limit stands in for a full disk: the write stops after a few bytes.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 32;
    ::setrlimit (RLIMIT_FSIZE, &small);
    const auto saved = store.save ("Warm", "", processor.createPresetTree());
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, SIG_DFL);

    EXPECT_FALSE (saved.wasSaved());
    EXPECT_EQ (old.loadFileAsString(), "the old preset");
    // The failed save must leave the old file's text and no partial or temporary file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
#endif

    // A category that is a file, and a target that is a folder, fail the same way.
    write ("Pads", "not a folder");
    // Fails because "Pads" is a file and cannot serve as a category folder.
    EXPECT_FALSE (store.save ("Warm", "Pads", processor.createPresetTree()).wasSaved());
    folder.getChildFile ("Busy.vtpreset/inside.txt").create();
    // Fails because "Busy.vtpreset" is a non-empty folder; ".." is refused as a name before
    // anything is written.
    EXPECT_FALSE (store.save ("Busy", "", processor.createPresetTree()).wasSaved());
    EXPECT_FALSE (store.save ("..", "", processor.createPresetTree()).wasSaved());
}

// The processor saves into the real Documents folder's preset folder: on Windows that is the
// shell's, which a temporary HOME does not move (tests/platform covers it under Wine).
#if !JUCE_WINDOWS
TEST_F (UserPresets, theProcessorSavesUnderTheTypedNameAndLoadsAsOneUndoableStep)
{
    set ("size", 66.0f);
    ChangeCounter changes (processor);
    // The surrounding spaces are trimmed from the typed name. A successful save sets the current
    // preset name and produces exactly one change message.
    const auto saved = processor.saveUserPreset ("  Big Room  ", "Rooms");
    ASSERT_TRUE (saved.wasSaved()) << saved.result.getErrorMessage();
    pumpMessages();
    EXPECT_EQ (saved.file, folder.getChildFile ("Rooms/Big Room.vtpreset"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Room");
    EXPECT_EQ (changes.count, 1);

    const auto refused = processor.saveUserPreset ("...", "Rooms");
    EXPECT_FALSE (refused.wasSaved());
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Room");

    // Loading keeps program 2 and its index, takes the name from the file, and adds one history
    // entry; undo then returns to program 2's size of 22.
    processor.setCurrentProgram (2);
    const auto historyBefore = processor.getHistorySize();
    ASSERT_TRUE (processor.loadUserPreset (saved.file));
    EXPECT_FLOAT_EQ (value ("size"), 66.0f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Room");
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (processor.getHistorySize(), historyBefore + 1);
    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 22.0f);
}
#endif

TEST_F (UserPresets, loadingTakesTheNameWithItsDotsAndAppliesForeignRoots)
{
    set ("damping", 90.0f);
    // The root element is not PARAMS and still loads. Parameters missing from the file return to
    // their defaults, so damping drops from 90 to 40.
    const auto file = write ("Dark.Room.vtpreset", "<SOMETHING><PARAM id=\"size\" value=\"15\"/></SOMETHING>");
    ASSERT_TRUE (processor.loadUserPreset (file));
    EXPECT_EQ (processor.getCurrentPresetName(), "Dark.Room");
    EXPECT_FLOAT_EQ (value ("size"), 15.0f);
    EXPECT_FLOAT_EQ (value ("damping"), 40.0f);
}

TEST_F (UserPresets, aFileThatIsMissingOrNotXmlLoadsNothing)
{
    set ("size", 70.0f);
    const auto historyBefore = processor.getHistorySize();
    ChangeCounter changes (processor);
    // Missing, truncated and empty files each fail to load and leave the state, the history and
    // the change count untouched.
    for (const auto& file : { folder.getChildFile ("Missing.vtpreset"), write ("Broken.vtpreset", "<PARAMS><PARAM"),
                              write ("Empty.vtpreset", "") })
        EXPECT_FALSE (processor.loadUserPreset (file)) << file.getFileName();
    pumpMessages();
    EXPECT_FLOAT_EQ (value ("size"), 70.0f);
    EXPECT_EQ (processor.getHistorySize(), historyBefore);
    EXPECT_EQ (changes.count, 0);
}
