/*
 * Replays the committed state and preset inputs through the fuzzers' checks under GoogleTest. Each
 * test makes one processor and passes every one of its inputs to it, so each input meets whatever
 * state the inputs before it left behind.
 */
#include "FuzzChecks.h"

#include <gtest/gtest.h>

// Every committed fuzzing input, seeds and past findings alike, through the fuzzers' own checks.
namespace
{
    const juce::File corpus{ AURELLE_FUZZ_CORPUS };

    juce::Array<juce::File> inputsIn (const char* folder)
    {
        auto files = corpus.getChildFile (folder).findChildFiles (juce::File::findFiles, false);
        // Sorting fixes the replay order, which matters because the processor carries each input's
        // result into the next.
        files.sort();
        return files;
    }
}

TEST (FuzzCorpus, everyStateInputLeavesTheProcessorUnchangedOrFullyRestored)
{
    canyon_bloom::CanyonBloomProcessor processor;
    const auto inputs = inputsIn ("state");
    // An empty or misplaced folder would otherwise pass with nothing checked.
    ASSERT_FALSE (inputs.isEmpty());

    for (const auto& file : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (aurelle_fuzz::checkStateRestore (processor, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), "")
            << file.getFileName();
    }
}

TEST (FuzzCorpus, everyPresetInputLeavesTheProcessorUnchangedOrFullyApplied)
{
    canyon_bloom::CanyonBloomProcessor processor;
    // One scratch file is overwritten for every input.
    const juce::TemporaryFile scratch (".vtpreset");
    const auto inputs = inputsIn ("preset");
    ASSERT_FALSE (inputs.isEmpty());

    for (const auto& file : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (aurelle_fuzz::checkPresetLoad (processor, scratch.getFile(), static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), "")
            << file.getFileName();
    }
}
