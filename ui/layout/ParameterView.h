#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vt::layout
{

    /** A view that shows the state of one or more parameters. */
    class ParameterView
    {
    public:
        virtual ~ParameterView() = default;

        /** The state shown for the parameter, or nothing when this view does not show it. */
        virtual std::optional<int> getParameterState (const juce::String& parameterId) = 0;
    };

} // namespace vt::layout
