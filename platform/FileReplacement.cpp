#include "platform/FileReplacement.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cstdio>
#endif

namespace platform
{
    bool replaceFileAtomically (const juce::File& source, const juce::File& target)
    {
#if JUCE_WINDOWS
        return MoveFileExW (source.getFullPathName().toWideCharPointer(),
                            target.getFullPathName().toWideCharPointer(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
        // POSIX rename replaces an existing file atomically, and refuses to replace a folder.
        return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
#endif
    }
}
