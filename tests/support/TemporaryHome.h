#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace aurelle_test
{
    // Points HOME (and with it JUCE's Documents folder and the desktop's user-dirs file) at a
    // temporary folder for the lifetime of the object, so no test reaches the real one.
    class ScopedTemporaryHome
    {
    public:
        ScopedTemporaryHome()
        {
            if (const char* home = std::getenv ("HOME"))
                previous = home;
            folder.createDirectory();
            setHome (folder.getFullPathName().toRawUTF8());
        }

        ~ScopedTemporaryHome()
        {
            setHome (previous ? previous->c_str() : nullptr);
            folder.deleteRecursively();
        }

        const juce::File& getFolder() const noexcept { return folder; }

    private:
        // HOME steers the Documents folder on Linux only; a Windows build (which gets Documents
        // from the shell) keeps the variable in step all the same.
        static void setHome (const char* value)
        {
#if JUCE_WINDOWS
            _putenv_s ("HOME", value != nullptr ? value : "");
#else
            if (value != nullptr)
                ::setenv ("HOME", value, 1);
            else
                ::unsetenv ("HOME");
#endif
        }

        // Named uniquely: test programs run side by side must never share a home.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("aurelle-home-" + juce::Uuid().toString(), "", false);
        std::optional<std::string> previous;
    };
}
