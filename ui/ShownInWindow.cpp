/*
 * Walks up from the component, returns false at the first hidden one, then requires the top-level
 * ancestor to be visible and to have a peer.
 */
#include "ui/ShownInWindow.h"

namespace vt
{
    bool isShownInWindow (const juce::Component& component)
    {
        const auto* shown = &component;

        for (; shown->getParentComponent() != nullptr; shown = shown->getParentComponent())
            if (!shown->isVisible())
                return false;

        return shown->isVisible() && shown->getPeer() != nullptr;
    }
} // namespace vt
