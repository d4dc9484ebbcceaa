#include "ui/VarySlider.h"

#include "ui/ComponentProperties.h"
#include "ui/JuceCompat.h"

#include <cmath>

namespace vt
{
    namespace
    {
        // One pixel of Alt drag moves the depth by 1/400, so 100 pixels up give ±25 %.
        constexpr float pixelsPerFullDepth = 400.0f;
        constexpr float fineFactor = 0.2f;
        constexpr float maximumDepth = 0.5f;

        float readProperty (const juce::NamedValueSet& properties, const juce::Identifier& key)
        {
            const auto* value = properties.getVarPointer (key);
            return value != nullptr ? static_cast<float> (static_cast<double> (*value)) : 0.0f;
        }

        // NaN passes both comparisons of a plain clamp and would be written back unchanged.
        float clampDepth (float depth) noexcept
        {
            if (std::isnan (depth))
                return 0.0f;

            return juce::jlimit (0.0f, maximumDepth, depth);
        }
    } // namespace

    VarySlider::VarySlider (const juce::String& caption)
    {
        setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        setName (caption);
    }

    VarySlider::~VarySlider()
    {
        stopTimer();
    }

    void VarySlider::mouseDown (const juce::MouseEvent& e)
    {
        // A host that takes the pointer away mid-drag swallows the release; the next press must
        // not leave the start/end pair (an undo snapshot at each end) open.
        if (varyDragging)
            endVaryDrag();

        if (e.mods.isAltDown() && hasVaryCallbacks() && isEnabled())
        {
            varyDragging = true;
            const auto depth = getVaryDepth();
            dragStartDepth = std::isnan (depth) ? 0.0f : depth;
            dragStartY = e.position.y;

            if (onVaryDragStart != nullptr)
                onVaryDragStart();

            repaint();
            return;
        }

        juce::Slider::mouseDown (e);
    }

    void VarySlider::mouseDrag (const juce::MouseEvent& e)
    {
        if (varyDragging)
        {
            // Measured from the press, not summed per step: returning to the press point
            // returns to the starting depth even after the clamp was reached on the way.
            const auto factor = e.mods.isShiftDown() ? fineFactor : 1.0f;
            const auto depth = clampDepth (dragStartDepth + (dragStartY - e.position.y) / pixelsPerFullDepth * factor);
            setVaryDepth (depth);
            setShownRange (depth);
            repaintWithParent();
            return;
        }

        if (isEnabled())
            juce::Slider::mouseDrag (e);
    }

    void VarySlider::mouseUp (const juce::MouseEvent& e)
    {
        if (varyDragging)
        {
            endVaryDrag();
            return;
        }

        juce::Slider::mouseUp (e);
    }

    void VarySlider::mouseDoubleClick (const juce::MouseEvent& e)
    {
        // Clearing works on a disabled knob too: a range set earlier must be removable.
        if (e.mods.isAltDown() && hasVaryCallbacks())
        {
            if (onVaryDragStart != nullptr)
                onVaryDragStart();

            setVaryDepth (0.0f);
            setShownRange (0.0f);

            if (onVaryDragEnd != nullptr)
                onVaryDragEnd();

            repaint();
            return;
        }

        if (isEnabled())
            juce::Slider::mouseDoubleClick (e);
    }

    void VarySlider::updateVaryDisplay()
    {
        if (!hasVaryCallbacks())
            return;

        const auto depth = getVaryDepth();
        const auto live = getVaryLive != nullptr ? getVaryLive() : 0.0f;
        const auto& keys = getPropertyKeys();
        auto& shown = getProperties();

        // Written as "not equal" so that a NaN on either side counts as a change.
        auto changed = !(readProperty (shown, keys.varyRange) == depth);
        changed = changed || !(readProperty (shown, keys.varyLive) == live);

        if (!changed)
            return;

        shown.set (keys.varyRange, static_cast<double> (depth));
        shown.set (keys.varyLive, static_cast<double> (live));
        repaint();
    }

    juce::String VarySlider::getVaryText() const
    {
        const auto depth = hasVaryCallbacks() ? getVaryDepth() : 0.0f;
        const auto percent = roundHalfToEven (static_cast<double> (depth) * 100.0);
        return fromUtf8 ("Vary \xc2\xb1") + juce::String (percent) + " %";
    }

    void VarySlider::timerCallback()
    {
        updateVaryDisplay();
    }

    void VarySlider::endVaryDrag()
    {
        varyDragging = false;

        if (onVaryDragEnd != nullptr)
            onVaryDragEnd();

        repaintWithParent();
    }

    void VarySlider::setShownRange (float depth)
    {
        getProperties().set (getPropertyKeys().varyRange, static_cast<double> (depth));
    }

    void VarySlider::repaintWithParent()
    {
        repaint();

        if (auto* parent = getParentComponent())
            parent->repaint();
    }
} // namespace vt
