#pragma once

#include "ui/layout/ParameterView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vt
{
    /** A choice parameter with few options as a row of connected text buttons, one per option,
        exactly one of them lit: a segmented control.

        Bound to its parameter through a juce::ParameterAttachment, so host automation, presets
        and undo move the lit segment without calling onChange, and a click sets the parameter
        as one complete gesture. The look and feel draws the buttons as segments because each
        carries "vtCompactChoice" and its connected edges.
    */
    class ChoiceButtons : public juce::Component,
                          public layout::ParameterView
    {
    public:
        ChoiceButtons (const juce::StringArray& choices, bool multiToggle);
        ~ChoiceButtons() override;

        /** Tags the row for the layout and binds it to the parameter, showing its current choice. */
        void attach (juce::RangedAudioParameter& parameter, const juce::String& cellName);

        /** Shows the index as the selected option; an index outside the choices lights none. */
        void setSelected (int index);

        int getSelectedIndex() const noexcept { return selectedIndex; }
        int getNumButtons() const noexcept { return (int) buttons.size(); }
        juce::TextButton& getButton (int index) const { return *buttons.at ((size_t) index); }

        void resized() override;

        std::optional<int> getParameterState (const juce::String& parameterId) override;

        /** Called after every click with the clicked button's index and its toggle state. */
        std::function<void (int index, bool toggleState)> onChange;

    private:
        void buttonClicked (int index);
        void parameterValueChanged (float value);

        const bool multiToggle;
        int selectedIndex = 0;
        std::vector<std::unique_ptr<juce::TextButton>> buttons;
        std::unique_ptr<juce::ParameterAttachment> attachment;
        std::vector<std::unique_ptr<juce::ParameterAttachment>> toggleAttachments;
        std::map<juce::String, int> buttonByParameter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtons)
    };
}
