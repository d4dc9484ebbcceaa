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
    // whenever it arrives. One whose view still holds the editor at its own size a while later
    // has refused, and the editor goes back to that size (where it draws the design inside it).
    // That return is a request of its own, so a host that then answers the first request after
    // all and the return after it is a slow host, not a refusing one: the editor asks for the
    // fitting size again, and from then on waits for such a host twice as long as it took to
    // answer both (a couple of seconds at the most), so that a request it refuses later still
    // ends with the design inside its size. A host that gives the same size again after taking
    // the request (a window manager finishing a drag) is asked again, a few times at the most, so
    // that a host insisting on its size is not asked for ever.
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

        // Whether one of its timers is still to run: while none is, nothing changes until the
        // host gives a size. For tests, which would otherwise have to guess how long to wait.
        bool isWaiting() const;

        // How long the editor now waits for the host's answer to a request before it shows the
        // design inside the host's size. For tests, which could otherwise only time it.
        int getPatience() const;

        // How long a host's size holds before the editor asks (a drag gives many in a row), how
        // long a host not seen answering late gets before the editor shows the design inside the
        // host's size, how many times the longest it took a host seen late gets, and how often
        // the editor asks for one size.
        static constexpr int settleMilliseconds = 100;
        static constexpr int answerMilliseconds = 250;
        static constexpr int lateHostPatience = 2;
        static constexpr int mostRequestsForOneSize = 3;

        // The longest the editor waits for any host, however slow it was once: a single stall of
        // the host under load (tens of seconds have been seen) would otherwise leave the design
        // cut off, or off its scale, for twice that long after every refused request from then
        // on. A host that answers slower than this is still followed: its late answer and then
        // its taking the return make the editor ask again.
        static constexpr int longestPatienceMilliseconds = 2000;

        // How far a height may be from the ratio to the width and still count as on it: a
        // constrained size is the ratio rounded to whole pixels, and a host's own rounding (to
        // the pixels of a scaled display) can add about a pixel more.
        static constexpr float ratioTolerance = 2.0f;

    private:
        // Where the last request stands. A request is waited for only while the host's view
        // still holds the editor at the host's size once the request has returned; the editor
        // then gives up and goes back to that size, and a late answer to the request followed by
        // the host taking the return shows a slow host, whose request the editor makes again.
        enum class Request
        {
            settled, // answered, refused, or not waited for: nothing is expected
            awaited, // the host holds its size; given up on when the answer timer fires
            givenUp, // back at the host's size; the host's late answer may still come
            answeredLate, // the late answer came; the host's answer to the return follows
            toMakeAgain // the host took both: the request goes out again from the timer
        };

        bool followTheRequest (juce::Point<int> size);
        void followFittingSize (juce::Point<int> size);
        void followOffRatioSize (juce::Point<int> size);
        void ask();
        void request (juce::Point<int> fitting, juce::Point<int> hostSize);
        void stopWaitingForTheAnswer();
        juce::Point<int> getSize() const;
        juce::Point<int> getSizeBefore (juce::Point<int> hostSize) const;
        bool isAnswerToTheRequest (juce::Point<int> size) const;

        juce::AudioProcessorEditor& editor;
        int designWidth = 0;
        int designHeight = 0;
        bool sizingItself = false;

        // The host's last size of the design's ratio that was not its answer to a request, the
        // last size off the ratio and the size before that one (the side a user drags shows from
        // one to the next).
        juce::Point<int> fittingHostSize;
        std::optional<juce::Point<int>> offRatioSize, sizeBeforeOffRatio;

        // The last request, the host's size it was made at (where the editor goes back to, and
        // the size last asked about), when it went out, where it stands, and how many requests
        // that host's size has had.
        juce::Point<int> requested;
        juce::Point<int> heldAt;
        juce::uint32 requestedAt = 0;
        Request state = Request::settled;
        int requestsForIt = 0;

        // The longest a host seen to be slow took from a request to taking the return that
        // followed it; 0 while none was seen.
        int slowestAnswer = 0;

        vt::TimedCallback settling{ [this]
                                    { ask(); } };
        vt::TimedCallback waitingForTheAnswer{ [this]
                                               { stopWaitingForTheAnswer(); } };

        JUCE_DECLARE_NON_COPYABLE (HostSizeRequests)
    };
}
