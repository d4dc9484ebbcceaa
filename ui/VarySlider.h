#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vt
{
    // The rotary slider inside every knob. A plain drag turns the knob like any juce::Slider;
    // a drag that starts with Alt held sets the knob's Vary depth instead (1/400 per pixel up,
    // a fifth of that with Shift, 0..0.5), and an Alt double-click clears it. The slider knows
    // nothing of the processor: the knob control hands it the callbacks below, and without
    // both depth callbacks it is a plain slider.
    //
    // It keeps the properties "vtVaryRange" and "vtVaryLive" equal to the depth and the live
    // offset, so that the knob painter draws the Vary ring and its moving dot.
    class VarySlider : public juce::Slider,
                       private juce::Timer
    {
    public:
        // A rotary slider that turns on vertical and sideways drags, without a text box (the
        // knob draws its own read-outs), named after the knob's caption.
        explicit VarySlider (const juce::String& caption = {});
        ~VarySlider() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        // Brings the two properties up to date and repaints when either changed; an idle knob
        // costs two property reads. The knob control calls it from its own timer.
        void updateVaryDisplay();

        // "Vary ±N %", the depth in whole per cent (halves to the even neighbour).
        juce::String getVaryText() const;

        bool isVaryDragging() const noexcept { return varyDragging; }

        std::function<float()> getVaryDepth; // 0..0.5, a proportion of the normalised range
        std::function<void (float)> setVaryDepth; // the callee clamps to 0..0.5
        std::function<void()> onVaryDragStart; // an Alt gesture begins
        std::function<void()> onVaryDragEnd; // it ends; always paired with the start
        std::function<float()> getVaryLive; // -1..1, a fraction of the depth

    private:
        void timerCallback() override;

        bool hasVaryCallbacks() const noexcept { return getVaryDepth != nullptr && setVaryDepth != nullptr; }
        void endVaryDrag();
        void setShownRange (float depth);
        void repaintWithParent();

        bool varyDragging = false;
        float dragStartDepth = 0.0f;
        float dragStartY = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarySlider)
    };
} // namespace vt
