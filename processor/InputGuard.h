#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ambient
{
    // An input sample that is not a finite number (an upstream plug-in's glitch, a broken file)
    // becomes 0 before anything reads it, so it is heard as silence and never reaches the reverb's
    // state, where it would ring on for good. The test is on the bits (every exponent bit set), so
    // no floating-point option of the build can take it for always false. Audio thread:
    // allocates nothing and takes no lock.
    void silenceNonFiniteSamples (float* samples, int numSamples) noexcept;

    // The same over the first numChannels channels of a buffer.
    void silenceNonFiniteSamples (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
}
