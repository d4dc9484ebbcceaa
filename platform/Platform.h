#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The one place that asks the operating system for anything. Everything else in the plug-in goes
// through these functions, so the Windows and Linux builds differ only here.
namespace platform
{
    // A free-running high-resolution counter; its low bits seed the Vary random generator, so
    // two instances created a moment apart draw different sequences.
    std::uint64_t readHighResolutionCounter() noexcept;

    // The user's Documents folder, under which the user-preset folder lives.
    juce::File getDocumentsFolder();
}
