/*
 * Builds a captioned choice control. The constructor fills the combo box from the parameter's
 * choices, or from its value strings for any other kind, before binding it with a combo box
 * attachment, then sets up the caption label and the help text. resized stacks the caption on top
 * and centres the box in the space below. The destructor drops the attachment before the box and
 * label go.
 */
#include "editors/ParamChoice.h"

#include "editors/ParameterHelp.h"
#include "processor/BaseProcessor.h"
#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/Theme.h"

namespace ambient
{
    ParamChoice::ParamChoice (BaseProcessor& processor, const juce::String& parameterId,
                              const juce::String& captionText)
    {
        auto& state = processor.getValueTreeState();
        auto* parameter = state.getParameter (parameterId);

        // Editors only ask for ids of their processor. A wrong id gives an inert, empty box in
        // a release build rather than a crash in the host.
        jassert (parameter != nullptr);

        if (parameter != nullptr)
        {
            // The items must exist before the attachment selects the current one.
            const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter);
            // Item ids start at 1 because a combo box uses 0 for no selection; a parameter that is
            // not a choice lists its own value strings instead.
            box.addItemList (choice != nullptr ? choice->choices : parameter->getAllValueStrings(), 1);
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, parameterId, box);
        }

        constexpr int captionLength = 32;
        label.setText (captionText.isNotEmpty() ? captionText
                       : parameter != nullptr   ? parameter->getName (captionLength)
                                                : parameterId,
                       juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, vt::theme::textMuted);
        box.setJustificationType (juce::Justification::centred);
        vt::leaveFocusOnClick (box);

        // The help is set on the whole control, so it covers the caption as well as the box.
        vt::setHelp (*this, label.getText(), getParameterHelp (productHelpKey, parameterId));

        addAndMakeVisible (label);
        addAndMakeVisible (box);
    }

    ParamChoice::~ParamChoice()
    {
        attachment.reset();
    }

    void ParamChoice::resized()
    {
        const auto width = getWidth();
        const auto height = getHeight();
        // Example: at a height of 48, t is 16, giving a 13.6 font and a 16-pixel caption row; the
        // box is 25 high, 1.6 * 16 truncated, centred in the remaining 32 at y 19.
        const auto t = juce::jlimit (12, 20, height / 3);
        label.setFont (vt::makeFont (vt::getUiTypeface(), 0.85f * (float) t, juce::Font::plain));

        // Below 12 pixels the caption takes the whole height: at a height of 10, t is still 12, so
        // lh is 10, rest is 0 and the box gets zero height.
        const auto lh = juce::jmin (height, t);
        label.setBounds (0, 0, width, lh);

        const auto rest = height - lh;
        const auto bh = juce::jmin ((int) (1.6f * (float) t), rest);
        box.setBounds (0, lh + (rest - bh) / 2, width, bh);
    }
} // namespace ambient
