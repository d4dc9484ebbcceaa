#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vt
{
    /** What the help bar shows for one control: its display-cased name, its help text and its value
        text. All three empty means nothing is named, and the bar shows its idle text. */
    struct HelpDescription
    {
        juce::String name;
        juce::String text;
        juce::String value;

        bool operator== (const HelpDescription& other) const;
        bool operator!= (const HelpDescription& other) const { return !operator== (other); }
    };

    /** Names and explains the component that the pointer reports (for a held button that is the
        control being dragged, so a dragged knob keeps describing itself and its changing value),
        looking at it and its ancestors up to, not including, the editor. Its help properties come
        first, then a tooltip; a slider met on the way gives the value; buttons and combo boxes give a
        name when nothing else did; the keyword table gives a help text to a named control without one.
        Nothing is named when the component is null or not inside the editor. */
    HelpDescription describeForHelp (juce::Component* underPointer, const juce::Component* editor);

    /** The strip at the foot of the editor: a small "i" badge, the name of the control under the
        mouse in copper, its value in bright text and a one-line help text, or the idle text when the
        pointer is over nothing it can name. It polls the pointer every 50 ms instead of listening to
        mouse events, so controls only need to carry their help properties, and repaints only when
        what it shows changes. It ignores the mouse itself, so the pointer is always seen on the
        controls beneath it. */
    class HelpBar : public juce::Component, private juce::Timer
    {
    public:
        HelpBar();
        ~HelpBar() override;

        void paint (juce::Graphics& g) override;

        /** Takes a new description and repaints the whole bar when it differs from the one shown;
            returns whether it did. The timer calls it with what lies under the pointer. */
        bool show (const HelpDescription& description);

        // The owner writes these directly (the tagline, and the editor's scale on every resize)
        // and repaints the bar afterwards.
        juce::String idleText; // shown when nothing is named
        float scale = 1.0f;

    private:
        void timerCallback() override;

        juce::String helpName; // display-cased; empty when nothing is named
        juce::String helpText;
        juce::String valueText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBar)
    };
} // namespace vt
