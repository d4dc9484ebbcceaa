#include "reverb/CanyonBloomProcessor.h"

#include <memory>

// The module's creation function; JUCE's VST3 client calls it once per audio component and owns
// the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<canyon_bloom::CanyonBloomProcessor>();
    processor->recordInitialStateWhenConstructed();
    return processor.release();
}
