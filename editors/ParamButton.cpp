#include "editors/ParamButton.h"

#include "editors/ParameterHelp.h"
#include "processor/BaseProcessor.h"
#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"

namespace ambient
{
    ParamButton::ParamButton (BaseProcessor& processor, const juce::String& parameterId,
                              const juce::String& captionText)
    {
        auto* parameter = processor.getValueTreeState().getParameter (parameterId);

        // Editors only ask for ids of their processor. A wrong id gives an inert button in a
        // release build rather than a crash in the host.
        jassert (parameter != nullptr);

        vt::leaveFocusOnClick (*this);

        constexpr int captionLength = 32;
        setButtonText (captionText.isNotEmpty() ? captionText
                       : parameter != nullptr   ? parameter->getName (captionLength)
                                                : parameterId);
        setClickingTogglesState (true);

        // Switches have no Vary entry, and a button never edits a depth: no Vary hint.
        vt::setHelp (*this, getButtonText(), getParameterHelp (productHelpKey, parameterId));

        if (parameter != nullptr)
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                processor.getValueTreeState(), parameterId, *this);
    }

    ParamButton::~ParamButton()
    {
        attachment.reset();
    }
} // namespace ambient
