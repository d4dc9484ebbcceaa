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

    bool HostSizeRequests::isAnswerToTheRequest (juce::Point<int> size) const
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

    bool HostSizeRequests::isWaiting() const
    {
        return settling.isTimerRunning() || waitingForTheAnswer.isTimerRunning();
    }

    int HostSizeRequests::getPatience() const
    {
        return juce::jlimit (answerMilliseconds, longestPatienceMilliseconds, lateHostPatience * juce::jmin (slowestAnswer, longestPatienceMilliseconds));
    }

    void HostSizeRequests::noteSize()
    {
        if (designWidth <= 0 || sizingItself)
            return;

        const auto size = getSize();
        // The host has spoken: whatever it gave is its answer, not a silence to wait out.
        waitingForTheAnswer.stopTimer();

        if (followTheRequest (size))
            return;

        if (fits (size))
            followFittingSize (size);
        else
            followOffRatioSize (size);
    }

    // Where the last request stands now that the host has given this size: true when the host
    // has shown itself slow, and the request goes out again.
    bool HostSizeRequests::followTheRequest (juce::Point<int> size)
    {
        if (state == Request::givenUp && isAnswerToTheRequest (size))
        {
            // The request the editor had stopped waiting for, taken after all, or the host's
            // user dragging through that size: the host taking the editor's return next tells.
            state = Request::answeredLate;
            return false;
        }

        if (state == Request::answeredLate && size == heldAt)
        {
            // The host taking the editor's own return, not its user resizing: the fitting size
            // is what the host would have had but for the editor's impatience. Asked from the
            // timer: JUCE's wrapper drops a request made while it sizes the editor.
            slowestAnswer = juce::jmax (slowestAnswer, (int) (juce::Time::getMillisecondCounter() - requestedAt));
            state = Request::toMakeAgain;
            settling.startTimer (settleMilliseconds);
            return true;
        }

        state = Request::settled;
        return false;
    }

    void HostSizeRequests::followFittingSize (juce::Point<int> size)
    {
        settling.stopTimer();

        // A window manager in the middle of a drag keeps the size it works out from the pointer,
        // the height the window had while its user drags the right edge, and the host's answers
        // to the requests come in between: the side the user drags shows only from one of the
        // manager's sizes to the next. Any other size of the ratio (a grip, a host that asks
        // first) starts afresh.
        if (!isAnswerToTheRequest (size))
        {
            fittingHostSize = size;
            offRatioSize.reset();
            sizeBeforeOffRatio.reset();
        }
    }

    // The size the editor asks about once it has held: not again once it has been asked about a
    // few times, so that a host insisting on its size is not asked for ever.
    void HostSizeRequests::followOffRatioSize (juce::Point<int> size)
    {
        if (!offRatioSize || size != *offRatioSize)
        {
            sizeBeforeOffRatio = offRatioSize;
            offRatioSize = size;
        }

        if (size != heldAt || requestsForIt < mostRequestsForOneSize)
            settling.startTimer (settleMilliseconds);
    }

    void HostSizeRequests::ask()
    {
        settling.stopTimer();
        const auto size = getSize();

        if (fits (size))
            return;

        if (size != heldAt)
            requestsForIt = 0;

        if (requestsForIt >= mostRequestsForOneSize)
            return;

        ++requestsForIt;
        request (state == Request::toMakeAgain ? requested : getFittingSize (size), size);
    }

    void HostSizeRequests::request (juce::Point<int> fitting, juce::Point<int> hostSize)
    {
        const juce::Component::SafePointer<juce::Component> host (editor.getParentComponent());
        const auto heldByHost = host != nullptr && host->getLocalBounds().getBottomRight() == hostSize;
        const juce::Component::SafePointer<juce::Component> self (&editor);
        requested = fitting;
        heldAt = hostSize;
        requestedAt = juce::Time::getMillisecondCounter();
        state = Request::settled;

        {
            const juce::ScopedValueSetter<bool> own (sizingItself, true);
            editor.setSize (fitting.x, fitting.y);
        }

        // Still held at the host's size once the request has returned: the host answers later,
        // or never, and the editor waits as long as this host may take.
        if (self != nullptr && heldByHost && host != nullptr && host->getLocalBounds().getBottomRight() == hostSize && getSize() == fitting)
        {
            state = Request::awaited;
            waitingForTheAnswer.startTimer (getPatience());
        }
    }

    void HostSizeRequests::stopWaitingForTheAnswer()
    {
        waitingForTheAnswer.stopTimer();
        const auto* host = editor.getParentComponent();

        if (state == Request::awaited && host != nullptr && host->getLocalBounds().getBottomRight() == heldAt && getSize() != heldAt)
        {
            state = Request::givenUp;
            const juce::ScopedValueSetter<bool> own (sizingItself, true);
            editor.setSize (heldAt.x, heldAt.y);
        }
        else
        {
            state = Request::settled;
        }
    }
}
