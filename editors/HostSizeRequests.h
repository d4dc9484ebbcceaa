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
    // change of the editor's own size on to the host as that request. A host that takes it
    // answers at once or a moment later; one whose view still holds the editor at its own size
    // after that has refused, and the editor goes back to that size (where it draws the design
    // inside it). A host that gives the same size again after taking the request (a window
    // manager finishing a drag) is asked again, a few times at the most, so that a host insisting
    // on its size is not asked for ever.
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
        // long a host has to answer, and how often the editor asks for one size.
        static constexpr int settleMilliseconds = 100;
        static constexpr int answerMilliseconds = 250;
        static constexpr int mostRequestsForOneSize = 3;

        // How far a height may be from the ratio to the width and still count as on it: a
        // constrained size is the ratio rounded to whole pixels, and a host's own rounding (to
        // the pixels of a scaled display) can add about a pixel more.
        static constexpr float ratioTolerance = 2.0f;

    private:
        void ask();
        void stopWaitingForTheAnswer();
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

        vt::TimedCallback settling{ [this]
                                    { ask(); } };
        vt::TimedCallback waitingForTheAnswer{ [this]
                                               { stopWaitingForTheAnswer(); } };

        JUCE_DECLARE_NON_COPYABLE (HostSizeRequests)
    };
}
