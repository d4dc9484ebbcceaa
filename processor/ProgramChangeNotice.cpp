#include "processor/ProgramChangeNotice.h"

namespace ambient
{
    ProgramChangeNotice::ProgramChangeNotice (juce::AudioProcessor& processorToWatch, EditControllerRefresh& controllersToRefresh) :
        processor (processorToWatch),
        controllers (controllersToRefresh)
    {
    }

    ProgramChangeNotice::~ProgramChangeNotice()
    {
        cancelPendingUpdate();
    }

    void ProgramChangeNotice::switchStarting() noexcept
    {
        ++switchesUnderWay;
    }

    void ProgramChangeNotice::switchApplied()
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            controllersLagBehind = true;

        --switchesUnderWay;
        triggerAsyncUpdate();
    }

    void ProgramChangeNotice::handleAsyncUpdate()
    {
        // That switch posts again once it has set every value.
        if (switchesUnderWay.load() > 0)
            return;

        if (controllersLagBehind.exchange (false))
            controllers.refresh();

        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }
} // namespace ambient
