/*
 * Tests platform::openFolderInFileBrowser. First, nested ScopedFolderOpenerOverride objects each
 * take over the opener while they live and hand it back to the one beneath as they go. Then, off
 * Windows, a fixture points PATH at a bin folder of its own and makes a fresh temporary root the
 * working folder, so the xdg-open script a test writes into bin is the program that runs. Each
 * script writes what it saw to record.txt, which waitForRecord polls for. The tests check how the
 * folder is passed, which descriptors the opener inherits, that no child process is left behind,
 * and how failures are reported.
 */
#include "platform/FolderOpener.h"

#include <gtest/gtest.h>

#if !JUCE_WINDOWS
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
    // No entry in calls can come from the platform's own opener, only from the two lambdas, so
    // their order shows which override was in front at each call.
    TEST (FolderOpenerOverride, replacesTheOpenerAndNestsBackOut)
    {
        juce::StringArray calls;
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

        {
            const platform::ScopedFolderOpenerOverride outer ([&] (const juce::File& f)
                                                              {
                calls.add ("outer " + f.getFullPathName());
                return juce::Result::ok(); });

            {
                const platform::ScopedFolderOpenerOverride inner ([&] (const juce::File&)
                                                                  {
                    calls.add ("inner");
                    return juce::Result::fail ("refused"); });

                // Only the inner lambda fails, so the message "refused" shows the inner override
                // answered, not the outer.
                EXPECT_EQ (platform::openFolderInFileBrowser (folder).getErrorMessage(), "refused");
            }

            // The inner override is gone by now, so the outer lambda answers and adds its entry
            // with the folder's path.
            EXPECT_TRUE (platform::openFolderInFileBrowser (folder).wasOk());
        }

        EXPECT_EQ (calls, juce::StringArray ("inner", "outer " + folder.getFullPathName()));
    }

#if !JUCE_WINDOWS
    // A scratch folder that is also the working folder, with PATH pointing at a bin folder of
    // its own, so the opener that runs is a stand-in that records its arguments.
    class FolderOpenerOnLinux : public ::testing::Test
    {
    protected:
        // The working folder and PATH are saved before they are changed, so TearDown can put both
        // back; PATH then holds only bin, so a test that writes no script finds no xdg-open at
        // all.
        void SetUp() override
        {
            ASSERT_TRUE (root.createDirectory().wasOk());
            ASSERT_TRUE (bin.createDirectory().wasOk());
            previousDirectory = juce::File::getCurrentWorkingDirectory();
            root.setAsCurrentWorkingDirectory();

            // With PATH unset, previousPath stays empty and TearDown sets PATH to an empty string.
            if (const char* path = std::getenv ("PATH"))
                previousPath = path;

            ::setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
        }

        // The working folder is moved back before root is deleted, because root is the working
        // folder during the test.
        void TearDown() override
        {
            ::setenv ("PATH", previousPath.c_str(), 1);
            previousDirectory.setAsCurrentWorkingDirectory();
            root.deleteRecursively();
        }

        // The stand-in writes its argument count, then each argument on a line of its own.
        void installRecordingOpener() const
        {
            const auto opener = bin.getChildFile ("xdg-open");
            // The script writes record.txt.part and then renames it, so record.txt only ever
            // appears complete; for a folder named "a b" it holds "1" and then the full path.
            ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n"
                                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                                                     record.getFullPathName() + ".part\"\n"
                                                                                "/bin/mv \"" +
                                                     record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                                 false, false, "\n"));
            ASSERT_TRUE (opener.setExecutePermission (true));
        }

        // Polls up to 500 times at 10 ms, about 5 s. If no record appears, the file loads as empty
        // and the list is empty, so the comparison fails instead of the test hanging.
        // removeEmptyStrings drops the blank line after the last newline.
        juce::StringArray waitForRecord() const
        {
            for (int i = 0; i < 500 && !record.existsAsFile(); ++i)
                juce::Thread::sleep (10);

            juce::StringArray lines;
            lines.addLines (record.loadFileAsString());
            lines.removeEmptyStrings (false);
            return lines;
        }

        // A new name for each fixture, so leftovers from an earlier run cannot clash.
        const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("aurelle-opener-", "", false);
        const juce::File bin = root.getChildFile ("bin");
        const juce::File record = root.getChildFile ("record.txt");
        juce::File previousDirectory;
        std::string previousPath;
    };

    // Each name would run "touch ran-N" in the working folder if the path went through a shell.
    TEST_F (FolderOpenerOnLinux, passesTheFolderAsOneArgumentAndRunsNothingFromItsName)
    {
        installRecordingOpener();

        const char* names[] = { "sub $(touch ran-1) shell",
                                "back`touch ran-2`tick",
                                "quote' ; touch ran-3 ; '",
                                "double\" ; touch ran-4 ; \"",
                                "semi; touch ran-5 &" };

        for (const auto* name : names)
        {
            SCOPED_TRACE (name);
            // Removing the previous record makes waitForRecord wait for this call's opener rather
            // than return the last one's.
            record.deleteFile();
            const auto folder = root.getChildFile ("presets").getChildFile (name);
            ASSERT_TRUE (folder.createDirectory().wasOk());

            const auto result = platform::openFolderInFileBrowser (folder);

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            // A count of 1 and the path exactly as given show the whole name arrived as a single
            // argument.
            EXPECT_EQ (waitForRecord(), juce::StringArray ("1", folder.getFullPathName()));
        }

        // Searches all of root recursively, the working folder included, where any touch would
        // have written.
        EXPECT_TRUE (root.findChildFiles (juce::File::findFilesAndDirectories, true, "ran-*").isEmpty());
    }

    TEST_F (FolderOpenerOnLinux, theOpenerInheritsOnlyItsStandardStreams)
    {
        // The stand-in lists the descriptors it was started with.
        const auto opener = bin.getChildFile ("xdg-open");
        // /proc/$$/fd lists the descriptors open in the shell that runs the script.
        ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n"
                                             "/bin/ls /proc/$$/fd > \"" +
                                                 record.getFullPathName() + ".part\"\n"
                                                                            "/bin/mv \"" +
                                                 record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                             false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));

        // A descriptor of ours that is not close-on-exec, as a host may have many.
        const int inherited = ::open ("/dev/null", O_RDONLY);
        ASSERT_GE (inherited, 0);

        // The extra descriptor stays open until the record is read, so it is open for the whole
        // launch.
        ASSERT_TRUE (platform::openFolderInFileBrowser (root).wasOk());
        auto descriptors = waitForRecord();
        ::close (inherited);

        // The shell keeps descriptors of its own from 10 up; below that only the standard three.
        EXPECT_EQ (descriptors.indexOf (juce::String (inherited)), -1) << descriptors.joinIntoString (" ");

        for (const auto& fd : descriptors)
            EXPECT_TRUE (fd.getIntValue() <= 2 || fd.getIntValue() >= 10) << fd;
    }

    TEST_F (FolderOpenerOnLinux, leavesNoChildBehind)
    {
        installRecordingOpener();

        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (platform::openFolderInFileBrowser (root).wasOk());

        waitForRecord();

        // Every process we started has been reaped: the middle children by us, the openers by init.
        int status = 0;
        // waitpid with -1 and WNOHANG fails with ECHILD only when this process has no children at
        // all; a running child would give 0, and an unreaped one its pid.
        EXPECT_EQ (::waitpid (-1, &status, WNOHANG), -1);
        EXPECT_EQ (errno, ECHILD);
    }

    TEST_F (FolderOpenerOnLinux, reportsAMissingOpener)
    {
        // Nothing was installed in bin, so no xdg-open can be found, and the message must name it.
        const auto result = platform::openFolderInFileBrowser (root);

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("xdg-open")) << result.getErrorMessage();
    }

    TEST_F (FolderOpenerOnLinux, reportsAnOpenerThatCannotRun)
    {
        // Executable, but with an interpreter that does not exist: the exec itself fails.
        const auto opener = bin.getChildFile ("xdg-open");
        // The script is found on PATH and is executable, so the failure comes from the exec, and
        // the message must carry the script's full path.
        ASSERT_TRUE (opener.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));

        const auto result = platform::openFolderInFileBrowser (root);

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (opener.getFullPathName())) << result.getErrorMessage();
    }

    TEST_F (FolderOpenerOnLinux, refusesAFolderThatDoesNotExist)
    {
        installRecordingOpener();

        // The 50 ms wait gives any opener that was started time to write its record; the record's
        // absence shows none was.
        EXPECT_TRUE (platform::openFolderInFileBrowser (root.getChildFile ("missing")).failed());
        juce::Thread::sleep (50);
        EXPECT_FALSE (record.existsAsFile());
    }
#endif
}
