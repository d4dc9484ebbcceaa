/*
 * Builds the randomization strip: undo, redo, a Random button, the random amount and the Vary rate
 * box. Each control writes straight to the processor, and refresh reads everything back from it,
 * both on the processor's change messages and on a timer every pollIntervalMs. useLayout swaps the
 * amount slider for an editable percent label and changes resized to place controls in design
 * units scaled to the bar's height.
 */
#include "editors/RandomBar.h"

#include "processor/BaseProcessor.h"
#include "processor/TempoDivision.h"
#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

namespace ambient
{
    RandomBar::RandomBar (BaseProcessor& processorToUse) :
        processor (processorToUse)
    {
        randomButton.setButtonText ("Random");
        vt::leaveFocusOnClick (randomButton);
        vt::leaveFocusOnClick (rateBox);

        vt::setHelp (undoButton, "Undo", "Go back to the previous settings");
        vt::setHelp (redoButton, "Redo", "Go forward again");
        vt::setHelp (randomButton, "Random", "Randomize around the current settings");

        addAndMakeVisible (undoButton);
        addAndMakeVisible (redoButton);
        addAndMakeVisible (randomButton);

        undoButton.onClick = [this]
        { processor.undo(); };
        redoButton.onClick = [this]
        { processor.redo(); };
        randomButton.onClick = [this]
        { processor.randomize(); };

        // The slider shows whole percent from 0 to 100; the processor stores the amount as a
        // fraction from 0 to 1.
        amountSlider.setSliderStyle (juce::Slider::LinearBar);
        amountSlider.setRange (0.0, 100.0, 1.0);
        amountSlider.setTextValueSuffix (" %");
        // Typed text goes through the bar's own saturating reader, not JUCE's number parser,
        // whose exponent arithmetic overflows on a long numeral.
        amountSlider.valueFromTextFunction = [] (const juce::String& text)
        { return static_cast<double> (juce::roundToInt (parseAmountText (text) * 100.0f)); };
        // dontSendNotification keeps this initial value from running onValueChange and writing it
        // straight back to the processor.
        amountSlider.setValue (processor.getRandomAmount() * 100.0, juce::dontSendNotification);
        vt::setHelp (amountSlider, "Random amount", "How far each control can move from its current value");
        amountSlider.onValueChange = [this]
        { processor.setRandomAmount ((float) amountSlider.getValue() * 0.01f); };
        amountSlider.setColour (juce::Slider::trackColourId, vt::theme::sageGreen.withAlpha ((juce::uint8) 115));
        amountSlider.setColour (juce::Slider::textBoxTextColourId, vt::theme::textStrong);
        addAndMakeVisible (amountSlider);

        const auto& divisions = getTempoDivisions();

        // Ids start at 1 because a combo box uses 0 for no selection; id i + 1 stands for division
        // i.
        for (size_t i = 0; i < divisions.size(); ++i)
            rateBox.addItem ("Vary " + juce::String (divisions[i].name), static_cast<int> (i) + 1);

        rateBox.getProperties().set (vt::getPropertyKeys().boxed, true);
        rateBox.setJustificationType (juce::Justification::centred);
        vt::setHelp (rateBox, "Vary rate",
                     "How often the random range of each knob (Alt+drag on a knob) picks a new value, in time with the song");
        rateBox.onChange = [this]
        { rateChosen(); };
        addAndMakeVisible (rateBox);

        // The timer repeats refresh every pollIntervalMs in addition to the change messages.
        processor.addChangeListener (this);
        startTimer (pollIntervalMs);
        refresh();
    }

    RandomBar::~RandomBar()
    {
        processor.removeChangeListener (this);
        stopTimer();
    }

    void RandomBar::useLayout()
    {
        layoutMode = true;
        // Layout mode shows the amount as a label that is edited on double-click instead of as a
        // slider.
        amountSlider.setVisible (false);

        // Single click does not edit, double click does, and losing focus keeps the typed text
        // rather than discarding it.
        amountLabel.setEditable (false, true, false);
        amountLabel.setJustificationType (juce::Justification::centred);
        amountLabel.setBorderSize ({ 0, 0, 0, 0 });
        amountLabel.onTextChange = [this]
        { amountTyped(); };
        vt::setHelp (amountLabel, "Random amount", vt::fromUtf8 ("Double-click to set how far Random can move each control (0\xe2\x80\x93"
                                                                 "100 %)"));
        addAndMakeVisible (amountLabel);

        // refresh fills the label's text now, since it stayed empty until layout mode was on.
        refresh();
        resized();
    }

    float RandomBar::parseAmountText (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        // Only one leading sign is read; anything after the digits, such as " %", is ignored.
        const auto negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        // Saturates instead of overflowing: once past 100 the digits that follow change nothing.
        int percent = 0;

        for (; p.isDigit(); ++p)
            percent = juce::jmin (1000, percent * 10 + (int) (*p - '0'));

        // A negative amount becomes 0 whatever its digits.
        if (negative)
            return 0.0f;

        // For example " +45 %" gives 0.45, "250" gives 1.0, and text with no leading digit gives
        // 0.
        return juce::jlimit (0.0f, 1.0f, (float) percent * 0.01f);
    }

    void RandomBar::amountTyped()
    {
        processor.setRandomAmount (parseAmountText (amountLabel.getText()));
        // refresh writes the clamped value back to the label, so typing "250" shows "100 %".
        refresh();
    }

    void RandomBar::rateChosen()
    {
        const auto id = rateBox.getSelectedId();
        auto& vary = processor.getVary();

        // Id 0 (nothing selected) and the rate already set are ignored, so reselecting the same
        // item adds no undoable step.
        if (id < 1 || id == vary.getRateIndex() + 1)
            return;

        // The new rate is set inside the processor's performUndoableAction rather than on vary
        // directly.
        processor.performUndoableAction ([&vary, id]
                                         { vary.setRateIndex (id - 1); });
    }

    void RandomBar::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        refresh();
    }

    void RandomBar::timerCallback()
    {
        refresh();
    }

    void RandomBar::refresh()
    {
        undoButton.setEnabled (processor.canUndo());
        redoButton.setEnabled (processor.canRedo());

        const auto amount = processor.getRandomAmount();
        amountSlider.setValue (amount * 100.0, juce::dontSendNotification);

        const auto rateId = processor.getVary().getRateIndex() + 1;

        // The box is touched only when its selection differs, and without a notification, so
        // refresh never calls rateChosen.
        if (rateBox.isVisible() && rateBox.getSelectedId() != rateId)
            rateBox.setSelectedId (rateId, juce::dontSendNotification);

        // The label is not overwritten while the user is typing into it.
        if (layoutMode && !amountLabel.isBeingEdited())
            amountLabel.setText (juce::String (juce::roundToInt (amount * 100.0f)) + " %", juce::dontSendNotification);
    }

    void RandomBar::resized()
    {
        const auto width = getWidth();
        const auto h = getHeight();
        auto left = width;
        // take never returns more than is left, so a bar too narrow gives zero-wide controls
        // rather than negative widths.
        const auto take = [&left] (int n)
        { const auto t = juce::jlimit (0, juce::jmax (0, left), n); left -= t; return t; };

        if (!layoutMode)
        {
            auto x = 0;
            const auto place = [&x] (juce::Component& c, int w, int height)
            { c.setBounds (x, 0, w, height); x += w; };

            // For width 300 and h 20: undo at 0 and redo at 20 (20 each), a gap of 10, Random at
            // 50 width 60, a gap of 6, and the slider fills 116 to 300.
            place (undoButton, take (h), h);
            place (redoButton, take (h), h);
            x += take (h / 2);
            place (randomButton, take (3 * h), h);
            x += take (h / 3);
            amountSlider.setBounds (x, 0, left, h);
            return;
        }

        // Design units are pixels at a bar 22 high, rounded half to even: at h 22, f(88) is 88; at
        // h 33 it is 132.
        const auto f = [h] (int designUnits)
        { return vt::roundHalfToEven ((float) h * (float) designUnits / 22.0f); };
        auto x = 0;

        if (rateBox.isVisible())
        {
            // For width 300 and h 22: the box is 0 to 88, a 4-pixel gap, undo at 92, redo at 114;
            // the label takes the rightmost 36 (264 to 300) and Random sits between, at 139 width
            // 122.
            const auto box = take (f (88));
            rateBox.setBounds (0, 0, box, h);
            x = box + take (f (4));
        }

        const auto undo = take (h);
        undoButton.setBounds (x, 0, undo, h);
        const auto redo = take (h);
        redoButton.setBounds (x + undo, 0, redo, h);
        x += undo + redo;

        const auto before = left;
        const auto label = take (f (36));
        // The label is taken out of what is left but placed at its right end; Random then fills
        // the rest with an f(3) margin on each side.
        amountLabel.setBounds (x + before - label, 0, label, h);

        const auto g = f (3);
        randomButton.setBounds (x + g, 0, juce::jmax (left - 2 * g, 0), juce::jmax (h, 0));

        // The label's font follows the height, at 12 pixels for the 22-pixel design height.
        amountLabel.setFont (vt::makeFont (vt::getUiTypeface(), (float) h * 12.0f / 22.0f, juce::Font::plain));
    }
}
