#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace platform
{
    // Shows a folder in the desktop's file browser and returns at once; the result says whether
    // the browser could be started, and why not.
    //
    // On Windows the shell opens the folder. Elsewhere xdg-open is started directly, with the
    // folder's path as its one argument: JUCE 7.0.5's File::startAsProcess hands the path to
    // "/bin/sh -c", where a folder named with $(...), backticks or quotes would run as a
    // command. The opener's output goes to /dev/null (a pipe back to us can kill it once we
    // stop reading), and it runs as a grandchild that init reaps, so no zombie is left behind
    // whatever it does. A missing xdg-open is reported, not taken as success.
    juce::Result openFolderInFileBrowser (const juce::File& folder);

    // Replaces what openFolderInFileBrowser does for the lifetime of the object, so tests of the
    // code that opens folders need no desktop. Overrides nest; message thread only.
    class ScopedFolderOpenerOverride
    {
    public:
        using Opener = std::function<juce::Result (const juce::File&)>;

        explicit ScopedFolderOpenerOverride (Opener opener);
        ~ScopedFolderOpenerOverride();

        ScopedFolderOpenerOverride (const ScopedFolderOpenerOverride&) = delete;
        ScopedFolderOpenerOverride& operator= (const ScopedFolderOpenerOverride&) = delete;

    private:
        Opener previous;
    };
}
