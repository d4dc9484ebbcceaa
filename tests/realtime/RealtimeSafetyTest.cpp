#include "support/CallCounter.h"
#include "support/ProcessorFixture.h"

#include <mutex>

using aurelle_test::ProcessorFixture;
using aurelle_test::ScopedCallCounter;

namespace
{
    class RealtimeSafety : public ProcessorFixture
    {
    protected:
        juce::AudioBuffer<float> buffer{ 2, 512 };
        juce::MidiBuffer midi;

        void SetUp() override
        {
            prepare (48000.0, 512);
            fillNoise();
        }

        void fillNoise()
        {
            juce::Random noise (7);
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, noise.nextFloat() * 2.0f - 1.0f);
        }

        aurelle_test::CallCounts countBlocks (int numBlocks)
        {
            const ScopedCallCounter counter;
            for (int block = 0; block < numBlocks; ++block)
                processor.processBlock (buffer, midi);
            return counter.counts();
        }
    };
}

TEST_F (RealtimeSafety, counterSeesAllocationsAndLocks)
{
    // Without this the other tests could pass because nothing was being counted.
    const ScopedCallCounter counter;
    auto allocated = std::make_unique<std::vector<float>> (100);
    std::mutex mutex;
    {
        const std::lock_guard<std::mutex> lock (mutex);
    }
    juce::CriticalSection section;
    {
        const juce::ScopedLock lock (section);
    }

    EXPECT_GE (counter.counts().allocations, 2);
    EXPECT_GE (counter.counts().locks, 2);
}

TEST_F (RealtimeSafety, processingAllocatesNothingAndTakesNoLock)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
    };

    const Case cases[] = {
        { "defaults", [] {} },
        { "size and modulation at maximum", [this]
          { set ("size", 100.0f); set ("mod", 100.0f); } },
        { "frozen", [this]
          { set ("freeze", 1.0f); } },
        { "every continuous parameter varying, steps every 1/64",
          [this]
          {
              for (int i = 0; i < processor.getVary().size(); ++i)
                  processor.getVary().setDepth (i, 0.5f);
              processor.getVary().setRateIndex (0);
          } },
        { "plate, manual decay, high cut off", [this]
          { set ("type", 3.0f); set ("decayman", 1.0f); set ("highcut", 20000.0f); } },
        { "extreme values", [this]
          { set ("decay", 0.1f); set ("predelay", 250.0f); set ("width", 200.0f); set ("output", 12.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setUp();
        processor.processBlock (buffer, midi); // settles the change before counting starts
        const auto counts = countBlocks (200);
        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.locks, 0);
    }
}

TEST_F (RealtimeSafety, oddBuffersAllocateNothingEither)
{
    juce::AudioBuffer<float> oneChannel (1, 64);
    juce::AudioBuffer<float> empty (2, 0);
    oneChannel.clear();

    const ScopedCallCounter counter;
    processor.processBlock (oneChannel, midi);
    processor.processBlock (empty, midi);
    EXPECT_EQ (counter.counts().allocations, 0);
    EXPECT_EQ (counter.counts().locks, 0);
}
