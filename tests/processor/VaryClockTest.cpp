#include "processor/TempoDivision.h"
#include "support/ProcessorFixture.h"

#include <cstdint>

#include <cmath>

// When the Vary clock draws and what it draws: the xorshift32 sequence, the host tempo and its
// limits, and the sample rate.
namespace
{
    std::uint32_t xorshift32 (std::uint32_t x)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    // The offset a draw gives: the upper 24 bits of the generator, scaled to −1..1.
    float offsetOf (std::uint32_t x)
    {
        return static_cast<float> (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 4800; // longer than the 30 ms glide, so each draw settles in its block

    // A processor with its own play head, prepared as a host would, its clock at rest.
    struct ClockedProcessor
    {
        canyon_bloom::CanyonBloomProcessor processor;
        aurelle_test::TestPlayHead playHead;

        explicit ClockedProcessor (double bpm, int row = ambient::defaultTempoDivision)
        {
            playHead.bpm = bpm;
            processor.setPlayHead (&playHead);
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);
            processor.getVary().setRateIndex (row);
        }

        float live (const char* id) { return processor.getVary().getLiveOffset (processor.getVary().indexOf (id)); }
        void vary (const char* id) { processor.getVary().setDepth (processor.getVary().indexOf (id), 0.5f); }

        void process()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        // Which of the next count blocks moved the "size" offset to a new target, counted from
        // 0 for the first of them.
        std::vector<int> drawingBlocks (int count)
        {
            std::vector<int> blocks;
            for (int block = 0; block < count; ++block)
            {
                process();
                if (live ("size") != lastSeen)
                    blocks.push_back (block);
                lastSeen = live ("size");
            }
            return blocks;
        }

        float lastSeen = 2.0f; // no offset: the first block of all always counts as a draw
    };

    // The blocks that start a new step by the rule: the internal position in beats over the
    // row's length, floored, differs from the previous block's.
    std::vector<int> stepStarts (int count, double bpm, int row)
    {
        const auto beats = ambient::getTempoDivisions()[static_cast<size_t> (row)].beats;
        std::vector<int> blocks;
        std::int64_t last = -1;
        for (int block = 0; block < count; ++block)
        {
            const auto step = static_cast<std::int64_t> (std::floor (block * blockSize / sampleRate * bpm / 60.0 / beats));
            if (step != last)
                blocks.push_back (block);
            last = step;
        }
        return blocks;
    }
}

TEST (VaryClock, drawsFollowTheXorshift32SequenceInListOrder)
{
    ClockedProcessor clocked (120.0);
    clocked.vary ("size");
    clocked.vary ("damping");

    // The first step starts from offsets of 0, so each settles exactly on its draw.
    clocked.process();
    const auto firstSize = clocked.live ("size");
    const auto firstDamping = clocked.live ("damping");

    // The seed comes from the performance counter; the size draw gives the generator's upper 24
    // bits, and only some of the 256 lower bytes continue into the damping draw.
    const auto upper = static_cast<std::uint32_t> ((firstSize + 1.0f) * 8388608.0f);
    ASSERT_EQ (offsetOf (upper << 8), firstSize);
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t low = 0; low < 256; ++low)
        if (offsetOf (xorshift32 ((upper << 8) | low)) == firstDamping)
            candidates.push_back ((upper << 8) | low);
    ASSERT_FALSE (candidates.empty());

    // The next step ("1/1" at 120 bpm: 96000 samples, block 20) draws size, then damping.
    for (int block = 1; block <= 20; ++block)
        clocked.process();
    const auto secondSize = clocked.live ("size");
    const auto secondDamping = clocked.live ("damping");
    ASSERT_NE (secondSize, firstSize);

    bool continues = false;
    for (const auto x1 : candidates)
    {
        const auto x3 = xorshift32 (xorshift32 (x1));
        continues = continues || (std::abs (offsetOf (x3) - secondSize) < 1.0e-6f && std::abs (offsetOf (xorshift32 (x3)) - secondDamping) < 1.0e-6f);
    }
    EXPECT_TRUE (continues);
}

TEST (VaryClock, hostTempoIsLimitedTo20To999Bpm)
{
    const struct
    {
        double hostBpm, usedBpm;
        int row;
    } cases[] = {
        { 120.0, 120.0, 10 }, // "1/4": a step every 24000 samples
        { 5.0, 20.0, 0 }, // "1/64" at 20 bpm: every 9000 samples, not every 36000
        { 20.0, 20.0, 0 },
        { 5000.0, 999.0, 16 }, // "8 bar" at 999 bpm: every 92252 samples, not every 18432
        { 999.0, 999.0, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostBpm);
        ClockedProcessor clocked (c.hostBpm, c.row);
        clocked.vary ("size");
        const auto drawn = clocked.drawingBlocks (60);
        EXPECT_EQ (drawn, stepStarts (60, c.usedBpm, c.row));
        if (c.hostBpm != c.usedBpm)
            EXPECT_NE (drawn, stepStarts (60, c.hostBpm, c.row));
    }
}

TEST (VaryClock, aTempoChangeWhileStoppedRescalesTheWholePosition)
{
    // "1/4" at 120 bpm: 4800-sample blocks stay in step 0 for five blocks.
    ClockedProcessor clocked (120.0, 10);
    clocked.vary ("size");
    EXPECT_EQ (clocked.drawingBlocks (2), std::vector<int>{ 0 });

    // The third block starts at 9600 samples: 0.8 beats at 240 bpm, still step 0, no draw. The
    // fourth starts at 14400: 5 beats at 999 bpm, step 4, a draw in that very block.
    clocked.playHead.bpm = 240.0;
    EXPECT_TRUE (clocked.drawingBlocks (1).empty());
    clocked.playHead.bpm = 999.0;
    EXPECT_EQ (clocked.drawingBlocks (1), std::vector<int>{ 0 });
}

TEST (VaryClock, aNewSampleRateRestartsTheClockAndDrawsAtOnce)
{
    ClockedProcessor clocked (120.0); // "1/1": the next step only after 96000 samples
    clocked.vary ("size");
    EXPECT_EQ (clocked.drawingBlocks (3), std::vector<int>{ 0 });

    clocked.processor.setRateAndBufferSizeDetails (44100.0, blockSize);
    EXPECT_EQ (clocked.drawingBlocks (3), std::vector<int>{ 0 });

    // From position 0 again: at 44.1 kHz the next step begins at 88200 samples, so in the
    // twentieth block since the change (19 × 4800 = 91200).
    EXPECT_EQ (clocked.drawingBlocks (17), std::vector<int>{ 16 });
}
