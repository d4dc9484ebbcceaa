/*
 * Draws knob preview sheets and saves them as PNG files. makeCases lists thirteen knob states,
 * each as a parameter, a value and an optional setup of slider properties; makeSlider turns a case
 * into a juce::Slider, and paintKnobCell draws that slider's knob, caption and value box as the
 * editor's knob control does at a given scale. renderSheet lays every case out in three bands, one
 * per knob size class, at an editor scale and a pixel scale, while renderReadouts draws captions
 * and value boxes on their own in fixed layouts. writeKnobSheets renders five images and saves
 * them into one folder.
 */
#include "tools/ui_preview/KnobSheet.h"
#include "tools/ui_preview/SheetPainting.h"

#include "resources/NamedResource.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"
#include "ui/KnobState.h"
#include "ui/SectionPalette.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace aurelle_preview
{
    namespace
    {
        // A parameter as a knob shows it: range, default and value text.
        struct Parameter
        {
            juce::String caption;
            double minimum = 0.0;
            double maximum = 1.0;
            double defaultValue = 0.0;
            // Formats a value for the value box; it becomes the slider's textFromValueFunction.
            std::function<juce::String (double)> text;
            double skewCentre = 0.0; // 0: linear
        };

        // Rounded to a whole number, so 62.4 shows as "62 %".
        juce::String percent (double v) { return juce::String (juce::roundToInt (v)) + " %"; }
        // Two decimals, so the decay default 2.4 shows as "2.40 s".
        juce::String seconds (double v) { return juce::String (v, 2) + " s"; }

        juce::String lowCut (double v)
        {
            // Anything up to 20.5 reads as Off, so the 20 Hz minimum is never shown as a
            // frequency; 120.4 shows as "120 Hz".
            return v <= 20.5 ? juce::String ("Off") : juce::String (juce::roundToInt (v)) + " Hz";
        }

        juce::String decibels (double v)
        {
            // One decimal of the magnitude; the escaped UTF-8 sign is prefixed only below -0.05,
            // so -0.04 shows as "0.0 dB" with no sign, while -6 shows as that sign followed by
            // "6.0 dB".
            const auto magnitude = juce::String (std::abs (v), 1);
            return (v < -0.05 ? vt::fromUtf8 ("\xe2\x88\x92") + magnitude : magnitude) + " dB";
        }

        const Parameter sizeParameter{ "Size", 0.0, 100.0, 50.0, percent };
        // Decay and Low cut carry a skew centre, so 2.0 s and 120 Hz sit at the middle of the
        // knob's travel.
        const Parameter decayParameter{ "Decay", 0.2, 20.0, 2.4, seconds, 2.0 };
        const Parameter lowCutParameter{ "Low cut", 20.0, 500.0, 20.0, lowCut, 120.0 };
        // Width spans -100 to 100 around a default of 0, which the "bipolar centre" case uses.
        const Parameter widthParameter{ "Width", -100.0, 100.0, 0.0, percent };
        const Parameter outputParameter{ "Output", -24.0, 12.0, 0.0, decibels };

        // One knob of the sheet: a parameter at a value, with the properties that give it its look.
        struct Case
        {
            juce::String label;
            // Points at one of the parameter constants above, which outlive every case.
            const Parameter* parameter;
            double value;
            // Optional; sets properties or state on the finished slider to give the case its look.
            std::function<void (juce::Slider&)> setUp = {};
            // Shows varyText in the value box instead of the value's own text.
            bool showVaryText = false;
        };

        void set (juce::Slider& slider, const juce::Identifier& key, const juce::var& value)
        {
            // The cases set their look through the slider's properties, and the slider is what the
            // painters are given.
            slider.getProperties().set (key, value);
        }

        std::vector<Case> makeCases()
        {
            const auto& keys = vt::getPropertyKeys();
            return {
                { "minimum", &lowCutParameter, 20.0 },
                { "default", &decayParameter, 2.4 },
                { "maximum", &sizeParameter, 100.0 },
                { "bipolar centre", &widthParameter, 0.0 },
                { "hovered", &sizeParameter, 62.0, [&] (juce::Slider& s)
                  { set (s, keys.knobPreviewState, vt::previewHovered); } },
                { "dragged", &decayParameter, 5.6, [&] (juce::Slider& s)
                  { set (s, keys.knobPreviewState, vt::previewDragged); } },
                { "disabled", &sizeParameter, 62.0, [] (juce::Slider& s)
                  { s.setEnabled (false); } },
                { "bypassed", &outputParameter, -6.0, [&] (juce::Slider& s)
                  { set (s, keys.bypassed, true); } },
                { "Vary", &sizeParameter, 40.0, [&] (juce::Slider& s)
                  {
                      // A range of 0.18 is shown by varyText as 18 %.
                      set (s, keys.varyRange, 0.18);
                      set (s, keys.varyLive, 0.55);
                  },
                  true },
                { "mod small", &sizeParameter, 30.0, [&] (juce::Slider& s)
                  {
                      set (s, keys.modDepth, 0.01);
                      // A very small depth with readable modulation turned on, set against the
                      // large depth below with its own colour.
                      set (s, keys.modValue, 1.0);
                      set (s, keys.readableModulation, true);
                  } },
                { "mod large", &sizeParameter, 30.0, [&] (juce::Slider& s)
                  {
                      set (s, keys.modDepth, 0.35);
                      set (s, keys.modValue, 0.6);
                      // Colours are stored as their ARGB value in an int64, since juce::var has no
                      // colour type.
                      set (s, keys.modColour, (juce::int64) vt::theme::steelBlue.getARGB());
                  } },
                { "focused", &widthParameter, 35.0, [&] (juce::Slider& s)
                  { set (s, keys.knobPreviewState, vt::previewFocused); } },
                { "arc colour", &decayParameter, 8.0, [&] (juce::Slider& s)
                  {
                      set (s, keys.arcColour, (juce::int64) vt::getSectionColour (0).getARGB());
                  } },
            };
        }

        // Builds a rotary slider with no text box, continuous over the parameter's range, whose
        // Alt double-click returns to the default; the value is set without notifications and the
        // case's setUp runs last, so it can override anything set here.
        std::unique_ptr<juce::Slider> makeSlider (const Case& c)
        {
            const auto& p = *c.parameter;
            auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            slider->setName (p.caption);
            slider->setRange (p.minimum, p.maximum, 0.0);

            // A skew centre of 0 keeps the range linear.
            if (p.skewCentre > 0.0)
                slider->setSkewFactorFromMidPoint (p.skewCentre);

            slider->textFromValueFunction = p.text;
            slider->setDoubleClickReturnValue (true, p.defaultValue, juce::ModifierKeys::altModifier);
            slider->setValue (c.value, juce::dontSendNotification);

            if (c.setUp)
                c.setUp (*slider);

            return slider;
        }

        juce::String varyText (const juce::Slider& slider)
        {
            // Reads varyRange, a fraction, and shows it as a whole percentage: 0.18 gives 18.
            const auto depth = (double) slider.getProperties()[vt::getPropertyKeys().varyRange];
            return vt::fromUtf8 ("Vary \xc2\xb1") + juce::String (vt::roundHalfToEven (depth * 100.0)) + " %";
        }

        juce::Rectangle<float> nearest (float x, float y, float w, float h)
        {
            // Each value is rounded to a whole number so the knob square lands on whole units.
            return { (float) vt::roundHalfToEven (x), (float) vt::roundHalfToEven (y), (float) vt::roundHalfToEven (w),
                     (float) vt::roundHalfToEven (h) };
        }

        // A knob cell as the editor's knob control draws it at scale k: the knob square, the
        // caption and the value box.
        void paintKnobCell (juce::Graphics& g, juce::Point<float> origin, int sizeClass, float k, juce::Slider& slider,
                            bool showVaryText)
        {
            // Metrics are per size class in units at scale 1; every length below is multiplied by
            // k.
            const auto m = vt::getKnobMetrics (sizeClass);
            const auto w = k * m.cellWidth;
            const juce::Graphics::ScopedSaveState saved (g);
            g.addTransform (juce::AffineTransform::translation (origin));

            // The knob square is centred across the cell at x = (w - k x diameter) / 2.
            const auto knob = nearest ((w - k * m.diameter) / 2.0f, k * m.knobY, k * m.diameter, k * m.diameter);
            slider.setBounds (knob.toNearestInt());
            const auto rotary = slider.getRotaryParameters();
            // The value's proportion of the range with the skew applied, 0 at the minimum and 1 at
            // the maximum; Decay at its 2.0 skew centre gives 0.5.
            const auto position = (float) slider.valueToProportionOfLength (slider.getValue());
            vt::drawKnob (g, knob, vt::makeKnobState (slider, position, rotary.startAngleRadians, rotary.endAngleRadians),
                          sizeClass);

            // Caption font height is 12 x k, never below 10.3; at k = 1.5 it is 18.
            const auto fh = juce::jmax (12.0f * k, 10.3f);
            // The caption box is at least 1.2 times the font height and is centred vertically on
            // the label row.
            const auto ch = juce::jmax (1.2f * fh, k * m.labelHeight);
            g.setFont (vt::makeFont (vt::getUiTypeface(), fh, juce::Font::plain));
            // A disabled slider draws its caption dim.
            g.setColour (slider.isEnabled() ? vt::theme::text : vt::theme::textDim);
            g.drawText (slider.getName(), juce::Rectangle<float> (0.0f, k * m.labelY + (k * m.labelHeight - ch) / 2.0f, w, ch),
                        juce::Justification::centred, false);

            auto valueRow = juce::Rectangle<float> (0.0f, k * m.valueY, w, k * m.valueHeight);
            // The value box shows either the Vary text or the parameter's own formatting of the
            // current value.
            const auto text = showVaryText ? varyText (slider) : slider.getTextFromValue (slider.getValue());
            vt::drawKnobValue (g, valueRow, k, slider, text, false);
        }

        void paintNote (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification j)
        {
            g.setColour (vt::theme::textDim);
            g.setFont (vt::getMonoFont (9.5f, false));
            g.drawText (text, area, j, true);
        }

        constexpr int casesPerRow = 7;
        constexpr float margin = 16.0f;
        constexpr float noteHeight = 14.0f;

        // A 22-unit heading, then each row of cells with a note line under it, then 8 units below.
        float bandHeight (int sizeClass, float k, int rows)
        {
            return 22.0f + (float) rows * (k * vt::getKnobMetrics (sizeClass).cellHeight + noteHeight) + 8.0f;
        }

        juce::Image renderSheet (float k, float pixelScale)
        {
            const auto cases = makeCases();
            // Rows rounded up: (13 + 7 - 1) / 7 = 2.
            const auto rows = ((int) cases.size() + casesPerRow - 1) / casesPerRow;
            // Columns are sized to the large knob so all three size classes share one grid width.
            const auto width = 2.0f * margin + 16.0f + casesPerRow * k * vt::getKnobMetrics (vt::largeKnob).cellWidth;
            auto height = 2.0f * margin;
            for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
                height += bandHeight (sizeClass, k, rows) + 12.0f;

            // The bitmap is pixelScale times the logical size and the transform scales all drawing
            // to match, so the hidpi sheet at pixel scale 2 keeps the same layout with twice the
            // pixels.
            juce::Image image (juce::Image::ARGB, juce::roundToInt (width * pixelScale), juce::roundToInt (height * pixelScale),
                               true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (pixelScale));
            paintBackdrop (g, { 0.0f, 0.0f, width, height });

            std::vector<std::unique_ptr<juce::Slider>> sliders;
            auto y = margin;
            const char* classNames[]{ "large", "medium", "small" };

            for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
            {
                const auto m = vt::getKnobMetrics (sizeClass);
                const auto panel = juce::Rectangle<float> (margin, y, width - 2.0f * margin, bandHeight (sizeClass, k, rows));
                vt::drawPanel (g, panel, k, true);
                paintNote (g, juce::String (classNames[sizeClass]) + " knob, size class " + juce::String (sizeClass) + ", editor scale " + juce::String (k, 1),
                           panel.reduced (10.0f, 4.0f).withHeight (16.0f), juce::Justification::centredLeft);

                for (size_t i = 0; i < cases.size(); ++i)
                {
                    const auto column = (int) i % casesPerRow;
                    const auto row = (int) i / casesPerRow;
                    // Columns step by the large cell width, and smaller size classes are centred
                    // in them by half the width difference; rows step by the scaled cell height
                    // plus a note line.
                    const juce::Point<float> cell (panel.getX() + 8.0f + (float) column * k * vt::getKnobMetrics (vt::largeKnob).cellWidth + (k * (vt::getKnobMetrics (vt::largeKnob).cellWidth - m.cellWidth)) / 2.0f,
                                                   panel.getY() + 22.0f + (float) row * (k * m.cellHeight + noteHeight));
                    sliders.push_back (makeSlider (cases[i]));
                    paintKnobCell (g, cell, sizeClass, k, *sliders.back(), cases[i].showVaryText);
                    // The case label is written in the note line under its cell.
                    paintNote (g, cases[i].label, { cell.x, cell.y + k * m.cellHeight, k * m.cellWidth, noteHeight },
                               juce::Justification::centred);
                }

                // The next size class starts 12 below this band, matching the 12 added per band to
                // the height.
                y = panel.getBottom() + 12.0f;
            }

            return image;
        }

        juce::Image renderReadouts()
        {
            // Drawn at scale 1 on a fixed 872 by 300 image.
            const auto width = 872.0f;
            const auto height = 300.0f;
            juce::Image image (juce::Image::ARGB, (int) width, (int) height, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            paintBackdrop (g, { 0.0f, 0.0f, width, height });
            const auto panel = juce::Rectangle<float> (margin, margin, width - 2.0f * margin, height - 2.0f * margin);
            vt::drawPanel (g, panel, 1.0f, true);

            const auto& keys = vt::getPropertyKeys();
            std::vector<std::unique_ptr<juce::Slider>> sliders;
            // Returns a reference to the slider itself, which stays put when the vector grows
            // because only the owning pointers move; the preview property is set only when the
            // case asks for one.
            auto makeOne = [&] (const Parameter& p, double value, int preview, bool enabled) -> juce::Slider&
            {
                // An unnamed Case with only the parameter and value, so makeSlider runs no setUp.
                sliders.push_back (makeSlider ({ {}, &p, value }));
                auto& s = *sliders.back();
                s.setEnabled (enabled);
                if (preview != vt::noPreview)
                    set (s, keys.knobPreviewState, preview);
                return s;
            };

            // The caption line: a knob too short for its value row shows one line.
            struct CaptionCase
            {
                const char* note;
                const Parameter* p;
                double value;
                int preview;
                bool enabled;
                const char* text;
                bool whole;
            };
            // An empty text draws the slider's formatted value instead; whole is passed on to
            // drawKnobCaption unchanged.
            const CaptionCase captions[]{
                { "at rest", &decayParameter, 2.4, vt::noPreview, true, "Decay", false },
                { "hovered", &decayParameter, 2.4, vt::previewHovered, true, "", false },
                { "dragged", &sizeParameter, 62.0, vt::previewDragged, true, "", false },
                { "at minimum", &lowCutParameter, 20.0, vt::previewHovered, true, "", false },
                { "whole numbers", &sizeParameter, 12.6, vt::previewHovered, true, "", true },
                { "disabled", &sizeParameter, 62.0, vt::noPreview, false, "Size", false },
            };

            auto x = panel.getX() + 12.0f;
            paintNote (g, "caption line (medium knob, one line under the knob)", { x, panel.getY() + 4.0f, 500.0f, 16.0f },
                       juce::Justification::centredLeft);
            for (const auto& c : captions)
            {
                auto& slider = makeOne (*c.p, c.value, c.preview, c.enabled);
                const auto m = vt::getKnobMetrics (vt::mediumKnob);
                const auto top = panel.getY() + 24.0f;
                // Medium knobs at scale 1, centred across a medium cell.
                const auto knob = juce::Rectangle<float> (x + (m.cellWidth - m.diameter) / 2.0f, top + m.knobY, m.diameter, m.diameter);
                const auto rotary = slider.getRotaryParameters();
                vt::drawKnob (g, knob,
                              vt::makeKnobState (slider, (float) slider.valueToProportionOfLength (slider.getValue()),
                                                 rotary.startAngleRadians, rotary.endAngleRadians),
                              vt::mediumKnob);
                // The caption row is the cell width plus 40 and starts 20 to the left, so it stays
                // centred on the knob.
                auto row = juce::Rectangle<float> (x, top + m.labelY, m.cellWidth + 40.0f, m.labelHeight).withX (x - 20.0f);
                vt::drawKnobCaption (g, row, 1.0f, slider, juce::String (c.text).isEmpty() ? slider.getTextFromValue (slider.getValue()) : juce::String (c.text), c.whole);
                paintNote (g, c.note, { x - 20.0f, top + m.labelY + 18.0f, m.cellWidth + 40.0f, noteHeight }, juce::Justification::centred);
                // Caption cases step 132 across.
                x += 132.0f;
            }

            // Value boxes: units, "Off", the Vary text and texts longer than their row.
            struct BoxCase
            {
                const char* note;
                const Parameter* p;
                double value;
                int preview;
                bool enabled;
                juce::String text;
                float rowWidth;
            };
            // Each box's text is drawn as written, not taken from the slider, so a box can show a
            // text its value would not produce, such as "12000 Hz" at 480.
            const BoxCase boxes[]{
                { "unit", &decayParameter, 2.4, vt::noPreview, true, "2.40 s", 112.0f },
                { "hovered", &sizeParameter, 62.0, vt::previewHovered, true, "62 %", 112.0f },
                { "dragged", &sizeParameter, 62.0, vt::previewDragged, true, "62 %", 112.0f },
                { "Off", &lowCutParameter, 20.0, vt::noPreview, true, "Off", 112.0f },
                { "Vary", &sizeParameter, 40.0, vt::noPreview, true, vt::fromUtf8 ("Vary \xc2\xb1") + "18 %", 112.0f },
                { "disabled", &sizeParameter, 62.0, vt::noPreview, false, "62 %", 112.0f },
                { "small knob row", &lowCutParameter, 480.0, vt::noPreview, true, "12000 Hz", 64.0f },
            };

            x = panel.getX() + 12.0f;
            const auto top = panel.getY() + 150.0f;
            paintNote (g, "value boxes (scale 1)", { x, top - 22.0f, 500.0f, 16.0f }, juce::Justification::centredLeft);
            for (const auto& b : boxes)
            {
                auto& slider = makeOne (*b.p, b.value, b.preview, b.enabled);
                // Every case has a 112-wide slot and a narrower row is centred in it: the 64-wide
                // one is inset (112 - 64) / 2 = 24.
                auto row = juce::Rectangle<float> (x + (112.0f - b.rowWidth) / 2.0f, top, b.rowWidth, 17.0f);
                vt::drawKnobValue (g, row, 1.0f, slider, b.text, false);
                paintNote (g, b.note, { x, top + 22.0f, 112.0f, noteHeight }, juce::Justification::centred);

                // Slots step 118, leaving 6 between boxes.
                x += 118.0f;
            }

            // At editor scale 2 a medium knob's value row is 168 wide and 34 tall.
            x = panel.getX() + 12.0f;
            const auto top2 = top + 56.0f;
            // Boxes 0, 2, 3 and 4 again, the unit, dragged, Off and Vary cases, drawn at scale 2
            // and stepping 180.
            for (const auto index : { 0, 2, 3, 4 })
            {
                const auto& b = boxes[index];
                auto& slider = makeOne (*b.p, b.value, b.preview, b.enabled);
                auto row = juce::Rectangle<float> (x, top2, 168.0f, 34.0f);
                vt::drawKnobValue (g, row, 2.0f, slider, b.text, false);
                x += 180.0f;
            }
            paintNote (g, "value rows of a medium knob at editor scale 2", { panel.getX() + 12.0f, top2 + 40.0f, 500.0f, 16.0f },
                       juce::Justification::centredLeft);
            return image;
        }
    } // namespace

    // Saves five images into folder: editor scales 1, 1.5 and 2 at one pixel per unit, scale 1 at
    // two pixels per unit, and the readouts. Each save is tried even after one fails, and the
    // result is false if any of them failed.
    bool writeKnobSheets (const juce::File& folder)
    {
        bool ok = true;
        ok &= save (renderSheet (1.0f, 1.0f), folder.getChildFile ("knobs-scale-1.png"));
        ok &= save (renderSheet (1.5f, 1.0f), folder.getChildFile ("knobs-scale-1.5.png"));
        ok &= save (renderSheet (2.0f, 1.0f), folder.getChildFile ("knobs-scale-2.png"));
        ok &= save (renderSheet (1.0f, 2.0f), folder.getChildFile ("knobs-hidpi.png"));
        ok &= save (renderReadouts(), folder.getChildFile ("knob-readouts.png"));
        return ok;
    }
} // namespace aurelle_preview
