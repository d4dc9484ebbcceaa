/*
 * Paints sliders. drawLinearSlider sends two- and three-value sliders to the V4 base, bar styles
 * to drawLinearBar, and everything else to drawLinearTrack. drawLinearTrack fills from zero on
 * bipolar sliders and from the start elsewhere. drawRotarySlider asks getKnobPlacement for a box
 * and size class, then hands them to drawKnob with a state built by makeKnobState. It draws
 * nothing if no placement fits. createSliderTextBox restyles the base class's value box to match
 * drawLabel's monospaced read-out.
 */
#include "ui/LookAndFeel.h"

#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/KnobPainter.h"
#include "ui/KnobState.h"
#include "ui/Theme.h"

namespace vt
{
    namespace
    {
        juce::Colour getTrackFill (const juce::Slider& slider, juce::Colour fallback)
        {
            // A caller-set track colour wins over the fallback. Either is halved in alpha when the
            // slider is disabled.
            const auto colour = slider.isColourSpecified (juce::Slider::trackColourId)
                                    ? slider.findColour (juce::Slider::trackColourId)
                                    : fallback;
            return slider.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f);
        }

        bool isBipolar (juce::Slider& slider)
        {
            // An explicit bipolar property wins even when false. Otherwise a range that spans zero
            // counts as bipolar: −12..12 does, 0..1 does not.
            if (const auto* bipolar = slider.getProperties().getVarPointer (getPropertyKeys().bipolar))
                return static_cast<bool> (*bipolar);

            return slider.getMinimum() < 0.0 && 0.0 < slider.getMaximum();
        }
    } // namespace

    void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                        juce::Slider& slider)
    {
        const juce::Rectangle<float> area ((float) x, (float) y, (float) width, (float) height);

        if (slider.isTwoValue() || slider.isThreeValue())
            juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        else if (slider.isBar())
            drawLinearBar (g, area, sliderPos, style, slider);
        else
            drawLinearTrack (g, area, sliderPos, style, slider);
    }

    void LookAndFeel::drawLinearBar (juce::Graphics& g, juce::Rectangle<float> area, float sliderPos,
                                     juce::Slider::SliderStyle style, juce::Slider& slider)
    {
        const auto dark = isOnDark (&slider);
        g.setColour (dark ? theme::raised : theme::well);
        g.fillRoundedRectangle (area, 4.0f);

        // A vertical bar fills from sliderPos down to the bottom; a horizontal one fills from the
        // left edge to sliderPos. Sizes are clamped at zero, so a position before the start fills
        // nothing.
        const auto filled = style == juce::Slider::LinearBarVertical
                                ? juce::Rectangle<float> (area.getX(), sliderPos, area.getWidth(), juce::jmax (area.getBottom() - sliderPos, 0.0f))
                                : juce::Rectangle<float> (juce::jmin (area.getX(), sliderPos), area.getY(),
                                                          juce::jmax (sliderPos - area.getX(), 0.0f), area.getHeight());

        // The fill is the whole rounded bar seen through the filled part, so its end is square
        // and its far corners stay round.
        {
            const juce::Graphics::ScopedSaveState state (g);
            // The clip is rounded to whole pixels, so the fill's end lands on a pixel edge.
            g.reduceClipRegion (filled.toNearestInt());
            g.setColour (getTrackFill (slider, theme::accent.withAlpha ((juce::uint8) 140)));
            g.fillRoundedRectangle (area, 4.0f);
        }

        g.setColour (dark ? theme::black.withAlpha ((juce::uint8) 76) : theme::outline);
        g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f),
                                juce::jmax (area.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);
    }

    void LookAndFeel::drawLinearTrack (juce::Graphics& g, juce::Rectangle<float> area, float sliderPos,
                                       juce::Slider::SliderStyle, juce::Slider& slider)
    {
        const auto across = slider.isHorizontal();
        const auto x = area.getX();
        const auto y = area.getY();
        const auto W = area.getWidth();
        const auto H = area.getHeight();

        // The track is 4 px thick and centred across the slider area.
        const auto track = across ? juce::Rectangle<float> (x, y + H / 2.0f - 2.0f, W, 4.0f)
                                  : juce::Rectangle<float> (x + W / 2.0f - 2.0f, y, 4.0f, H);
        g.setColour (theme::pillTop);
        g.fillRoundedRectangle (track, 2.0f);
        g.setColour (theme::black.withAlpha ((juce::uint8) 64));
        g.drawRoundedRectangle (track, 2.0f, 0.75f);

        // A bipolar value is filled from zero, so the track shows its sign.
        auto origin = across ? x : y + H;

        if (isBipolar (slider))
        {
            // This gives zero's place as a proportion of the length. A vertical slider measures it
            // up from the bottom. On a linear −1..1 range it is 0.5, the middle.
            const auto zero = (float) slider.valueToProportionOfLength (0.0);
            origin = across ? x + W * zero : y + H - H * zero;
        }

        // Taking the smaller end and the absolute length lets the fill run either way from the
        // origin. A value below zero fills from the thumb up to zero.
        const auto start = juce::jmin (sliderPos, origin);
        const auto length = std::abs (sliderPos - origin);
        const auto fill = across ? juce::Rectangle<float> (start, track.getY(), length, 4.0f)
                                 : juce::Rectangle<float> (track.getX(), start, 4.0f, length);
        g.setColour (getTrackFill (slider, theme::accent));
        g.fillRoundedRectangle (fill, 2.0f);

        // The thumb is 9 px long along the track and up to 16 px across, centred on sliderPos.
        const auto thumb = across ? juce::Rectangle<float> (sliderPos - 4.5f, y + H / 2.0f - juce::jmin (H, 16.0f) / 2.0f, 9.0f, juce::jmin (H, 16.0f))
                                  : juce::Rectangle<float> (x + W / 2.0f - juce::jmin (W, 16.0f) / 2.0f, sliderPos - 4.5f, juce::jmin (W, 16.0f), 9.0f);

        g.setColour (theme::black.withAlpha ((juce::uint8) 180));
        g.fillRoundedRectangle (thumb.translated (0.0f, 1.0f), 3.0f);
        g.setGradientFill (juce::ColourGradient::vertical (theme::raisedShade, thumb.getY(), theme::wellShadow, thumb.getBottom()));
        g.fillRoundedRectangle (thumb, 3.0f);
        g.setColour (slider.isMouseOverOrDragging() ? theme::outlineHover : theme::sliderOutline);
        g.drawRoundedRectangle (thumb.reduced (0.5f), 3.0f, 1.0f);

        // Passing true also counts focus in the slider's child text box.
        if (slider.hasKeyboardFocus (true))
        {
            g.setColour (theme::accent);
            g.drawRoundedRectangle (thumb.expanded (1.5f), 3.5f, 1.0f);
        }
    }

    std::optional<LookAndFeel::KnobPlacement> LookAndFeel::getKnobPlacement (const juce::Slider& slider, juce::Rectangle<int> area)
    {
        // A missing knobRole property reads as −1, which means a plain rotary slider.
        const auto role = static_cast<int> (slider.getProperties().getWithDefault (getPropertyKeys().knobRole, -1));

        // Editors give a knob its size class and a cell made for it; anything else is a plain
        // rotary slider that gets the large knob in the biggest square that fits.
        if (role >= 0 && role <= 2)
            return KnobPlacement{ area.toFloat(), role };

        const auto side = juce::jmin (area.getWidth(), area.getHeight());

        // When the area is under 8 px on its shorter side, no knob is drawn.
        if (side < 8)
            return std::nullopt;

        // Example: a 100 × 60 area at the origin gives side 60 and the square (20, 0, 60, 60).
        const auto square = juce::Rectangle<float> ((float) area.getX() + (float) (area.getWidth() - side) / 2.0f,
                                                    (float) area.getY() + (float) (area.getHeight() - side) / 2.0f,
                                                    (float) side, (float) side);
        return KnobPlacement{ square, 0 };
    }

    void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
    {
        if (const auto placement = getKnobPlacement (slider, { x, y, width, height }))
            drawKnob (g, placement->bounds, makeKnobState (slider, sliderPos, rotaryStartAngle, rotaryEndAngle), placement->sizeClass);
    }

    juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
    {
        // The base class's text box is restyled: monospaced 12.5 px text, no outline or
        // background, and an accent outline only while editing.
        auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
        label->setFont (makeFont (getMonoTypeface(), 12.5f, juce::Font::plain));
        label->setColour (juce::Label::outlineColourId, theme::transparent);
        label->setColour (juce::Label::backgroundColourId, theme::transparent);
        label->setColour (juce::Label::outlineWhenEditingColourId, theme::accent);
        return label;
    }
} // namespace vt
