#pragma once

namespace canyon_bloom
{
    /** One block's worth of engine settings, already in the engine's own units. */
    struct ReverbSettings
    {
        float sizeFactor = 1.0f; // multiple of the base delay lengths
        float rt60Seconds = 2.0f; // time for a 60 dB decay
        float dampingHz = 8000.0f; // corner of the in-line damping low-passes
        float modulation = 0.15f; // 0..1
        float diffusion = 0.7f; // 0..1
        float lowCutHz = 40.0f;
        float highCutHz = 18000.0f;
        float predelayMs = 10.0f;
        float earlyLevel = 0.5f; // gain of the early reflections
        bool freeze = false;

        bool operator== (const ReverbSettings& other) const noexcept
        {
            return sizeFactor == other.sizeFactor && rt60Seconds == other.rt60Seconds && dampingHz == other.dampingHz && modulation == other.modulation && diffusion == other.diffusion && lowCutHz == other.lowCutHz && highCutHz == other.highCutHz && predelayMs == other.predelayMs && earlyLevel == other.earlyLevel && freeze == other.freeze;
        }
    };
}
