#include "processor/ProgramChangeNotice.h"

namespace ambient
{
    ProgramChangeNotice::ProgramChangeNotice (juce::AudioProcessor& processorToWatch) :
        processor (processorToWatch)
    {
    }

    ProgramChangeNotice::~ProgramChangeNotice()
    {
        cancelPendingUpdate();
    }

    void ProgramChangeNotice::post()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            triggerAsyncUpdate();
        else
            handleAsyncUpdate();
    }

    void ProgramChangeNotice::handleAsyncUpdate()
    {
        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }
} // namespace ambient
