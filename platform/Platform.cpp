/*
 * Reads a free-running counter and finds the Documents folder, asking Windows directly and leaving
 * other systems to JUCE.
 */
#include "platform/Platform.h"

#if JUCE_WINDOWS
#include <windows.h>
#include <shlobj.h>
#endif

namespace platform
{
    std::uint64_t readHighResolutionCounter() noexcept
    {
#if JUCE_WINDOWS
        LARGE_INTEGER counter{};
        // Raw ticks, not scaled to any time unit: only their changing low bits matter here.
        QueryPerformanceCounter (&counter);
        return static_cast<std::uint64_t> (counter.QuadPart);
#else
        return static_cast<std::uint64_t> (juce::Time::getHighResolutionTicks());
#endif
    }

    juce::File getDocumentsFolder()
    {
#if JUCE_WINDOWS
        WCHAR path[MAX_PATH + 1] = {};
        // A failed lookup falls through to a default, empty juce::File.
        if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_PERSONAL, FALSE))
            return juce::File (juce::String (path));
        return {};
#else
        // JUCE follows the desktop's XDG user-dirs setting here.
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
    }
}
