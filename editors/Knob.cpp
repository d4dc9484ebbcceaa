/*
 * A rotary control bound to one parameter of the processor, with a caption that shows the value
 * while the pointer is over it or it is dragged. The constructor attaches the slider to the
 * parameter and, when the parameter has an entry in the processor's vary list, hands the slider
 * callbacks for that entry's depth and live offset and starts a timer that redraws them. The knob
 * has a plain form, where its label and slider place themselves from its height, and a layout form
 * once metrics are set, where lengths scale by its width over the metrics' cell width and paint
 * draws the caption and value itself. Mouse, slider and timer events all lead to refreshLabel,
 * which sets the label's text and colour.
 */
#include "editors/Knob.h"

#include "editors/ParameterHelp.h"
#include "processor/BaseProcessor.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/KnobPainter.h"
#include "ui/Theme.h"

namespace ambient
{
    namespace
    {
        // The most characters of a parameter's name a caption takes when no caption text is given.
        constexpr int captionLength = 32;
        // About fifteen redraws a second of a varied knob's live offset.
        constexpr int varyTimerMilliseconds = 66;

        // The caption's size at scale k is 12k with a floor of 10.3 px; where that does not fit
        // the cell it may shrink to 8 px, the smallest size at which the interface face still
        // reads, and then narrow to 70 % of its width.
        constexpr float captionDesignHeight = 12.0f;
        constexpr float captionLeastDesignedHeight = 10.3f;
        constexpr float captionFloorHeight = 8.0f;
        constexpr float captionNarrowest = 0.7f;

        // Given text wins; otherwise the parameter's shortened name, or the bare id when the
        // processor has no such parameter.
        juce::String makeCaption (const juce::String& captionText, const juce::RangedAudioParameter* parameter,
                                  const juce::String& parameterId)
        {
            if (captionText.isNotEmpty())
                return captionText;

            return parameter != nullptr ? parameter->getName (captionLength) : parameterId;
        }

        // Reads the modifiers as they are now rather than from an event, so the timer and paint
        // can ask too.
        bool isAltHeld()
        {
            return juce::ModifierKeys::getCurrentModifiers().isAltDown();
        }
    } // namespace

    Knob::Knob (BaseProcessor& processor, const juce::String& parameterId, const juce::String& captionText)
    {
        auto* parameter = processor.getValueTreeState().getParameter (parameterId);

        // Editors only ask for ids of their processor. A wrong id gives an inert knob in a
        // release build rather than a crash in the host.
        jassert (parameter != nullptr);

        caption = makeCaption (captionText, parameter, parameterId);
        label.setText (caption, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        // Clicks on the caption pass through to the knob rather than stopping at the label.
        label.setInterceptsMouseClicks (false, false);
        label.setColour (juce::Label::textColourId, vt::theme::text);

        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setName (caption);

        // Stays negative when the parameter is missing, which leaves the knob without vary.
        int varyIndex = -1;

        if (parameter != nullptr)
        {
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.getValueTreeState(), parameterId, slider);
            // The default is stored normalised, so it is converted to the slider's range; an alt
            // double-click returns to it.
            slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                              juce::ModifierKeys::altModifier);
            varyIndex = processor.getVary().indexOf (parameterId);
        }

        slider.addListener (this);
        // Without this the knob would not hear the pointer entering, leaving or releasing over its
        // slider.
        slider.addMouseListener (this, false);

        if (varyIndex >= 0)
        {
            // The engine reads and writes nothing for an index of 256 or more: such an entry has
            // no depth and no live offset.
            auto& vary = processor.getVary();
            // These callbacks hold the vary list and the processor by reference, so they rely on
            // the processor outliving the knob.
            slider.getVaryDepth = [&vary, varyIndex]
            { return vary.getDepth (varyIndex); };
            slider.setVaryDepth = [&vary, varyIndex] (float depth)
            { vary.setDepth (varyIndex, depth); };
            slider.onVaryDragStart = [&processor]
            { processor.pushHistory(); };
            // Ending a vary drag records history, tells the processor's listeners, and puts the
            // caption back.
            slider.onVaryDragEnd = [&processor, this]
            {
                processor.pushHistory();
                processor.sendChangeMessage();
                refreshLabel();
            };
            slider.getVaryLive = [&vary, varyIndex]
            { return vary.getLiveOffset (varyIndex); };
            startTimer (varyTimerMilliseconds);
        }

        vt::setHelp (*this, caption,
                     getParameterHelp (productHelpKey, parameterId) + (varyIndex >= 0 ? varyHelpSuffix : ""));

        addAndMakeVisible (label);
        addAndMakeVisible (slider);
    }

    Knob::~Knob()
    {
        // The timer stops first so no tick reaches a knob being torn down; the attachment is
        // dropped while the slider it watches still exists, whatever order the members would go
        // in.
        stopTimer();
        slider.removeMouseListener (this);
        slider.removeListener (this);
        attachment.reset();
    }

    void Knob::useLayout (int sizeClass)
    {
        metrics = vt::getKnobMetrics (sizeClass);
        // Stores the size class on the slider's properties under the knob role key.
        slider.getProperties().set (vt::getPropertyKeys().knobRole, sizeClass);
        slider.setWantsKeyboardFocus (true);
        // The slider can hold keyboard focus, but a click does not give it to it.
        slider.setMouseClickGrabsKeyboardFocus (false);
        slider.setRepaintsOnMouseActivity (true);
        slider.repaint();
        // From here on, paint draws the caption and the value in place of the label.
        label.setVisible (false);
        resized();
        repaint();
    }

    // Only the lengths change; the slider and label keep the settings useLayout gave them.
    void Knob::setMetrics (const vt::KnobMetrics& newMetrics)
    {
        metrics = newMetrics;
        resized();
        repaint();
    }

    bool Knob::showsVaryText (bool hovering) const
    {
        if (slider.isVaryDragging())
            return true;

        // A knob without vary has no depth callbacks and so never shows vary text on hover.
        return hovering && slider.getVaryDepth != nullptr && slider.setVaryDepth != nullptr && slider.getVaryDepth() > 0.0f && isAltHeld();
    }

    void Knob::refreshLabel()
    {
        // True while dragging as well as while hovering.
        const auto hovering = slider.isMouseOverOrDragging();
        juce::String line = caption;

        if (showsVaryText (hovering))
            line = slider.getVaryText();
        else if (hovering)
            line = slider.getTextFromValue (slider.getValue());

        label.setText (line, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, hovering ? vt::theme::textStrong : vt::theme::text);

        // In the layout form the text is drawn by paint, which the label's own repaint would not
        // redraw.
        if (metrics.has_value())
            repaint();
    }

    void Knob::mouseEnter (const juce::MouseEvent&) { refreshLabel(); }
    void Knob::mouseExit (const juce::MouseEvent&) { refreshLabel(); }
    void Knob::mouseUp (const juce::MouseEvent&) { refreshLabel(); }

    void Knob::sliderValueChanged (juce::Slider*) { refreshLabel(); }

    void Knob::sliderDragStarted (juce::Slider*)
    {
        if (metrics.has_value())
            refreshLabel();
    }

    void Knob::sliderDragEnded (juce::Slider*) { refreshLabel(); }

    void Knob::timerCallback()
    {
        // The live offset moves on its own, so the slider is told every tick; the caption text
        // only changes during a vary drag.
        slider.updateVaryDisplay();

        if (slider.isVaryDragging())
            refreshLabel();
    }

    // For example, a width of 90 over a cell width of 60 gives a scale of 1.5.
    float Knob::getLayoutScale() const noexcept
    {
        // A zero cell width would make every length infinite; such metrics draw at design size.
        return metrics.has_value() && metrics->cellWidth > 0.0f ? (float) getWidth() / metrics->cellWidth : 1.0f;
    }

    void Knob::resized()
    {
        if (metrics.has_value())
            layOutWithMetrics (*metrics);
        else
            layOutPlain();
    }

    void Knob::layOutPlain()
    {
        const auto width = getWidth();
        const auto height = getHeight();
        // A height of 84 gives t = 12 (the floor); 140 gives t = 20 and a font of 17.2.
        const auto t = juce::jmax (12, height / 7);
        label.setFont (vt::makeFont (vt::getUiTypeface(), 0.86f * (float) t, juce::Font::plain));

        const auto lh = juce::jmin (height, t);
        label.setBounds (0, height - lh, width, lh);

        // With height 140 and width 100: the label takes 20, the side is the least of 88, 120 and
        // 100, so 88, placed 4 px above the label.
        const auto side = juce::jmin ((int) (4.4f * (float) t), juce::jmin (height - lh, width));
        slider.setBounds ((width - side) / 2, (height - lh) - t / 5 - side, side, side);
    }

    void Knob::layOutWithMetrics (const vt::KnobMetrics& m)
    {
        const auto w = (float) getWidth();
        const auto k = getLayoutScale();
        const auto diameter = juce::roundToInt (k * m.diameter);
        // Centring uses the unrounded diameter, so the rounding of the side does not shift the
        // knob by a pixel.
        slider.setBounds (juce::roundToInt ((w - k * m.diameter) / 2.0f), juce::roundToInt (k * m.knobY), diameter,
                          diameter);
        label.setBounds (0, juce::roundToInt (k * m.labelY), juce::roundToInt (w), juce::roundToInt (k * m.labelHeight));
        fitCaptionFont();
    }

    void Knob::fitCaptionFont()
    {
        const auto k = getLayoutScale();
        // At k = 0.8, 12k is 9.6, so the floor of 10.3 is used.
        const auto designed = juce::jmax (captionDesignHeight * k, captionLeastDesignedHeight);
        captionFont = vt::makeFont (vt::getUiTypeface(), designed, juce::Font::plain);

        // Two captions side by side keep at least twice this margin between them.
        const auto room = (float) getWidth() - 2.0f * juce::jmax (2.0f * k, 1.5f);
        const auto width = vt::getStringWidth (captionFont, caption);

        // Also keeps the designed size when there is no room at all.
        if (!(room > 0.0f) || width <= room)
            return;

        // Designed 12 px, room 60 and caption width 80 give 9 px; the floor is 8, or the designed
        // size if that is smaller.
        const auto height = juce::jlimit (juce::jmin (captionFloorHeight, designed), designed, designed * room / width);
        captionFont = vt::makeFont (vt::getUiTypeface(), height, juce::Font::plain);

        if (const auto smaller = vt::getStringWidth (captionFont, caption); smaller > room)
            captionFont.setHorizontalScale (juce::jmax (captionNarrowest, room / smaller));
    }

    juce::Rectangle<float> Knob::getCaptionRow (const vt::KnobMetrics& m) const
    {
        const auto k = getLayoutScale();
        // At least 1.2 times the font's height, so a floor-sized font on a small scale is not
        // clipped, centred on the label row.
        const auto ch = juce::jmax (1.2f * captionFont.getHeight(), k * m.labelHeight);
        return { 0.0f, k * m.labelY + (k * m.labelHeight - ch) / 2.0f, (float) getWidth(), ch };
    }

    juce::Rectangle<float> Knob::getCaptionBounds() const
    {
        if (!metrics.has_value())
            return label.getBounds().toFloat();

        const auto row = getCaptionRow (*metrics);
        const auto width = vt::getStringWidth (captionFont, caption);
        return row.withSizeKeepingCentre (width, row.getHeight());
    }

    void Knob::paint (juce::Graphics& g)
    {
        // The plain form's children draw themselves.
        if (metrics.has_value())
            paintLayoutForm (g, *metrics);
    }

    void Knob::paintLayoutForm (juce::Graphics& g, const vt::KnobMetrics& m)
    {
        const auto w = (float) getWidth();
        const auto k = getLayoutScale();

        // The value row is left out when there is none or its bottom falls more than half a pixel
        // below the knob.
        if (m.valueHeight <= 0.0f || (m.valueY + m.valueHeight) * k - 0.5f > (float) getHeight())
        {
            // Too short for the value row: the one caption line shows what the hidden label holds.
            juce::Rectangle<float> row (0.0f, k * m.labelY, w, k * m.labelHeight);
            // The hidden label's text is the caption, the value or the vary text, as refreshLabel
            // last set it.
            vt::drawKnobCaption (g, row, k, slider, label.getText(), false);
            return;
        }

        const auto valueText = showsVaryText (slider.isMouseOverOrDragging()) ? slider.getVaryText()
                                                                              : slider.getTextFromValue (slider.getValue());

        // Text costs little to draw again: a glyph's outline is kept by JUCE, and only its own
        // pixels are touched, where a kept picture of the row would blend every pixel of it.
        g.setFont (captionFont);
        // A disabled knob's caption is drawn dim.
        g.setColour (slider.isEnabled() ? vt::theme::text : vt::theme::textDim);
        g.drawText (caption, getCaptionRow (m), juce::Justification::centred, false);

        juce::Rectangle<float> valueRow (0.0f, k * m.valueY, w, k * m.valueHeight);
        vt::drawKnobValue (g, valueRow, k, slider, valueText, false);
    }
} // namespace ambient
