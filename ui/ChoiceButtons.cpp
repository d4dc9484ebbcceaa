#include "ui/ChoiceButtons.h"

#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"
#include "ui/JuceCompat.h"
#include "ui/layout/TagView.h"

namespace vt
{
    ChoiceButtons::ChoiceButtons (const juce::StringArray& choices, bool multiToggleMode) :
        multiToggle (multiToggleMode)
    {
        const auto n = choices.size();

        for (int i = 0; i < n; ++i)
        {
            auto button = std::make_unique<juce::TextButton> (choices[i]);

            // Only the row sets the toggle states, so a click cannot unlight the lit option.
            button->setToggleable (true);
            button->setClickingTogglesState (false);
            button->getProperties().set (getPropertyKeys().compactChoice, true);
            leaveFocusOnClick (*button);
            button->setConnectedEdges ((i + 1 < n ? juce::Button::ConnectedOnRight : 0) | (i > 0 ? juce::Button::ConnectedOnLeft : 0));
            button->onClick = [this, i]
            { buttonClicked (i); };

            addAndMakeVisible (*button);
            buttons.push_back (std::move (button));
        }

        if (!multiToggle && !buttons.empty())
            setSelected (0);
    }

    ChoiceButtons::~ChoiceButtons() = default;

    void ChoiceButtons::attach (juce::RangedAudioParameter& parameter, const juce::String& cellName)
    {
        layout::tagView (*this, parameter.getParameterID(), cellName);
        attachment = std::make_unique<juce::ParameterAttachment> (
            parameter, [this] (float value)
            { parameterValueChanged (value); },
            nullptr);
        attachment->sendInitialUpdate();
    }

    void ChoiceButtons::setSelected (int index)
    {
        selectedIndex = index;
        getProperties().set (getPropertyKeys().choiceValue, index);

        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setToggleState ((int) i == index, juce::dontSendNotification);
    }

    void ChoiceButtons::buttonClicked (int index)
    {
        auto& button = *buttons[(size_t) index];

        if (!multiToggle)
        {
            setSelected (index);

            // JUCE sends nothing when the value does not change, so clicking the lit option
            // reaches no host: the segment simply stays lit.
            if (attachment != nullptr)
                attachment->setValueAsCompleteGesture ((float) index);
        }
        else
        {
            // Several options at once: each click flips its own button.
            button.setToggleState (!button.getToggleState(), juce::dontSendNotification);
        }

        if (onChange)
            onChange (index, button.getToggleState());
    }

    void ChoiceButtons::parameterValueChanged (float value)
    {
        // A choice parameter reports its choice index; a host may still send a fraction.
        setSelected (roundHalfToEven (value));
    }

    void ChoiceButtons::resized()
    {
        const auto n = (double) buttons.size();
        const auto w = (double) getWidth();

        // Neighbours share their edge exactly and together fill the row.
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const auto x0 = roundHalfToEven ((double) i * w / n);
            const auto x1 = roundHalfToEven ((double) (i + 1) * w / n);
            buttons[i]->setBounds (x0, 0, x1 - x0, getHeight());
        }
    }

    std::optional<int> ChoiceButtons::getParameterState (const juce::String& parameterId)
    {
        if (const auto found = buttonByParameter.find (parameterId); found != buttonByParameter.end())
            return buttons.at ((size_t) found->second)->getToggleState() ? 1 : 0;

        if (attachment != nullptr)
            return selectedIndex;

        return std::nullopt;
    }
}
