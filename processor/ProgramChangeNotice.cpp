#include "processor/ProgramChangeNotice.h"

namespace ambient
{
    namespace
    {
        // A host that runs no process call for this long after a switch is not running its
        // engine; its re-read then is the only way it can hear the program's values.
        constexpr juce::uint32 longestWaitForABlockMilliseconds = 500;
        constexpr int blockPollMilliseconds = 10;
    } // namespace

    ProgramChangeNotice::ProgramChangeNotice (juce::AudioProcessor& processorToWatch, EditControllerRefresh& controllersToRefresh) :
        processor (processorToWatch),
        controllers (controllersToRefresh)
    {
    }

    ProgramChangeNotice::~ProgramChangeNotice()
    {
        stopTimer();
        cancelPendingUpdate();
    }

    void ProgramChangeNotice::switchStarting() noexcept
    {
        ++switchesUnderWay;
    }

    void ProgramChangeNotice::switchApplied()
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
        {
            blocksAtSwitch = blocksStarted.load();
            switchTime = juce::Time::getMillisecondCounter();
            controllersLagBehind = true;
        }

        --switchesUnderWay;
        triggerAsyncUpdate();
    }

    void ProgramChangeNotice::handleAsyncUpdate()
    {
        // That switch posts again once it has set every value.
        if (switchesUnderWay.load() > 0)
            return;

        if (controllersLagBehind.load())
        {
            if (!hostHasHeardTheSwitch())
            {
                startTimer (blockPollMilliseconds);
                return;
            }

            controllersLagBehind = false;
            controllers.refresh();
        }

        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }

    void ProgramChangeNotice::timerCallback()
    {
        stopTimer();
        handleAsyncUpdate();
    }

    bool ProgramChangeNotice::hostHasHeardTheSwitch() const
    {
        // The call after the first one that started once every value was set: by then the host
        // has taken that one's output changes, and whatever its threads did before the call
        // started is seen here.
        const auto blocksSince = blocksStarted.load (std::memory_order_acquire) - blocksAtSwitch.load();
        const auto waited = juce::Time::getMillisecondCounter() - switchTime.load();
        return blocksSince >= 2 || waited >= longestWaitForABlockMilliseconds || !controllers.hasControllers();
    }
} // namespace ambient
