#pragma once

#include "ui/JuceCompatTimers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt
{
    /** The frame time of a vertical blank at `timestamp` after one at `lastFrameTime` (seconds):
        1/60 s for the first frame (lastFrameTime not above 0), otherwise the time between the two,
        0 when the clock went backwards and at most 0.1 s, so an animation never jumps after a stall. */
    double frameTimeSince (double lastFrameTime, double timestamp) noexcept;

    /** A component that changes with every display frame. The display's vertical blank drives
        update() with a bounded frame time; while no vertical blank has arrived for more than 0.2 s
        (off screen, or a host that throttles its window) a 33 ms timer drives it with 1/30 s. */
    class AnimatedComponent : public juce::Component
    {
    public:
        AnimatedComponent();

        // The vertical-blank attachment goes first, then the timer: no callback arrives during or
        // after destruction.
        ~AnimatedComponent() override;

        /** Called once per frame with the frame time in seconds; the default repaints everything. */
        virtual void update (double deltaSeconds);

    protected:
        /** A drawing unit that a subclass may use instead of its own rule when above 0; the kit never
            sets it. */
        float uiScale = 0.0f;

    private:
        void handleVBlank (double timestamp);
        void handleFallbackTick();

        double lastFrameTime = 0.0; // timestamp of the last vertical blank, 0 before the first
        double lastVBlankTime = 0.0; // high-resolution clock when it was handled
        TimedCallback fallbackTimer;
        TimestampedVBlankAttachment vblank;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComponent)
    };
} // namespace vt
