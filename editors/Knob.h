#pragma once

#include "ui/KnobMetrics.h"
#include "ui/VarySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace ambient
{
    class BaseProcessor;

    // A rotary knob bound to one float parameter, with its caption. When the parameter takes
    // part in Vary, an Alt+drag on the knob sets the parameter's Vary depth as one undoable step.
    //
    // Two forms: the plain form (a caption label under a square knob, for the grid editor) and,
    // after useLayout, the layout form (geometry from the kit's knob metrics, caption and value
    // read-out painted by the knob itself). Message thread only.
    class Knob : public juce::Component,
                 private juce::Slider::Listener,
                 private juce::Timer
    {
    public:
        // An empty caption means the parameter's name (at most 32 characters).
        Knob (BaseProcessor& processor, const juce::String& parameterId, const juce::String& captionText);
        ~Knob() override;

        // Switches to the layout form of a knob size class (0, 1 or 2), for good.
        void useLayout (int sizeClass);

        // Replaces the layout geometry (an editor passes its cell's width as cellWidth).
        void setMetrics (const vt::KnobMetrics& newMetrics);

        // Recomputes the caption line: the Vary text during a Vary drag or while hovered with
        // Alt held and a depth set, the value with its unit while hovered, else the caption.
        void refreshLabel();

        vt::VarySlider& getSlider() noexcept { return slider; }
        const juce::Label& getLabel() const noexcept { return label; }
        const juce::String& getCaption() const noexcept { return caption; }
        const std::optional<vt::KnobMetrics>& getMetrics() const noexcept { return metrics; }
        bool isBoundToParameter() const noexcept { return attachment != nullptr; }

        // The layout form's caption font: the design's size, made smaller (down to a floor,
        // then narrower) where the caption would not fit its cell with a margin on either side,
        // as at the smallest editor scales.
        const juce::Font& getCaptionFont() const noexcept { return captionFont; }
        // Where the layout form's caption text lies, in the knob's coordinates, at its whole
        // width (a caption wider than the knob would be cut short where the knob ends).
        juce::Rectangle<float> getCaptionBounds() const;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override;
        void sliderDragEnded (juce::Slider*) override;
        void timerCallback() override;

        bool showsVaryText (bool hovering) const;
        float getLayoutScale() const noexcept;
        void layOutPlain();
        void layOutWithMetrics (const vt::KnobMetrics& m);
        void paintLayoutForm (juce::Graphics& g, const vt::KnobMetrics& m);
        juce::Rectangle<float> getCaptionRow (const vt::KnobMetrics& m) const;
        void fitCaptionFont();

        vt::VarySlider slider;
        juce::Label label;
        std::optional<vt::KnobMetrics> metrics;
        juce::String caption;
        juce::Font captionFont;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };
} // namespace ambient
