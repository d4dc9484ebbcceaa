#include "editors/HostSizeRequests.h"

#include "ui/JuceCompat.h"

#include <cmath>

namespace ambient
{
    HostSizeRequests::HostSizeRequests (juce::AudioProcessorEditor& editorToSize) :
        editor (editorToSize)
    {
    }

    void HostSizeRequests::startFollowing (int width, int height)
    {
        designWidth = width;
        designHeight = height;
        fittingHostSize = requested = { width, height };
        offRatioSize.reset();
        sizeBeforeOffRatio.reset();
    }

    juce::Point<int> HostSizeRequests::getSize() const
    {
        return { editor.getWidth(), editor.getHeight() };
    }

    bool HostSizeRequests::fits (juce::Point<int> size) const
    {
        const auto* limits = editor.getConstrainer();

        if (limits == nullptr || designWidth <= 0 || designHeight <= 0)
            return true;

        const auto heightForWidth = (float) size.x * (float) designHeight / (float) designWidth;

        return std::abs ((float) size.y - heightForWidth) <= ratioTolerance && size.x >= limits->getMinimumWidth() && size.x <= limits->getMaximumWidth() && (float) size.y >= (float) limits->getMinimumHeight() - ratioTolerance && (float) size.y <= (float) limits->getMaximumHeight() + ratioTolerance;
    }

    juce::Point<int> HostSizeRequests::getSizeBefore (juce::Point<int> size) const
    {
        if (offRatioSize && size == *offRatioSize)
            return sizeBeforeOffRatio.value_or (fittingHostSize);

        return offRatioSize.value_or (fittingHostSize);
    }

    bool HostSizeRequests::isAnswerToARequest (juce::Point<int> size) const
    {
        return std::abs (size.x - requested.x) <= (int) ratioTolerance && std::abs (size.y - requested.y) <= (int) ratioTolerance;
    }

    juce::Point<int> HostSizeRequests::getFittingSize (juce::Point<int> size) const
    {
        const auto* limits = editor.getConstrainer();

        if (limits == nullptr || designWidth <= 0 || designHeight <= 0 || size.x <= 0 || size.y <= 0)
            return size;

        const auto before = getSizeBefore (size);
        const auto widthMoved = std::abs (std::log ((float) size.x / (float) juce::jmax (1, before.x)));
        const auto heightMoved = std::abs (std::log ((float) size.y / (float) juce::jmax (1, before.y)));
        const auto ratio = (float) designWidth / (float) designHeight;

        if (widthMoved >= heightMoved)
        {
            const auto width = juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), size.x);
            return { width, vt::roundHalfToEven ((float) width / ratio) };
        }

        const auto height = juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), size.y);
        return { vt::roundHalfToEven ((float) height * ratio), height };
    }

    void HostSizeRequests::noteSize()
    {
        if (designWidth <= 0 || sizingItself)
            return;

        const auto size = getSize();

        if (fits (size))
        {
            settling.stopTimer();

            // A window manager in the middle of a drag keeps the size it works out from the
            // pointer, the height the window had while its user drags the right edge, and the
            // host's answers to the requests come in between: the side the user drags shows only
            // from one of the manager's sizes to the next. Any other size of the ratio (a grip,
            // a host that asks first) starts afresh.
            if (!isAnswerToARequest (size))
            {
                fittingHostSize = size;
                offRatioSize.reset();
                sizeBeforeOffRatio.reset();
            }

            return;
        }

        if (!offRatioSize || size != *offRatioSize)
        {
            sizeBeforeOffRatio = offRatioSize;
            offRatioSize = size;
        }

        if (size != askedFor || requestsForIt < mostRequestsForOneSize)
            settling.startTimer (settleMilliseconds);
    }

    void HostSizeRequests::ask()
    {
        settling.stopTimer();
        const auto size = getSize();

        if (fits (size))
            return;

        if (size != askedFor)
        {
            askedFor = size;
            requestsForIt = 0;
        }

        if (requestsForIt >= mostRequestsForOneSize)
            return;

        ++requestsForIt;

        const juce::Component::SafePointer<juce::Component> host (editor.getParentComponent());
        const auto heldByHost = host != nullptr && host->getLocalBounds().getBottomRight() == size;
        const juce::Component::SafePointer<juce::Component> self (&editor);
        const auto fitting = getFittingSize (size);
        requested = fitting;

        {
            const juce::ScopedValueSetter<bool> own (sizingItself, true);
            editor.setSize (fitting.x, fitting.y);
        }

        if (self != nullptr && heldByHost && host != nullptr && host->getLocalBounds().getBottomRight() == size && getSize() == fitting)
        {
            unanswered = size;
            waitingForTheAnswer.startTimer (answerMilliseconds);
        }
    }

    void HostSizeRequests::stopWaitingForTheAnswer()
    {
        waitingForTheAnswer.stopTimer();
        const auto* host = editor.getParentComponent();

        if (host != nullptr && host->getLocalBounds().getBottomRight() == unanswered && getSize() != unanswered)
        {
            const juce::ScopedValueSetter<bool> own (sizingItself, true);
            editor.setSize (unanswered.x, unanswered.y);
        }
    }
}
