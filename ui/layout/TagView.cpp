#include "ui/layout/TagView.h"

namespace vt::layout
{

void tagView (juce::Component& view, const juce::String& parameterId, const juce::String& cellName)
{
    auto& properties = view.getProperties();
    properties.set ("vtSecondaryView", false);
    // A view shows either one parameter or a list of them, never both.
    properties.remove ("vtParameterIDs");
    properties.set ("vtParameterID", parameterId);
    properties.set ("vtLayoutCell", cellName.isNotEmpty() ? cellName : parameterId);
}

} // namespace vt::layout
