#include "ui/AnimatedComponent.h"

#include <algorithm>

namespace vt
{
    namespace
    {
        constexpr double firstFrameTime = 1.0 / 60.0; // a display's usual frame, for the first blank
        constexpr double longestFrameTime = 0.1; // an animation never jumps further than this
        constexpr double fallbackFrameTime = 1.0 / 30.0; // the fallback ticks at about 30 frames a second
        constexpr int fallbackIntervalMs = 33;
        constexpr double vblankSilence = 0.2; // seconds without a blank before the fallback takes over

        double secondsNow() noexcept
        {
            return juce::Time::getMillisecondCounterHiRes() * 0.001;
        }
    } // namespace

    double frameTimeSince (double lastFrameTime, double timestamp) noexcept
    {
        if (!(lastFrameTime > 0.0))
            return firstFrameTime;

        const auto elapsed = timestamp - lastFrameTime;
        return elapsed < 0.0 ? 0.0 : std::min (elapsed, longestFrameTime);
    }

    AnimatedComponent::AnimatedComponent() :
        fallbackTimer ([this]
                       { handleFallbackTick(); }),
        vblank (*this, [this] (double timestamp)
                { handleVBlank (timestamp); })
    {
        fallbackTimer.startTimer (fallbackIntervalMs);
    }

    AnimatedComponent::~AnimatedComponent() = default;

    void AnimatedComponent::update (double)
    {
        repaint();
    }

    void AnimatedComponent::handleVBlank (double timestamp)
    {
        const auto deltaSeconds = frameTimeSince (lastFrameTime, timestamp);
        lastFrameTime = timestamp;
        lastVBlankTime = secondsNow();
        update (deltaSeconds);
    }

    void AnimatedComponent::handleFallbackTick()
    {
        // lastVBlankTime starts at 0, so this drives update from the first tick until the first
        // vertical blank arrives.
        if (secondsNow() - lastVBlankTime > vblankSilence)
            update (fallbackFrameTime);
    }
} // namespace vt
