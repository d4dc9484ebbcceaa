/*
 * Tests that processBlock neither allocates on the heap nor takes a lock, using ScopedCallCounter,
 * which counts both while it is in scope. The fixture prepares at 48 kHz with 512-sample blocks
 * and fills a stereo buffer with seeded noise once. That buffer is then processed in place again
 * and again, so each later block takes the previous output as its input.
 */
#include "support/CallCounter.h"
#include "support/ProcessorFixture.h"

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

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
            // The fixed seed feeds the same noise on every run.
            juce::Random noise (7);
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, noise.nextFloat() * 2.0f - 1.0f);
        }

        // The counter is constructed just before the loop and read before it goes out of scope, so
        // only the processBlock calls are counted.
        aurelle_test::CallCounts countBlocks (int numBlocks)
        {
            const ScopedCallCounter counter;
            for (int block = 0; block < numBlocks; ++block)
                processor.processBlock (buffer, midi);
            return counter.counts();
        }
    };
}

// This check proves the counter works. make_unique of a vector allocates twice, once for the
// vector object and once for its 100 floats, and the two scoped locks give at least two lock
// counts.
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

    // The cases run in order on the same processor and none of them undoes its settings, so each
    // later case adds to the earlier ones; freeze, for example, stays on from "frozen" onwards.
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

// After the state is restored on a thread that is not the message thread, the next block,
// processed or bypassed, must tell the host each parameter's value exactly once while doing no
// allocation or locking.
TEST_F (RealtimeSafety, theBlockAfterARestoreTellsTheHostWithoutAllocatingOrLocking)
{
    // A host's side of the processor, as JUCE's VST3 wrapper listens: counts what each
    // parameter is told, into storage that exists before the block.
    struct HostSide final : juce::AudioProcessorListener
    {
        // The counters are atomic because they are incremented on the audio thread and read on the
        // test thread after the join, and the array is fixed in size so no storage has to be made
        // during the block.
        std::array<std::atomic<int>, 64> told{};
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index >= 0 && static_cast<size_t> (index) < told.size())
                ++told[static_cast<size_t> (index)];
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    struct Case
    {
        const char* name;
        bool bypassed;
    };

    const Case cases[] = { { "processed", false }, { "bypassed", true } };

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto parameterCount = static_cast<size_t> (processor.getParameters().size());
    ASSERT_LE (parameterCount, HostSide{}.told.size());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostSide host;
        processor.addListener (&host);
        // Size is moved away from its saved value before each restore.
        set ("size", 80.0f);
        // From a host's thread that is not the message thread, whose restore the next block
        // follows up at once.
        std::thread hostThread ([&]
                                { processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize())); });
        hostThread.join();
        // The counts are cleared after the restore, so only what the block itself tells the host
        // is checked.
        for (auto& count : host.told)
            count = 0;

        aurelle_test::CallCounts counts;
        std::thread audio ([&]
                           {
            const ScopedCallCounter counter;
            if (c.bypassed)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            counts = counter.counts(); });
        audio.join();
        processor.removeListener (&host);

        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.locks, 0);
        // This holds for every parameter, in both cases.
        for (size_t i = 0; i < parameterCount; ++i)
            EXPECT_EQ (host.told[i].load(), 1) << "parameter " << i << " was not told once";
    }
}

// A single-channel buffer and a buffer with no samples must not allocate or lock either.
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
