#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
    // Moves source over target in one step of the file system: a reader sees the old target or
    // the new one, never a half-written or missing file. Both must lie on the same volume.
    // Returns false and leaves both files as they were when the system refuses (for example when
    // target is a folder). juce::File::moveFileTo deletes the target first, and its fallback
    // copies; neither is safe for a preset the user cares about.
    bool replaceFileAtomically (const juce::File& source, const juce::File& target);
}
