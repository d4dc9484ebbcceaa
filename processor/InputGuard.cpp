/*
 * Sets to zero, in place, any sample whose IEEE 754 single-precision exponent field is all ones,
 * which means an infinity or a NaN. The buffer form applies the pointer form channel by channel.
 */
#include "processor/InputGuard.h"

#include <cstdint>
#include <cstring>

namespace ambient
{
    namespace
    {
        constexpr std::uint32_t exponentBits = 0x7f800000u;

        std::uint32_t bitsOf (float sample) noexcept
        {
            std::uint32_t bits;
            // memcpy reads the float's bits without breaking the aliasing rules.
            std::memcpy (&bits, &sample, sizeof bits);
            return bits;
        }

        bool isNonFinite (float sample) noexcept { return (bitsOf (sample) & exponentBits) == exponentBits; }
    }

    void silenceNonFiniteSamples (float* samples, int numSamples) noexcept
    {
        // A read-only pass first: the compiler vectorises it, and a block with nothing to mend
        // (nearly every block) writes nothing.
        bool any = false;
        for (int i = 0; i < numSamples; ++i)
            any |= isNonFinite (samples[i]);

        if (!any)
            return;

        for (int i = 0; i < numSamples; ++i)
            if (isNonFinite (samples[i]))
                samples[i] = 0.0f;
    }

    void silenceNonFiniteSamples (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        // Clamped, so asking for more channels than the buffer has touches only the channels it
        // has.
        const auto channels = juce::jmin (numChannels, buffer.getNumChannels());
        for (int channel = 0; channel < channels; ++channel)
            silenceNonFiniteSamples (buffer.getWritePointer (channel), buffer.getNumSamples());
    }
}
