#pragma once

#include "editors/LayoutEditor.h"

#include <atomic>

namespace canyon_bloom
{
    class CanyonBloomProcessor;
    class Echogram;

    /** The reverb's own editor: the product's layout solved into five sections by the framework's
        layout-driven editor, the echogram under the "Space" title, a rounded group box around the
        manual-decay switch and the decay knob, and the decay knob enabled only while manual decay is
        on. */
    class CanyonBloomEditor : public effect_layout::Editor
    {
    public:
        explicit CanyonBloomEditor (CanyonBloomProcessor& processor);
        ~CanyonBloomEditor() override;

        /** Creates the echogram for the processor and registers it as the view of that cell. */
        Echogram& addEchogram (const juce::String& viewId, CanyonBloomProcessor& processor);

        void paintBody (juce::Graphics& g, juce::Rectangle<int> body) override;

        /** The decay knob follows the manual-decay switch, within one refresh of any change. */
        void updateControlStates() override;

        /** The group box around the "decayman" and "decay" cells at a scale: 5 units wider on each
            side than the two cells together and 2 units lower at the top. */
        static juce::Rectangle<float> getDecayBoxBounds (const vt::layout::Result& layout, float scale);

        /** Captions shorter than the parameters' names. */
        static Captions getCaptionOverrides();

        static constexpr const char* echogramViewId = "tail";

    private:
        void paintKeptBody (juce::Graphics& g) override;
        void paintDecayBox (juce::Graphics& g, float scale, bool manual) const;
        bool isManualDecayOn() const noexcept;

        const std::atomic<float>* manualDecay;
        // The switch's state that the kept background picture shows the decay box in.
        bool keptBoxManual = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanyonBloomEditor)
    };
} // namespace canyon_bloom
