#include "reverb/CanyonBloomProcessor.h"

// The module's creation function; JUCE's VST3 client calls it once per audio component and owns
// the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new canyon_bloom::CanyonBloomProcessor();
}
