/*
 * Tests computeSpaceSize and the processor through ProcessorFixture. The checks cover how
 * parameters become reverb settings, the tail length, stereo width, the meters, pass-through
 * before prepare, a change arriving after steady blocks, exact silence after reset, and finite
 * output at every extreme.
 */
#include "reverb/SpaceType.h"
#include "support/ProcessorFixture.h"

#include <cmath>
#include <limits>

using aurelle_test::ProcessorFixture;

// The factor is 20^(size/100) × 0.15 times a per-type multiplier (0.8, 1, 1.15, 0.7, 1.3), limited
// to 0.12..3. The decay is 66.67^((size/100)^1.1) × 0.3 times another multiplier (0.9, 1, 1.1, 1,
// 1.35). A size below 0 or NaN counts as 0, a size above 100 counts as 100, and the type is
// limited to rows 0..4. For example, size 40 on type 1 gives a factor of 20^0.4 × 0.15 ≈ 3.31 ×
// 0.15 ≈ 0.497.
TEST (SpaceSize, sizeFactorAndAutomaticDecayFollowTheSpaceTable)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float size;
        int type;
        float factor;
        float decay;
    } cases[] = {
        { 0.0f, 0, 0.12f, 0.3f * 0.9f }, // 0.15 × 0.8 = 0.12 is also the floor
        { 100.0f, 4, 3.0f, 20.0f * 1.35f }, // 20 × 0.15 × 1.3 = 3.9, limited to 3
        { 40.0f, 1, std::pow (20.0f, 0.4f) * 0.15f, std::pow (66.666664f, std::pow (0.4f, 1.1f)) * 0.3f },
        { 50.0f, 3, std::pow (20.0f, 0.5f) * 0.15f * 0.7f, std::pow (66.666664f, std::pow (0.5f, 1.1f)) * 0.3f },
        { -20.0f, 2, 0.15f * 1.15f, 0.3f * 1.1f },
        { nan, 2, 0.15f * 1.15f, 0.3f * 1.1f },
        { 250.0f, 0, 20.0f * 0.15f * 0.8f, 20.0f * 0.9f },
        { 0.0f, 9, 0.15f * 1.3f, 0.3f * 1.35f }, // type beyond the table: the last row
        { 0.0f, -2, 0.12f, 0.3f * 0.9f },
    };

    for (const auto& c : cases)
    {
        const auto [factor, decay] = canyon_bloom::computeSpaceSize (c.size, c.type);
        EXPECT_NEAR (factor, c.factor, 1.0e-5f) << c.size << " / " << c.type;
        EXPECT_NEAR (decay, c.decay, c.decay * 1.0e-5f) << c.size << " / " << c.type;
    }
}

// Size 0 on type 0 gives 0.15 × 0.8 = 0.12 and 0.3 × 0.9 = 0.27 s. Damping runs from 20000 Hz at 0
// to 700 Hz at 100, and a 16-sample block follows each group of changes before the settings are
// read.
TEST_F (ProcessorFixture, settingsFollowTheParametersAndTheSpace)
{
    prepare();
    set ("size", 0.0f);
    set ("type", 0.0f);
    set ("damping", 0.0f);
    set ("mod", 35.0f);
    set ("diffusion", 80.0f);
    set ("lowcut", 90.0f);
    set ("highcut", 9000.0f);
    set ("predelay", 60.0f);
    set ("early", 80.0f);
    processSilence (16);

    auto s = processor.makeSettings();
    EXPECT_FLOAT_EQ (s.sizeFactor, 0.12f);
    EXPECT_FLOAT_EQ (s.rt60Seconds, 0.27f);
    EXPECT_FLOAT_EQ (s.dampingHz, 20000.0f);
    EXPECT_NEAR (s.modulation, 0.35f, 1.0e-6f);
    EXPECT_NEAR (s.diffusion, 0.8f, 1.0e-6f);
    EXPECT_NEAR (s.lowCutHz, 90.0f, 1.0e-3f);
    EXPECT_NEAR (s.highCutHz, 9000.0f, 1.0e-2f);
    EXPECT_NEAR (s.predelayMs, 60.0f, 1.0e-4f);
    EXPECT_NEAR (s.earlyLevel, 0.8f, 1.0e-6f);
    EXPECT_FALSE (s.freeze);

    // Plate: no early reflections and 0.3 more diffusion, limited to 1.
    set ("type", 3.0f);
    set ("damping", 100.0f);
    processSilence (16);
    s = processor.makeSettings();
    EXPECT_EQ (s.earlyLevel, 0.0f);
    EXPECT_FLOAT_EQ (s.diffusion, 1.0f);
    EXPECT_NEAR (s.dampingHz, 700.0f, 1.0e-2f);

    // Manual decay wins over size and type.
    set ("decayman", 1.0f);
    set ("decay", 7.5f);
    set ("freeze", 1.0f);
    processSilence (16);
    s = processor.makeSettings();
    EXPECT_NEAR (s.rt60Seconds, 7.5f, 1.0e-4f);
    EXPECT_NEAR (processor.getEffectiveDecay(), 7.5f, 1.0e-4f);
    EXPECT_TRUE (s.freeze);
}

TEST_F (ProcessorFixture, tailIsInfiniteOnlyWhileFrozen)
{
    // Unfrozen, the tail is expected to be 32 s; while frozen it is infinite.
    EXPECT_EQ (processor.getTailLengthSeconds(), 32.0);
    set ("freeze", 1.0f);
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()));
}

TEST_F (ProcessorFixture, widthSetsTheSideOfTheWetSignal)
{
    // With mix at 100 % the output is the wet signal; a one-sided impulse makes a wide tail.
    set ("mix", 100.0f);
    const auto render = [this] (float widthPercent)
    {
        set ("width", widthPercent);
        // Each render prepares and resets after setting the width, so every run starts from an
        // empty reverb with the same single impulse.
        prepare (48000.0, 4800);
        processor.reset();
        juce::AudioBuffer<float> buffer (2, 4800);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    };

    const auto narrow = render (0.0f);
    for (int i = 0; i < narrow.getNumSamples(); ++i)
        ASSERT_EQ (narrow.getSample (0, i), narrow.getSample (1, i)) << i;

    const auto normal = render (100.0f);
    const auto wide = render (200.0f);
    double sideEnergyNormal = 0.0, sideEnergyWide = 0.0;
    for (int i = 0; i < normal.getNumSamples(); ++i)
    {
        const auto sideNormal = (normal.getSample (0, i) - normal.getSample (1, i)) * 0.5f;
        const auto sideWide = (wide.getSample (0, i) - wide.getSample (1, i)) * 0.5f;
        // The side signal scales linearly with width, so 200 % doubles it sample by sample, while
        // 0 % removes it and leaves both channels identical.
        EXPECT_NEAR (sideWide, 2.0f * sideNormal, 1.0e-5f);
        sideEnergyNormal += sideNormal * sideNormal;
        sideEnergyWide += sideWide * sideWide;
    }
    // If the normal render had no side signal, the doubling check above would pass trivially.
    EXPECT_GT (sideEnergyNormal, 0.0);
}

TEST_F (ProcessorFixture, metersMeasureTheWetSignalEvenAtMixZero)
{
    set ("mix", 0.0f);
    prepare (48000.0, 4800);
    juce::AudioBuffer<float> buffer (2, 4800);
    buffer.clear();
    buffer.setSample (0, 0, 0.75f);
    buffer.setSample (1, 0, -0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // At mix 0 the output is exactly the dry input, while the meters still read the wet path.
    EXPECT_EQ (buffer.getSample (0, 0), 0.75f);
    EXPECT_EQ (buffer.getSample (1, 0), -0.5f);
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f);

    // The input peak is the largest absolute input sample of the block, here 0.75 rather than 0.5.
    EXPECT_EQ (processor.inputPeak.load(), 0.75f);
    EXPECT_GT (processor.wetPeak.load(), 0.0f);
    EXPECT_EQ (processor.blockCounter.load(), 1);

    // An empty block counts, and leaves the peaks alone.
    processor.inputPeak.store (0.25f);
    // A zero-length block still increments the counter but leaves the peaks as they were.
    processSilence (0);
    EXPECT_EQ (processor.blockCounter.load(), 2);
    EXPECT_EQ (processor.inputPeak.load(), 0.25f);
}

// Without prepare, processBlock leaves the buffer untouched.
TEST_F (ProcessorFixture, blocksBeforePreparationPassTheInputThrough)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 5, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 5), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 5), 0.0f);
}

TEST_F (ProcessorFixture, aChangeAfterSteadyBlocksStillArrives)
{
    // Blocks that bring the values of the block before keep the settings worked out then; the
    // first block after a change works them out again. At mix 0 the output is the input times
    // the gain, which glides to its new value within 50 ms.
    set ("mix", 0.0f);
    // Ten identical blocks put the processor into the steady state that the change must then
    // break.
    prepare (48000.0, 480);
    for (int block = 0; block < 10; ++block)
        processSilence (480);

    // 20 × log10 (0.5) ≈ -6.0206 dB, so the gain halves.
    set ("output", -6.0206f); // half the amplitude
    juce::AudioBuffer<float> buffer (2, 4800);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, 0.25f * std::sin (0.01f * static_cast<float> (i + 300 * channel)));
    const juce::AudioBuffer<float> input (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // The gain glide lasts at most 50 ms, which is 2400 samples at 48 kHz, so only samples from
    // 2400 onwards must be exactly half the input.
    for (int i = 2400; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR (buffer.getSample (channel, i), 0.5f * input.getSample (channel, i), 1.0e-5f) << i;
}

TEST_F (ProcessorFixture, silentInputAfterResetIsExactlySilent)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // After reset, no trace of the impulse may remain: every later silent block must be exactly 0,
    // not merely small.
    processor.reset();

    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 480; ++i)
            ASSERT_EQ (buffer.getSample (0, i), 0.0f);
    }
}

TEST_F (ProcessorFixture, everyParameterExtremeKeepsTheOutputFinite)
{
    prepare (44100.0, 256);
    // Each parameter is set to both ends of its normalised range in turn, and the earlier settings
    // are never undone, so extremes pile up. The input is an impulse every 16 samples on both
    // channels.
    for (auto* parameter : processor.getParameters())
    {
        for (const float normalised : { 0.0f, 1.0f })
        {
            parameter->setValueNotifyingHost (normalised);
            juce::AudioBuffer<float> buffer (2, 256);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (channel, i, (i % 16 == 0) ? 1.0f : 0.0f);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i)))
                    << parameter->getName (100) << " at " << normalised;
        }
    }
}
