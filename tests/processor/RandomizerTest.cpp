/*
 * Tests the static randomizeParameter on single parameters, along with the processor's randomize,
 * randomizeSection and random amount. Seeded juce::Random generators make every run draw the same
 * numbers, and the statistical checks still allow wide margins. GestureCounter counts gesture
 * starts on a parameter, which shows which kinds of parameter a randomize call touches even when
 * no value moves.
 */
#include "processor/StateTestSupport.h"

#include <map>

using namespace aurelle_test;
using ambient::BaseProcessor;

using Randomizer = StateFixture;

namespace
{
    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        // Value notifications are ignored; only gesture starts are counted.
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { starts += starting ? 1 : 0; }
        int starts = 0;
    };
}

TEST_F (Randomizer, amountZeroMovesNothingButStillSetsEveryFloat)
{
    set ("type", 2.0f);
    set ("size", 55.0f);
    juce::Random generator (7);
    for (auto* p : processor.getParameters())
    {
        // The cast is dereferenced unchecked, so every parameter the processor exposes must be a
        // RangedAudioParameter.
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto before = ranged.getValue();
        GestureCounter gestures;
        ranged.addListener (&gestures);
        for (int i = 0; i < 50; ++i)
            BaseProcessor::randomizeParameter (ranged, 0.0f, generator);
        ranged.removeListener (&gestures);

        const bool isFloat = dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr;
        EXPECT_EQ (ranged.getValue(), before) << ranged.getParameterID();
        // At amount 0 each float still gets a gesture on all 50 calls, while choices and switches
        // get none.
        EXPECT_EQ (gestures.starts, isFloat ? 50 : 0) << ranged.getParameterID();
    }
}

TEST_F (Randomizer, amountOneDrawsEveryChoiceUniformlyAndFlipsSwitchesHalfTheTime)
{
    juce::Random generator (11);
    auto& type = parameter ("type");
    auto& freeze = parameter ("freeze");
    std::map<int, int> choices;
    int flips = 0;
    constexpr int trials = 5000;

    for (int i = 0; i < trials; ++i)
    {
        BaseProcessor::randomizeParameter (type, 1.0f, generator);
        ++choices[juce::roundToInt (realValue (type))];

        const auto before = freeze.getValue();
        BaseProcessor::randomizeParameter (freeze, 1.0f, generator);
        flips += freeze.getValue() != before ? 1 : 0;
    }

    // The type parameter is expected to have five choices, each drawn within 15% of 1000 times
    // over 5000 trials. Freeze should flip within 250 of 2500 times.
    ASSERT_EQ (choices.size(), 5u);
    for (const auto& [index, count] : choices)
        EXPECT_NEAR (count, trials / 5, trials / 5 * 0.15) << "space " << index;
    EXPECT_NEAR (flips, trials / 2, trials * 0.05);
}

TEST_F (Randomizer, aFloatAtItsMaximumOnlyStaysOrFallsWithinTheAmount)
{
    juce::Random generator (3);
    auto& width = parameter ("width");
    bool fell = false;
    for (int i = 0; i < 2000; ++i)
    {
        // Each draw starts again from the top. With amount 0.3 the result must stay in [0.7, 1],
        // and the 1e-6 allows for float rounding.
        width.setValueNotifyingHost (1.0f);
        BaseProcessor::randomizeParameter (width, 0.3f, generator);
        EXPECT_LE (width.getValue(), 1.0f);
        EXPECT_GE (width.getValue(), 0.7f - 1e-6f);
        fell = fell || width.getValue() < 0.99f;
    }
    // At least one draw below 0.99 shows the value is not stuck at its maximum.
    EXPECT_TRUE (fell);
}

TEST_F (Randomizer, aSkewedRangeMovesInNormalisedUnits)
{
    juce::Random generator (5);
    auto& highCut = parameter ("highcut"); // skewed so 6 kHz sits mid-travel
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        highCut.setValueNotifyingHost (0.5f);
        // From the middle at amount 0.2 the reach is 0.3 to 0.7 in normalised units. Extremes
        // within 0.02 of each end show the whole reach is used.
        BaseProcessor::randomizeParameter (highCut, 0.2f, generator);
        lowest = std::min (lowest, highCut.getValue());
        highest = std::max (highest, highCut.getValue());
    }
    EXPECT_GE (lowest, 0.3f - 1e-6f);
    EXPECT_LE (highest, 0.7f + 1e-6f);
    EXPECT_LT (lowest, 0.32f);
    EXPECT_GT (highest, 0.68f);
    // The same normalised step is far larger in hertz above the middle than below it.
    EXPECT_GT (highCut.convertFrom0to1 (0.7f) - highCut.convertFrom0to1 (0.5f),
               highCut.convertFrom0to1 (0.5f) - highCut.convertFrom0to1 (0.3f));
}

TEST_F (Randomizer, randomizeNeverTouchesOutputMixOrFreeze)
{
    set ("output", -9.0f);
    set ("mix", 80.0f);
    set ("freeze", 1.0f);
    processor.setRandomAmount (1.0f);
    bool sizeMoved = false;
    for (int i = 0; i < 30; ++i)
    {
        processor.randomize();
        sizeMoved = sizeMoved || value ("size") != 40.0f;
    }
    EXPECT_FLOAT_EQ (value ("output"), -9.0f);
    EXPECT_FLOAT_EQ (value ("mix"), 80.0f);
    EXPECT_FLOAT_EQ (value ("freeze"), 1.0f);
    EXPECT_TRUE (sizeMoved);
    // Gain and volume are checked only through isRandomizable by id.
    for (const auto* id : { "output", "mix", "freeze", "gain", "volume" })
        EXPECT_FALSE (processor.isRandomizable (id)) << id;
    EXPECT_TRUE (processor.isRandomizable ("size"));
}

TEST_F (Randomizer, aSectionMovesOnlyItsRandomisableParameters)
{
    processor.setRandomAmount (1.0f);
    std::map<juce::String, float> before;
    for (auto* p : processor.getParameters())
        before[dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID()] = p->getValue();

    bool sizeMoved = false;
    for (int i = 0; i < 20; ++i)
    {
        // The list mixes a non-randomisable id, a duplicate and an unknown id. Only size is
        // expected to move, and the unknown id is passed over.
        processor.randomizeSection ({ "mix", "size", "size", "nonsense" });
        for (auto* p : processor.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
            if (id == "size")
                sizeMoved = sizeMoved || p->getValue() != before[id];
            else
                EXPECT_EQ (p->getValue(), before[id]) << id;
        }
    }
    EXPECT_TRUE (sizeMoved);
}

TEST_F (Randomizer, randomisingIsOneUndoableStep)
{
    processor.setRandomAmount (1.0f);
    processor.randomize();
    // One randomize adds one entry to the single starting entry, and one undo brings every
    // parameter back to its default.
    EXPECT_EQ (processor.getHistorySize(), 2);
    processor.undo();
    for (auto* p : processor.getParameters())
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
}

TEST_F (Randomizer, theAmountIsLimitedAndSurvivesProgramsPresetsAndUndo)
{
    const struct
    {
        float set, stored;
    } cases[] = { { 1.7f, 1.0f }, { -0.2f, 0.0f }, { 0.45f, 0.45f } };
    for (const auto& c : cases)
    {
        processor.setRandomAmount (c.set);
        EXPECT_FLOAT_EQ (processor.getRandomAmount(), c.stored) << c.set;
    }
    EXPECT_FLOAT_EQ (canyon_bloom::CanyonBloomProcessor().getRandomAmount(), 0.3f);

    processor.setCurrentProgram (3);
    processor.applyPresetTree (processor.createPresetTree());
    processor.undo();
    // The amount survives a program switch, a preset round trip and an undo, which fits the preset
    // tree carrying no randomAmount.
    EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.45f);
}
