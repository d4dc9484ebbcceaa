#pragma once

#include "ui/JuceCompatTimers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace ambient
{
    // What an editor with a fixed aspect ratio does about the sizes a host gives its view without
    // asking first (some hosts size the view to whatever their window has become): once a size
    // off the ratio or beyond the limits has held for a moment, the editor asks the host for the
    // nearest size it allows, following the side the user dragged. JUCE's plug-in wrappers pass a
    // change of the editor's own size on to the host as that request, and drop the host's reply,
    // so the editor learns the outcome only from the sizes the host gives afterwards. A host that
    // takes the request answers at once or whenever it gets round to it, and its answer is taken
    // whenever it arrives. One whose view still holds the editor at its own size a moment later
    // may have refused, and the editor goes back to that size (where it draws the design inside
    // it); that return is a request of its own, so a host that then answers the first request
    // after all and the return after it is a slow host, not a refusing one: the editor asks for
    // the fitting size again and from then on waits for such a host as long as it takes. A host
    // that gives the same size again after taking the request (a window manager finishing a
    // drag) is asked again, a few times at the most, so that a host insisting on its size is not
    // asked for ever.
    class HostSizeRequests
    {
    public:
        // The editor must outlive this; its constrainer holds the limits and the ratio.
        explicit HostSizeRequests (juce::AudioProcessorEditor& editor);

        // From then on the editor is sized by its host at this design size's ratio.
        void startFollowing (int designWidth, int designHeight);

        // Call from the editor's resized: a size the host gave, or the editor's own request.
        void noteSize();

        // Whether a size has the design's ratio, within a rounding's pixels, and the limits.
        bool fits (juce::Point<int> size) const;

        // The size to ask for instead of a host's: the ratio within the limits, led by the side
        // that moved further from the host's size before it (see noteSize).
        juce::Point<int> getFittingSize (juce::Point<int> hostSize) const;

        // How long a host's size holds before the editor asks (a drag gives many in a row), how
        // long a host that has not yet been seen answering late gets before the editor shows the
        // design inside the host's size, and how often the editor asks for one size.
        static constexpr int settleMilliseconds = 100;
        static constexpr int answerMilliseconds = 250;
        static constexpr int mostRequestsForOneSize = 3;

        // How far a height may be from the ratio to the width and still count as on it: a
        // constrained size is the ratio rounded to whole pixels, and a host's own rounding (to
        // the pixels of a scaled display) can add about a pixel more.
        static constexpr float ratioTolerance = 2.0f;

    private:
        void ask();
        void request (juce::Point<int> fitting, juce::Point<int> hostSize);
        void stopWaitingForTheAnswer();
        bool isAnswerToTheReturn (juce::Point<int> size) const;
        juce::Point<int> getSize() const;
        juce::Point<int> getSizeBefore (juce::Point<int> hostSize) const;
        bool isAnswerToARequest (juce::Point<int> size) const;

        juce::AudioProcessorEditor& editor;
        int designWidth = 0;
        int designHeight = 0;
        bool sizingItself = false;

        // The host's last size of the design's ratio that was not its answer to a request, the
        // last size off the ratio and the size before that one (the side a user drags shows from
        // one to the next), and the last size asked for.
        juce::Point<int> fittingHostSize;
        std::optional<juce::Point<int>> offRatioSize, sizeBeforeOffRatio;
        juce::Point<int> requested;
        juce::Point<int> askedFor;
        int requestsForIt = 0;
        juce::Point<int> unanswered;

        // After the editor went back to a host's size without an answer: the request that went
        // unanswered and the host's size it went back to, until the host gives either.
        std::optional<juce::Point<int>> unansweredRequest, returnedTo;
        // The host answered a request after the editor had stopped waiting: the editor's return
        // to the host's size is still on its way to it, and that answer will follow.
        bool returnOnItsWay = false;
        // The request to make again once the host has taken the return.
        std::optional<juce::Point<int>> askAgainFor;
        // Once seen, the host is known to answer late, and the editor waits for it.
        bool hostAnswersLate = false;

        vt::TimedCallback settling{ [this]
                                    { ask(); } };
        vt::TimedCallback waitingForTheAnswer{ [this]
                                               { stopWaitingForTheAnswer(); } };

        JUCE_DECLARE_NON_COPYABLE (HostSizeRequests)
    };
}
