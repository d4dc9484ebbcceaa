#pragma once

#include "ui/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{
    class BaseProcessor;

    // The header's exploration strip: Undo and Redo over the processor's history, Random with
    // its amount (a bar slider, or in the layout arrangement a label edited by a double click),
    // and the Vary rate. It listens to the processor's change messages and also polls every
    // 250 ms, because a plain knob drag takes no snapshot of its own and still makes Undo
    // available. Values are shown without notifications, so a refresh never loops back into
    // the handlers.
    class RandomBar : public juce::Component, public juce::ChangeListener, private juce::Timer
    {
    public:
        explicit RandomBar (BaseProcessor& processor);
        ~RandomBar() override;

        void useLayout();
        void refresh();
        void resized() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        // The amount a typed text asks for, 0..1: a whole number of percent after optional
        // spaces and one sign, up to the first other character ("30 %" is 0.3, "+5" is 0.05);
        // no digits give 0, and any number beyond 100 (however long) gives 1 instead of wrapping.
        static float parseAmountText (const juce::String& text);

        vt::IconButton& getUndoButton() noexcept { return undoButton; }
        vt::IconButton& getRedoButton() noexcept { return redoButton; }
        juce::TextButton& getRandomButton() noexcept { return randomButton; }
        juce::Slider& getAmountSlider() noexcept { return amountSlider; }
        juce::Label& getAmountLabel() noexcept { return amountLabel; }
        juce::ComboBox& getRateBox() noexcept { return rateBox; }
        bool isInLayoutMode() const noexcept { return layoutMode; }

        static constexpr int pollIntervalMs = 250;

    private:
        void timerCallback() override;
        void rateChosen();
        void amountTyped();

        BaseProcessor& processor;
        vt::IconButton undoButton{ "undo", vt::IconButton::undo };
        vt::IconButton redoButton{ "redo", vt::IconButton::redo };
        juce::TextButton randomButton{ "Random", {} };
        juce::Slider amountSlider;
        juce::Label amountLabel;
        juce::ComboBox rateBox;
        bool layoutMode = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomBar)
    };
}
