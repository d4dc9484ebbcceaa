// The end-to-end editor tests' program. Everything the plug-in and JUCE's hosting write to
// standard error is caught in a file while the tests run and then passed on; a "JUCE Assertion
// failure" in it (written by builds that log assertions, JUCE_LOG_ASSERTIONS or Debug) fails the
// run even when every test passed, since assertions in the plug-in's copy of JUCE cannot reach
// the tests any other way.

#include "tests/host/XErrorLog.h"
#include "tests/ui/XvfbDisplay.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
    class CapturedStandardError
    {
    public:
        CapturedStandardError() :
            file (juce::File::createTempFile (".stderr"))
        {
            std::fflush (stderr);
            saved = dup (STDERR_FILENO);
            if (auto* stream = std::fopen (file.getFullPathName().toRawUTF8(), "w"))
            {
                dup2 (fileno (stream), STDERR_FILENO);
                std::fclose (stream);
            }
        }

        // Restores standard error and returns what was written to it.
        juce::String finish()
        {
            std::cerr.flush();
            std::fflush (stderr);
            if (saved >= 0)
            {
                dup2 (saved, STDERR_FILENO);
                close (saved);
                saved = -1;
            }
            const auto text = file.loadFileAsString();
            file.deleteFile();
            return text;
        }

        ~CapturedStandardError() { finish(); }

    private:
        juce::File file;
        int saved = -1;
    };
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    vt::test::prepareXvfbDisplay(); // before JUCE opens the display: the host needs the atoms too
    aurelle_host::installXErrorLog();

    int result = 0;
    juce::String errors;
    {
        CapturedStandardError captured;
        {
            const juce::ScopedJuceInitialiser_GUI juce;
            result = RUN_ALL_TESTS();
        }
        errors = captured.finish();
    }

    std::cerr << errors;

    if (errors.contains ("JUCE Assertion failure"))
    {
        std::cout << "FAILED: the run logged a JUCE assertion (see standard error above)" << std::endl;
        return 1;
    }

    return result;
}
