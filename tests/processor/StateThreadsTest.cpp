#include "processor/StateTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace aurelle_test;

namespace
{
    juce::MemoryBlock stateOf (std::initializer_list<std::pair<const char*, float>> values, float depth, int program)
    {
        canyon_bloom::CanyonBloomProcessor source;
        source.setCurrentProgram (program);
        for (const auto& [id, v] : values)
        {
            auto* p = source.getValueTreeState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }
        source.getVary().setDepth (source.getVary().indexOf ("size"), depth);
        return saveState (source);
    }
}

// A host restores and saves on its own thread while its audio thread processes and automates,
// and the message thread runs the editor's work and the restore follow-ups. Run under
// ThreadSanitizer this must report no race in our code.
TEST (StateThreads, restoresAndSavesFromAnotherThreadDuringProcessingAndAutomation)
{
    canyon_bloom::CanyonBloomProcessor processor;
    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    const juce::MemoryBlock states[] = {
        stateOf ({ { "size", 80.0f }, { "decay", 9.0f } }, 0.3f, 4),
        stateOf ({ { "size", 20.0f }, { "type", 3.0f } }, 0.0f, 6),
    };

    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 };
    std::atomic<int> badChunks{ 0 };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto* mix = processor.getValueTreeState().getParameter ("mix");
        auto* damping = processor.getValueTreeState().getParameter ("damping");
        float phase = 0.0f;

        while (! stop.load())
        {
            // Host automation arrives on the audio thread just before the block.
            phase += 0.01f;
            mix->setValueNotifyingHost (0.5f + 0.5f * std::sin (phase));
            damping->setValueNotifyingHost (0.5f + 0.5f * std::cos (phase));

            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        } });

    std::thread host ([&]
                      {
        for (int i = 0; i < 200; ++i)
        {
            restoreState (processor, states[i % 2]);
            const auto saved = saveState (processor);
            if (saved.getSize() < 9 || std::memcmp (saved.getData(), "VC2!", 4) != 0)
                badChunks.fetch_add (1);
        } });

    // Meanwhile the message thread does what an open editor does.
    std::atomic<bool> hostDone{ false };
    std::thread watcher ([&]
                         { host.join(); hostDone.store (true); });
    while (!hostDone.load())
    {
        pumpMessages (2);
        processor.setRandomAmount (0.4f);
        juce::ignoreUnused (processor.getCurrentPresetName(), processor.getRandomAmount(), processor.canUndo());
        processor.getVary().setRateIndex (5);
    }
    watcher.join();

    while (blocks.load() < 10)
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    EXPECT_EQ (badChunks.load(), 0);

    // Once the threads are quiet, a last restore lands exactly.
    restoreState (processor, states[0]);
    pumpMessages();
    canyon_bloom::CanyonBloomProcessor expected;
    restoreState (expected, states[0]);
    EXPECT_TRUE (ambient::BaseProcessor::isSameState (expected.createPresetTree(), processor.createPresetTree()));
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (processor.getCurrentPresetName(), "Velvet Hall");
    EXPECT_EQ (processor.getHistorySize(), 1);
}

// JUCE's Linux VST3 client builds the processor on the host's thread while its own message
// thread runs. The first undo snapshot must wait until the whole object exists. A product whose
// constructor takes its time and then sets a value shows it: a snapshot posted from the base's
// constructor runs in the middle of it, misses the value (so Undo would have something to undo)
// and, under ThreadSanitizer, races with the object's virtual table.
TEST (StateThreads, aProcessorBuiltOnAnotherThreadTakesItsFirstSnapshotOnceComplete)
{
    struct SlowToFinish : canyon_bloom::CanyonBloomProcessor
    {
        SlowToFinish()
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            auto* size = getValueTreeState().getParameter ("size");
            size->setValueNotifyingHost (size->convertTo0to1 (77.0f));
        }
    };

    std::unique_ptr<SlowToFinish> processor;
    std::atomic<bool> built{ false };

    std::thread host ([&]
                      {
        auto made = std::make_unique<SlowToFinish>();
        made->recordInitialStateWhenConstructed();
        processor = std::move (made);
        built.store (true); });

    // The message thread keeps running while the other thread builds, as the client's does.
    while (!built.load())
        pumpMessages (1);
    host.join();

    ASSERT_NE (processor, nullptr);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return processor->getHistorySize() == 1; },
                                    10000));
    EXPECT_EQ (processor->getHistoryIndex(), 0);
    EXPECT_FALSE (processor->canUndo()); // the snapshot holds the finished object's size
}
