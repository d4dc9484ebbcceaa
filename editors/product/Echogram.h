#pragma once

#include "editors/product/EchogramRules.h"
#include "ui/AnimatedComponent.h"

#include <array>
#include <atomic>

namespace canyon_bloom
{
    class CanyonBloomProcessor;

    /** The animated picture of the reverb under the "Space" title: the decay on a log time axis from
        1 ms to RT60, the early taps at their real times and levels and the decay time, with the wet
        level as a line across the plot and the taps lighting up with the input. The static part is
        drawn once into an image at the display's physical resolution; a frame only composites it and
        draws the meters on top. Message thread only; it reads the processor's parameter values and
        meters without locks. */
    class Echogram : public vt::AnimatedComponent
    {
    public:
        explicit Echogram (CanyonBloomProcessor& processorToShow);
        ~Echogram() override;

        void paint (juce::Graphics& g) override;

        /** Takes the meters when the audio has moved on since the last frame, lets the wet line and the
            glow fall, and repaints; with no block processed nothing changes. */
        void update (double deltaSeconds) override;

        /** The settings the picture shows, read from the processor now. */
        EchogramSettings readSettings() const;

        static std::array<EchogramTap, numEchogramTaps> getEarlyTaps (const EchogramSettings& settings) noexcept
        {
            return computeEarlyTaps (settings);
        }

        float getWetLevel() const noexcept { return wetLevel; }
        float getInputGlow() const noexcept { return inputGlow; }
        const EchogramSettings& getRenderedSettings() const noexcept { return renderedSettings; }

        /** How often the costly picture has been drawn: for tests and benchmarks. */
        int getBackgroundRenderCount() const noexcept { return backgroundRenders; }
        /** How often only the read-out's text was drawn again into the picture. */
        int getReadoutRenderCount() const noexcept { return readoutRenders; }
        /** The settings whose read-out text the picture shows. */
        const EchogramSettings& getReadoutSettings() const noexcept { return readoutSettings; }

    private:
        // The display panel, level grid and level labels: what depends on the size alone.
        void renderPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const EchogramFrame& frame) const;
        // Over the panel: decade marks, the decay curve, the static taps and the read-out.
        void renderSettingsLayer (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const;
        // The read-out's two lines of text, in the strip right of its separator.
        void renderReadoutText (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const;
        // Draws only the read-out's text again into the picture, over the panel's own pixels.
        void redrawReadout (const EchogramFrame& frame, const EchogramSettings& settings, const juce::AffineTransform& toPhysical);
        void paintWetLine (juce::Graphics& g, const EchogramFrame& frame) const;
        void paintLitTaps (juce::Graphics& g, const EchogramFrame& frame, const EchogramSettings& settings) const;

        CanyonBloomProcessor* processor;
        juce::Image background;
        juce::Image panel; // the part of background that depends on the size alone
        EchogramSettings renderedSettings;
        EchogramSettings readoutSettings; // those of the read-out's text, which may be newer
        int readoutRenders = 0;
        int lastBlockCount = 0;
        float wetLevel = 0.0f;
        float inputGlow = 0.0f;
        int backgroundRenders = 0;

        // The processor's value pointers for what the picture reads besides the effective decay.
        const std::atomic<float>* predelay;
        const std::atomic<float>* size;
        const std::atomic<float>* type;
        const std::atomic<float>* early;
        const std::atomic<float>* freeze;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Echogram)
    };
} // namespace canyon_bloom
