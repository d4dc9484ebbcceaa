#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vt
{
    /** The kit's look for every JUCE widget of the kit and of the editors: a dark colour scheme,
        the embedded UI faces, raised, sunken, toggled and segment buttons, switch-style toggles,
        linear and bar sliders, combo boxes and popup menus; rotary sliders are drawn as knobs.

        Which variant a widget gets follows its component properties: isOnDark for the dark header
        strip, "vtKnobRole" for knobs, "vtCompactChoice" for choice segments, "bipolar" for sliders
        and "lit" for buttons.

        Font lookups in JUCE 7.0.5 go through the default look and feel whatever look a component
        has, so getTypefaceForFont only takes effect while a look of this class is the default
        (ScopedDefaultLookAndFeel).
    */
    class LookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit LookAndFeel (juce::Colour accent);
        ~LookAndFeel() override;

        juce::Colour getAccentColour() const noexcept { return accentColour; }

        //==============================================================================
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

        //==============================================================================
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool highlighted, bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
        void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;

        //==============================================================================
        juce::Font getAlertWindowTitleFont() override;
        juce::Font getAlertWindowMessageFont() override;
        juce::Font getAlertWindowFont() override;

        //==============================================================================
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        juce::Font getPopupMenuFont() override;

        //==============================================================================
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

        //==============================================================================
        void drawLabel (juce::Graphics&, juce::Label&) override;
        juce::Font getLabelFont (juce::Label&) override;

        //==============================================================================
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;

        //==============================================================================
        /** Draws nothing: the help bar at the editor's foot draws the one resize grip, and the
            editor's corner resizer lies over it. */
        void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

        /** Where a rotary slider's knob is drawn and in which size class: the full area for the
            "vtKnobRole" classes 0 to 2, otherwise the centred square in class 0 (nothing when
            that square is smaller than 8 pixels). */
        struct KnobPlacement
        {
            juce::Rectangle<float> bounds;
            int sizeClass = 0;
        };

        static std::optional<KnobPlacement> getKnobPlacement (const juce::Slider&, juce::Rectangle<int> area);

    private:
        void drawLinearBar (juce::Graphics&, juce::Rectangle<float> area, float sliderPos,
                            juce::Slider::SliderStyle, juce::Slider&);
        void drawLinearTrack (juce::Graphics&, juce::Rectangle<float> area, float sliderPos,
                              juce::Slider::SliderStyle, juce::Slider&);

        // The product's accent and a quiet text colour are kept but read by no drawing
        // operation; the other five are the base of the V4 colour scheme.
        const juce::Colour accentColour;
        const juce::Colour windowColour{ 0xff0c0d10u };
        const juce::Colour widgetColour{ 0xff17181cu };
        const juce::Colour menuColour{ 0xff24252bu };
        const juce::Colour outlineColour{ 0xff2e2f35u };
        const juce::Colour textColour{ 0xffefe5d8u };
        const juce::Colour quietTextColour{ 0xff9b8f81u };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };
} // namespace vt
