#include "FuzzChecks.h"
#include "support/MessagePump.h"

#include <cstdio>
#include <cstdlib>

// libFuzzer target: arbitrary bytes as a host's saved state.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Initialised once and never shut down: libFuzzer leaves through exit(), and a shutdown
    // from a static destructor would run after some of JUCE's own statics are gone.
    [[maybe_unused]] static const bool juceReady = (juce::initialiseJuce_GUI(), true);
    static canyon_bloom::CanyonBloomProcessor processor;

    if (const auto problem = aurelle_fuzz::checkStateRestore (processor, data, size); problem.isNotEmpty())
    {
        std::fprintf (stderr, "state restore: %s\n", problem.toRawUTF8());
        std::abort();
    }

    // Every accepted restore posts its follow-up; let them run now and then, as a host's message
    // loop would, so that they are fuzzed too and the queue stays short.
    static int inputs = 0;
    if (++inputs % 64 == 0)
        aurelle_test::pumpMessagesFor (5);

    return 0;
}
