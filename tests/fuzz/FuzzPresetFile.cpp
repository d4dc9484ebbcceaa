#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

// libFuzzer target: arbitrary bytes as the content of a user preset file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Initialised once and never shut down: libFuzzer leaves through exit(), and a shutdown
    // from a static destructor would run after some of JUCE's own statics are gone.
    [[maybe_unused]] static const bool juceReady = (juce::initialiseJuce_GUI(), true);
    static canyon_bloom::CanyonBloomProcessor processor;
    static const juce::TemporaryFile scratch (".vtpreset");

    if (const auto problem = aurelle_fuzz::checkPresetLoad (processor, scratch.getFile(), data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "preset load: %s\n", problem.toRawUTF8());
        std::abort();
    }

    return 0;
}
