/*
 * Keeps a resize-corner drag from pushing the editor's bottom-right corner off its display.
 * applyBoundsToComponent finds the display showing the component, has fitOnDisplay shrink the
 * requested size to the room between the component's screen origin and that display's user area,
 * then passes the bounds on to the base constrainer.
 */
#include "editors/EditorConstrainer.h"

#include <cmath>

namespace ambient
{
    juce::Point<int> EditorConstrainer::fitOnDisplay (juce::Point<int> size, juce::Rectangle<int> screenBounds,
                                                      juce::Point<int> currentSize, juce::Rectangle<int> displayArea) const
    {
        // With no screen position or no size there is nothing to measure, and the divisions below
        // would fail.
        if (screenBounds.isEmpty() || currentSize.x <= 0 || currentSize.y <= 0 || size.x <= 0 || size.y <= 0)
            return size;

        // Screen pixels per unit of the component's own size: a host's display scale.
        const auto scale = (double) screenBounds.getWidth() / (double) currentSize.x;
        // Room in the component's own units. Example: 1200 screen pixels for 800 units gives scale
        // 1.5; a user area ending at 1920 with the component at x 420 gives 1000 units.
        const auto roomWide = (double) (displayArea.getRight() - screenBounds.getX()) / scale;
        const auto roomHigh = (double) (displayArea.getBottom() - screenBounds.getY()) / scale;

        if ((double) size.x <= roomWide && (double) size.y <= roomHigh)
            return size;

        const auto ratio = getFixedAspectRatio() > 0.0 ? getFixedAspectRatio() : (double) size.x / (double) size.y;
        // Width is bounded by the room across and by the room down at the ratio. Example: ratio
        // 1.6 and 500 units of height give 800.
        const auto width = juce::jmin (size.x, (int) std::floor (juce::jmin (roomWide, roomHigh * ratio)));
        const auto height = juce::jmin ((int) std::floor (roomHigh), juce::roundToInt ((double) width / ratio));

        // The minimum limits win even when the display leaves less room.
        return { juce::jmax (getMinimumWidth(), width), juce::jmax (getMinimumHeight(), height) };
    }

    void EditorConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
    {
        // A component that is not showing has no screen bounds, so no display is found and the
        // bounds go straight to the base.
        const auto onScreen = component.isShowing() ? component.getScreenBounds() : juce::Rectangle<int>();
        const auto* display = onScreen.isEmpty() ? nullptr : juce::Desktop::getInstance().getDisplays().getDisplayForRect (onScreen);

        if (display != nullptr)
        {
            const auto size = fitOnDisplay ({ bounds.getWidth(), bounds.getHeight() }, onScreen,
                                            { component.getWidth(), component.getHeight() }, display->userArea);
            bounds.setSize (size.x, size.y);
        }

        juce::ComponentBoundsConstrainer::applyBoundsToComponent (component, bounds);
    }
}
