#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt::layout
{

    /** Marks a view as the primary view of one parameter in one layout cell (the cell is the parameter
        id when no cell name is given), so that the section dice can find the parameters of a section. */
    void tagView (juce::Component& view, const juce::String& parameterId, const juce::String& cellName);

} // namespace vt::layout
