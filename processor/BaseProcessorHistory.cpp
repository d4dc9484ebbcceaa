#include "processor/BaseProcessor.h"

namespace ambient
{
    namespace
    {
        constexpr size_t maxHistorySize = 100;

        bool isOnMessageThread()
        {
            const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            return messageManager != nullptr && messageManager->isThisTheMessageThread();
        }
    }

    void BaseProcessor::pushHistory()
    {
        if (!isOnMessageThread())
            return;

        auto snapshot = createPresetTree();

        if (historyIndex >= 0 && isSameState (history[static_cast<size_t> (historyIndex)], snapshot))
            return;

        history.erase (history.begin() + (historyIndex + 1), history.end());
        history.push_back (std::move (snapshot));

        if (history.size() > maxHistorySize)
            history.erase (history.begin());

        historyIndex = static_cast<int> (history.size()) - 1;
    }

    void BaseProcessor::performUndoableAction (const std::function<void()>& action)
    {
        pushHistory();
        action();
        pushHistory();
        sendChangeMessage();
    }

    void BaseProcessor::undo()
    {
        pushHistory();

        if (historyIndex > 0)
        {
            --historyIndex;
            applyPresetTree (history[static_cast<size_t> (historyIndex)]);
        }

        sendChangeMessage();
    }

    void BaseProcessor::redo()
    {
        if (canRedo())
        {
            ++historyIndex;
            applyPresetTree (history[static_cast<size_t> (historyIndex)]);
        }

        sendChangeMessage();
    }

    bool BaseProcessor::canUndo()
    {
        if (historyIndex > 0)
            return true;

        if (historyIndex < 0)
            return false;

        return !isSameState (history.front(), createPresetTree());
    }

    bool BaseProcessor::canRedo() const noexcept
    {
        return historyIndex >= 0 && historyIndex < static_cast<int> (history.size()) - 1;
    }

    void BaseProcessor::restartHistory()
    {
        history.clear();
        historyIndex = -1;
        pushHistory();
        sendChangeMessage();
    }

    void BaseProcessor::recordInitialStateWhenConstructed()
    {
        // Posted rather than taken here: the product's part of the object (its extra state among
        // it) is only complete once the most-derived constructor has returned. A restore that the
        // host makes first posts its own follow-up behind this one, which then replaces the
        // history as a restore always does.
        deliveries.post ([this]
                         {
            if (history.empty())
                pushHistory(); });
    }
}
