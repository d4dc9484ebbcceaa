/*
 * Works out what the help bar names, and draws it. describeForHelp first checks that the pointer's
 * component lies inside the editor. readHelpProperties then walks up from that component looking
 * for help properties or a tooltip, and picks up the nearest slider on the way. That slider
 * supplies the value and, if needed, the name, and readControlName is the last resort for a name.
 * The name is then display-cased and, if it has no text, gets one from the keyword table.
 * HelpBar's timer runs this on every poll with the bar's parent as the editor, and show repaints
 * only on a change.
 */
#include "ui/HelpBar.h"

#include "ui/ComponentProperties.h"
#include "ui/DisplayCase.h"
#include "ui/Fonts.h"
#include "ui/HelpKeywords.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <algorithm>
#include <utility>

namespace vt
{
    namespace
    {
        // At 50 ms the pointer is checked twenty times a second.
        constexpr int pollIntervalMs = 50;

        // The first walk: help properties, else a tooltip, on the pointer's component or the nearest
        // ancestor that has them; remembers the nearest slider passed on the way.
        void readHelpProperties (juce::Component* underPointer, const juce::Component* editor, HelpDescription& out,
                                 juce::Slider*& slider)
        {
            const auto& keys = getPropertyKeys();

            // The walk stops before the editor, so the editor's own properties or tooltip never
            // name anything.
            for (auto* c = underPointer; c != nullptr && c != editor; c = c->getParentComponent())
            {
                // Only the nearest slider is kept. The check runs before the property test, so the
                // component that carries the help can itself be the slider.
                if (slider == nullptr)
                    slider = dynamic_cast<juce::Slider*> (c);

                const auto& properties = c->getProperties();

                // The presence of the name key decides, even when its value is empty. A missing
                // text key reads as an empty string.
                if (properties.contains (keys.helpName))
                {
                    out.name = properties[keys.helpName].toString();
                    out.text = properties[keys.helpText].toString();
                    return;
                }

                if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
                {
                    const auto tooltip = client->getTooltip();

                    if (tooltip.isNotEmpty())
                    {
                        out.name = c->getName();

                        // A button with no component name falls back to its label.
                        if (auto* button = dynamic_cast<const juce::Button*> (c); out.name.isEmpty() && button != nullptr)
                            out.name = button->getButtonText();

                        out.text = tooltip;

                        // With no name at all, the tooltip becomes the name and the text stays
                        // empty, so the keyword table can still supply help later.
                        if (out.name.isEmpty())
                            std::swap (out.name, out.text);

                        return;
                    }
                }
            }
        }

        // The second walk, for controls that carry no help at all: a button's text or name, or a combo
        // box's name (or "Choice") with its current text as the value.
        void readControlName (juce::Component* underPointer, const juce::Component* editor, HelpDescription& out)
        {
            for (auto* c = underPointer; c != nullptr && c != editor; c = c->getParentComponent())
            {
                if (auto* button = dynamic_cast<const juce::Button*> (c))
                {
                    // A button or combo box stops the walk only when it yields a name. A nameless
                    // button lets the walk go on to its ancestors.
                    out.name = button->getButtonText().isNotEmpty() ? button->getButtonText() : button->getName();
                }
                else if (auto* box = dynamic_cast<const juce::ComboBox*> (c))
                {
                    out.name = box->getName().isNotEmpty() ? box->getName() : juce::String ("Choice");
                    out.value = box->getText();
                }

                if (out.name.isNotEmpty())
                    return;
            }
        }

        juce::Component* getComponentUnderMainPointer()
        {
            const auto& sources = juce::Desktop::getInstance().getMouseSources();

            for (const auto& source : sources)
                if (source.isMouse())
                    return source.getComponentUnderMouse();

            // With no mouse-type source, as with touch alone, the first source is used. With no
            // sources at all, nothing is under the pointer.
            return sources.isEmpty() ? nullptr : sources.getReference (0).getComponentUnderMouse();
        }
    } // namespace

    bool HelpDescription::operator== (const HelpDescription& other) const
    {
        return name == other.name && text == other.text && value == other.value;
    }

    HelpDescription describeForHelp (juce::Component* underPointer, const juce::Component* editor)
    {
        HelpDescription out;

        // A component in another window, or outside the editor's tree, yields the empty
        // description, so the bar shows its idle text.
        if (editor == nullptr || underPointer == nullptr || (underPointer != editor && !editor->isParentOf (underPointer)))
            return out;

        juce::Slider* slider = nullptr;
        readHelpProperties (underPointer, editor, out, slider);

        if (slider != nullptr)
        {
            if (out.name.isEmpty())
                out.name = slider->getName();

            // The value comes from the slider's own text conversion, so it carries whatever suffix
            // and precision the slider formats with.
            out.value = slider->getTextFromValue (slider->getValue());
        }

        if (out.name.isEmpty())
            readControlName (underPointer, editor, out);

        // Display-casing runs before the keyword lookup. The lookup lower-cases the name anyway,
        // so the change of case does not affect the match.
        out.name = toDisplayCase (out.name);

        if (out.text.isEmpty() && out.name.isNotEmpty())
            out.text = findKeywordHelp (out.name);

        return out;
    }

    HelpBar::HelpBar()
    {
        setInterceptsMouseClicks (false, false);
        startTimer (pollIntervalMs);
    }

    HelpBar::~HelpBar()
    {
        stopTimer();
    }

    bool HelpBar::show (const HelpDescription& description)
    {
        // All three strings are compared, so a dragged knob's changing value triggers a repaint
        // even while its name and text stay the same.
        if (description == HelpDescription{ helpName, helpText, valueText })
            return false;

        helpName = description.name;
        helpText = description.text;
        valueText = description.value;
        repaint();
        return true;
    }

    void HelpBar::timerCallback()
    {
        // The parent serves as the editor boundary, so the bar describes only components under its
        // own parent. With no parent, nothing is named.
        show (describeForHelp (getComponentUnderMainPointer(), getParentComponent()));
    }

    void HelpBar::paint (juce::Graphics& g)
    {
        const auto width = (float) getWidth();
        const auto height = (float) getHeight();
        const auto s = scale;

        g.setColour (theme::black.withAlpha ((juce::uint8) 140));
        g.fillRect (0.0f, 0.0f, width, height);

        g.setColour (theme::accentLight.withAlpha ((juce::uint8) 31));
        // A hairline runs along the top edge and is never thinner than one unit.
        g.fillRect (0.0f, 0.0f, width, std::max (0.75f * s, 1.0f));

        // The badge is 14 units scaled, but at most 55 % of the bar's height. At scale 1 in a
        // 20-unit bar it is 11 units.
        const auto badgeSize = std::min (14.0f * s, 0.55f * height);
        const juce::Rectangle<float> badge (14.0f * s, height / 2.0f - badgeSize / 2.0f, badgeSize, badgeSize);
        g.setColour (theme::textSubtle);
        g.fillEllipse (badge);
        g.setColour (theme::inkDark);
        g.setFont (makeFont (getUiMediumTypeface(), 0.78f * badgeSize, juce::Font::bold));
        g.drawText ("i", badge, juce::Justification::centred, false);

        // The resize grip in the corner: three short diagonal strokes.
        g.setColour (theme::textSubtle.withAlpha ((juce::uint8) 153));
        for (int i = 0; i < 3; ++i)
        {
            // At scale 1 the strokes start 5, 9 and 13 units from the corner.
            const auto o = (float) (4 * i + 5) * s;
            g.drawLine (width - o, height - 3.0f * s, width - 3.0f * s, height - o, std::max (1.3f * s, 1.0f));
        }

        // The last 28 units stay free for the grip.
        auto x = 14.0f * s + badgeSize + 10.0f * s;
        // Example at scale 1, width 600 and badge 14: the text starts at x = 38 and has 600 − 38 −
        // 28 = 534 units.
        auto available = std::max (std::max (width - x, 0.0f) - 28.0f * s, 0.0f);
        const auto textFont = makeFont (getUiTypeface(), std::min (height / 2.0f, 12.5f * s), juce::Font::plain);
        const auto draw = [&] (const juce::String& text, float w, bool ellipsis)
        {
            g.drawText (text, juce::Rectangle<float> (x, 0.0f, w, height), juce::Justification::centredLeft, ellipsis);
        };
        const auto advance = [&] (float step)
        {
            x += step;
            available -= step;
        };

        if (helpName.isEmpty())
        {
            g.setFont (textFont);
            g.setColour (theme::textSubtle);
            draw (idleText, available, true);
            return;
        }

        const auto nameFont = makeFont (getUiMediumTypeface(), textFont.getHeight(), juce::Font::bold);
        g.setFont (nameFont);
        g.setColour (theme::accentLight);
        // Name and value are never elided but are limited to the remaining width. Each advance
        // below is capped by what remains, so available never drops below zero.
        const auto nameWidth = std::min (getStringWidth (nameFont, helpName) + 2.0f, available);
        draw (helpName, nameWidth, false);
        advance (nameWidth);
        advance (std::min (10.0f * s, available));

        if (valueText.isNotEmpty())
        {
            g.setColour (theme::textStrong);
            // The value keeps the name's medium font, and only its colour changes.
            const auto valueWidth = std::min (getStringWidth (nameFont, valueText) + 2.0f, available);
            draw (valueText, valueWidth, false);
            advance (valueWidth);
            advance (std::min (12.0f * s, available));
        }

        g.setFont (textFont);
        g.setColour (theme::textSubtle);
        // Only the help text is elided, and it takes all the space left after the name and value.
        draw (helpText, available, true);
    }
} // namespace vt
