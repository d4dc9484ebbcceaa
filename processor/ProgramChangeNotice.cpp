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

    ProgramChangeNotice::ProgramChangeNotice (juce::AudioProcessor& processorToWatch,
                                              EditControllerRefresh& controllersToRefresh,
                                              DeliveryGate& gateToPostThrough) :
        processor (processorToWatch),
        controllers (controllersToRefresh),
        gate (gateToPostThrough)
    {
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
        post (0);
    }

    void ProgramChangeNotice::post (int delayMilliseconds)
    {
        // One notice or wait at a time; a switch made while one is queued is told by it.
        if (!posted.exchange (true))
            gate.post ([this]
                       { deliver(); },
                       delayMilliseconds);
    }

    void ProgramChangeNotice::deliver()
    {
        posted = false;

        // That switch posts again once it has set every value.
        if (switchesUnderWay.load() > 0)
            return;

        if (controllersLagBehind.load())
        {
            if (!hostHasHeardTheSwitch())
            {
                post (blockPollMilliseconds);
                return;
            }

            controllersLagBehind = false;
            controllers.refresh();
        }

        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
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
