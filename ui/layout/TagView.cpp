#include "ui/layout/TagView.h"

#include "ui/ComponentProperties.h"

namespace vt::layout
{

    void tagView (juce::Component& view, const juce::String& parameterId, const juce::String& cellName)
    {
        const auto& keys = getPropertyKeys();
        auto& properties = view.getProperties();
        properties.set (keys.secondaryView, false);
        // A view shows either one parameter or a list of them, never both.
        properties.remove (keys.parameterIds);
        properties.set (keys.parameterId, parameterId);
        properties.set (keys.layoutCell, cellName.isNotEmpty() ? cellName : parameterId);
    }

} // namespace vt::layout
