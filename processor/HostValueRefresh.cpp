#include "processor/HostValueRefresh.h"

#include <thread>

namespace ambient
{
    namespace
    {
        // Without the lock JUCE 7.0.5's isThisTheMessageThread takes. The message thread moves
        // only when a host attaches an editor to its run loop; a block that reads the old one
        // then is at worst put off to the next block, or tells the host of the values it has.
        bool isOnMessageThread() noexcept
        {
            const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            return messageManager != nullptr && messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
        }
    } // namespace

    void HostValueRefresh::listenerAdded (juce::AudioProcessorListener* listener) noexcept
    {
        if (listener == nullptr)
            return;

        for (auto& slot : listeners)
        {
            juce::AudioProcessorListener* empty = nullptr;

            if (slot.compare_exchange_strong (empty, listener))
                return;
        }
    }

    void HostValueRefresh::listenerRemoved (juce::AudioProcessorListener* listener) noexcept
    {
        if (listener == nullptr)
            return;

        for (auto& slot : listeners)
        {
            auto* expected = listener;
            slot.compare_exchange_strong (expected, nullptr);
        }

        // Both sides use sequentially consistent order: a block that still read the listener set
        // sending first, so it is seen here until it has finished with it.
        while (sending.load())
            std::this_thread::yield();
    }

    void HostValueRefresh::request() noexcept
    {
        requested.store (true);
    }

    void HostValueRefresh::sendIfRequested (juce::AudioProcessor& processor) noexcept
    {
        if (!requested.load (std::memory_order_relaxed) || isOnMessageThread())
            return;

        if (!requested.exchange (false))
            return;

        sending.store (true);

        const auto& parameters = processor.getParameters();

        for (auto& slot : listeners)
            if (auto* listener = slot.load())
                for (auto* parameter : parameters)
                    listener->audioProcessorParameterChanged (&processor, parameter->getParameterIndex(), parameter->getValue());

        sending.store (false);
    }
} // namespace ambient
