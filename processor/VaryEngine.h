#pragma once

#include "processor/TempoDivision.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace ambient
{
    inline constexpr int maxVaryParameters = 256;

    // Current offset of each Vary index, −1..1. The audio thread owns the values; they are atomic
    // (relaxed) only because a parameter change on another thread reads them to rebuild one slot.
    using VaryOffsets = std::array<std::atomic<float>, maxVaryParameters>;

    // Per-parameter random modulation: a depth (0..0.5 of the normalised range) for every
    // continuous parameter, the tempo-division row that paces the draws, and the live offsets the
    // knobs display. Depths and rate are written on the message thread (or the host's thread
    // during a restore) and read lock-free by the audio thread.
    class VaryEngine
    {
    public:
        VaryEngine();

        // Builds the list from the processor's parameters, one entry per parameter in order; a
        // switch, a choice or a non-ranged parameter gets a null entry. Called once, at construction.
        void rebuild (juce::AudioProcessor& processor);

        int indexOf (const juce::String& parameterID) const;
        int size() const noexcept { return static_cast<int> (params.size()); }
        juce::RangedAudioParameter* getParameter (int index) const noexcept;

        // Inline: the audio thread reads every depth on every block while Vary runs.
        float getDepth (int index) const noexcept
        {
            return index >= 0 && index < maxVaryParameters ? depth[static_cast<size_t> (index)].load() : 0.0f;
        }
        void setDepth (int index, float value) noexcept;
        float getLiveOffset (int index) const noexcept;
        void publishLiveOffset (int index, float offset) noexcept;

        int getRateIndex() const noexcept { return rateIndex.load(); }
        void setRateIndex (int index) noexcept { rateIndex.exchange (index); }

        int getActiveCount() const noexcept { return activeCount.load(); }
        void updateActiveCount() noexcept;

        // The value with the Vary offset of the index applied, moved within the normalised range.
        float variedValue (int index, float value, const VaryOffsets& offsets) const noexcept;
        // The same with the index's depth and offset as read by the caller, which can then tell
        // whether a later block brings the same inputs again.
        float variedValue (int index, float value, float depth, float offset) const noexcept;

        void writeState (juce::ValueTree& stateTree) const;
        void readState (const juce::ValueTree& varyElement);

    private:
        std::atomic<int> rateIndex{ defaultTempoDivision };
        std::vector<juce::RangedAudioParameter*> params;
        juce::BigInteger integerParams;
        std::array<std::atomic<float>, maxVaryParameters> depth;
        std::array<std::atomic<float>, maxVaryParameters> live;
        std::atomic<int> activeCount{ 0 };
    };
}
