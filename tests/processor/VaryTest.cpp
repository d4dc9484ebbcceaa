/*
 * Tests the Vary engine through the processor: the tempo-division table, which parameters can
 * vary, how depth is limited, the step clock and its glide, how offsets move the parameter slots,
 * and how the engine's state is saved and read back. The fixture attaches a test play head at 120
 * bpm with the transport stopped, then prepares at 48 kHz with 480-sample blocks, so every test
 * starts on the default "1/1" row unless it picks another. The helpers reach each entry by id
 * through indexOf, and the tests expect an id without an entry to give -1.
 */
#include "processor/TempoDivision.h"
#include "support/ProcessorFixture.h"

using aurelle_test::ProcessorFixture;

namespace
{
    class Vary : public ProcessorFixture
    {
    protected:
        ambient::VaryEngine& vary() { return processor.getVary(); }
        int indexOf (const char* id) { return vary().indexOf (id); }
        float live (const char* id) { return vary().getLiveOffset (indexOf (id)); }

        aurelle_test::TestPlayHead playHead;

        void SetUp() override
        {
            // The play head is attached before prepare. At 120 bpm a "1/1" step of four beats
            // lasts 2 s, that is 96000 samples at 48 kHz, or 200 of these blocks.
            processor.setPlayHead (&playHead);
            playHead.bpm = 120.0;
            prepare (48000.0, 480);
        }
    };
}

// Beats are counted in quarter notes. A "T" row is two thirds of the straight value (1/8 = 0.5, so
// "1/8 T" = 1/3), and a "D" row is one and a half times it (0.5 becomes 0.75 for "1/8 D").
TEST (TempoDivisions, tableRowsAndDefault)
{
    const auto& table = ambient::getTempoDivisions();
    const char* names[] = { "1/64", "1/32 T", "1/32", "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D",
                            "1/4 T", "1/4", "1/4 D", "1/2", "1/1", "2 bar", "4 bar", "8 bar" };
    const double beats[] = { 0.0625, 1.0 / 12, 0.125, 1.0 / 6, 0.25, 0.375, 1.0 / 3, 0.5, 0.75,
                             2.0 / 3, 1.0, 1.5, 2.0, 4.0, 8.0, 16.0, 32.0 };
    ASSERT_EQ (table.size(), 17u);
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_STREQ (table[i].name, names[i]);
        EXPECT_EQ (table[i].beats, beats[i]);
    }
    // The default row, "1/1", is index 13, which is also the rate the engine reports before
    // anything sets it.
    EXPECT_STREQ (table[ambient::defaultTempoDivision].name, "1/1");
}

TEST_F (Vary, listHasEntriesOnlyForContinuousParameters)
{
    // The list is expected to hold 15 entries, from "size" at 0 to "output" at 14. Switches and
    // choices such as "freeze", "type" and "decayman" get no entry and give -1, the same as an
    // unknown id.
    EXPECT_EQ (vary().size(), 15);
    EXPECT_EQ (indexOf ("size"), 0);
    EXPECT_EQ (indexOf ("output"), 14);
    EXPECT_EQ (indexOf ("freeze"), -1);
    EXPECT_EQ (indexOf ("type"), -1);
    EXPECT_EQ (indexOf ("decayman"), -1);
    EXPECT_EQ (indexOf ("nonsense"), -1);
    EXPECT_EQ (vary().getRateIndex(), 13);
}

TEST_F (Vary, depthIsLimitedAndCountsActiveParameters)
{
    // Depth is limited to 0..0.5, so 0.8 is stored as 0.5 and -1 as 0. Only entries whose depth
    // ends up above zero count as active, so "mix" at 0 is not counted here.
    vary().setDepth (indexOf ("size"), 0.8f);
    EXPECT_EQ (vary().getDepth (indexOf ("size")), 0.5f);
    vary().setDepth (indexOf ("mix"), -1.0f);
    EXPECT_EQ (vary().getDepth (indexOf ("mix")), 0.0f);
    vary().setDepth (indexOf ("mod"), 0.25f);
    EXPECT_EQ (vary().getActiveCount(), 2);

    vary().setDepth (3, 0.4f); // "freeze" cannot vary
    vary().setDepth (300, 0.4f); // beyond the list
    EXPECT_EQ (vary().getDepth (3), 0.0f);
    EXPECT_EQ (vary().getDepth (300), 0.0f);
    EXPECT_EQ (vary().getActiveCount(), 2);

    // Returning a depth to zero takes the entry out of the active count again.
    vary().setDepth (indexOf ("size"), 0.0f);
    EXPECT_EQ (vary().getActiveCount(), 1);
}

// At 120 bpm a quarter note is 0.5 s, that is 24000 samples, or 50 blocks of 480. Draws therefore
// fall on blocks 0, 50 and 100, and each glide settles two blocks later, on blocks 2 and 52.
TEST_F (Vary, quarterNoteStepsAt120BpmStoppedDrawEvery24000Samples)
{
    vary().setRateIndex (10); // "1/4"
    vary().setDepth (indexOf ("size"), 0.5f);

    // 480-sample blocks: the first block draws at once, the next draw is due at 24000 samples.
    std::vector<float> offsets;
    for (int block = 0; block < 101; ++block)
    {
        processSilence (480);
        offsets.push_back (live ("size"));
    }

    // The glide takes three blocks (1440 samples = 30 ms); then the offset holds until the step ends.
    for (int block = 3; block < 50; ++block)
        EXPECT_EQ (offsets[static_cast<size_t> (block)], offsets[2]) << block;
    EXPECT_NE (offsets[50], offsets[49]);
    for (int block = 53; block < 100; ++block)
        EXPECT_EQ (offsets[static_cast<size_t> (block)], offsets[52]) << block;
    EXPECT_NE (offsets[100], offsets[99]);
}

// The glide runs linearly from the old offset, which is 0 before the first draw. Each 480-sample
// block covers a third of the 1440-sample glide, so the offset reads 1/3 of the target, then 2/3,
// then the target itself.
TEST_F (Vary, glideReachesItsTargetInTheThirdBlockOfAStep)
{
    vary().setDepth (indexOf ("size"), 0.5f);
    processSilence (480);
    const auto first = live ("size");
    processSilence (480);
    const auto second = live ("size");
    processSilence (480);
    const auto target = live ("size");

    ASSERT_NE (target, 0.0f);
    EXPECT_NEAR (first, target / 3.0f, 1.0e-6f);
    EXPECT_NEAR (second, target * 2.0f / 3.0f, 1.0e-6f);
    // A drawn offset lies in [-1, 1): it may reach -1 but never 1.
    EXPECT_GE (target, -1.0f);
    EXPECT_LT (target, 1.0f);
}

TEST_F (Vary, slotMovesByDepthTimesOffsetOfTheNormalisedRange)
{
    set ("size", 40.0f);
    vary().setDepth (indexOf ("size"), 0.5f);
    for (int block = 0; block < 3; ++block)
        processSilence (480);

    const auto offset = live ("size");
    // The slot value is the normalised parameter value plus depth times offset, limited to 0..1
    // and mapped back to 0..100. For example, size 40 with an offset of 0.5 gives (0.4 + 0.25) ×
    // 100 = 65.
    const auto expected = juce::jlimit (0.0f, 100.0f, (0.4f + 0.5f * offset) * 100.0f);
    EXPECT_NEAR (slot ("size"), expected, 1.0e-3f);

    // A parameter change between blocks is applied with the current offset at once.
    set ("size", 60.0f);
    EXPECT_NEAR (slot ("size"), juce::jlimit (0.0f, 100.0f, (0.6f + 0.5f * offset) * 100.0f), 1.0e-3f);

    // Parameters without depth keep their exact values.
    EXPECT_EQ (slot ("mix"), processor.getValueTreeState().getRawParameterValue ("mix")->load());
}

// Six blocks (2880 samples) lie well past the 1440-sample glide and far short of the next "1/1"
// draw at 96000 samples, so the offset stays fixed for the whole loop.
TEST_F (Vary, slotsFollowValueAndDepthWhileTheOffsetsHold)
{
    // Well after the glide the offsets hold still; each block still applies a new value or depth.
    set ("size", 40.0f);
    vary().setDepth (indexOf ("size"), 0.5f);
    for (int block = 0; block < 6; ++block)
        processSilence (480);
    const auto offset = live ("size");
    // A zero offset would make every depth give the same slot, and the checks below would then
    // prove nothing.
    ASSERT_NE (offset, 0.0f);

    auto* raw = processor.getValueTreeState().getRawParameterValue ("size");
    const struct
    {
        float value, depth;
    } cases[] = { { 40.0f, 0.25f }, { 70.0f, 0.25f }, { 70.0f, 0.5f }, { 20.0f, 0.125f }, { 20.0f, 0.0f } }; // the last one stops Vary

    for (const auto& c : cases)
    {
        // Written straight into the state, as no listener announces it: only the block sees it.
        raw->store (c.value);
        vary().setDepth (indexOf ("size"), c.depth);
        processSilence (480);

        // The last case, at depth 0, expects the slot to equal the raw value exactly: (0.2 + 0) ×
        // 100 = 20.
        EXPECT_EQ (live ("size"), offset);
        const auto expected = juce::jlimit (0.0f, 100.0f, (c.value * 0.01f + c.depth * offset) * 100.0f);
        EXPECT_NEAR (slot ("size"), expected, 1.0e-3f) << c.value << " / " << c.depth;
    }
}

// While the transport plays, the host's ppq position decides the step rather than the internal
// sample count. On the "1/4" row one step lasts one beat, so ppq 0.25 and 0.9 both lie in beat 0,
// while 7.5 lies in beat 7.
TEST_F (Vary, hostTransportPacesTheStepsWhilePlaying)
{
    vary().setRateIndex (10); // one step per beat
    vary().setDepth (indexOf ("size"), 0.5f);
    playHead.playing = true;
    playHead.ppq = 0.25;

    for (int block = 0; block < 5; ++block)
        processSilence (480);
    const auto held = live ("size");

    playHead.ppq = 0.9; // same beat: no new draw
    processSilence (480);
    EXPECT_EQ (live ("size"), held);

    playHead.ppq = 7.5; // the transport jumped to another beat
    processSilence (480);
    EXPECT_NE (live ("size"), held);
}

// At "8 bar" and 120 bpm a step is 32 beats, which is 16 s or 768000 samples. The 53 blocks here
// cover only 25440 samples, so no new step can start.
TEST_F (Vary, rateIndexOutsideTheTableIsLimitedByTheBlockStep)
{
    // At "8 bar" (rate 40 → 16) nothing new is drawn for a long time; at "1/64" (−3 → 0) at 120 bpm
    // a step lasts 1500 samples, so blocks of 480 draw again within four blocks.
    vary().setDepth (indexOf ("size"), 0.5f);
    vary().setRateIndex (40);
    for (int block = 0; block < 3; ++block)
        processSilence (480);
    // Three blocks finish the glide of the first draw, so the held value is the settled target
    // rather than a point midway through the glide.
    const auto held = live ("size");
    for (int block = 0; block < 50; ++block)
        processSilence (480);
    EXPECT_EQ (live ("size"), held);

    vary().setRateIndex (-3);
    processSilence (480);
    processSilence (480);
    processSilence (480);
    processSilence (480);
    EXPECT_NE (live ("size"), held);
}

// Three blocks settle the first draw before its depth is removed.
TEST_F (Vary, noActiveParameterFreezesTheClockAndKeepsLiveOffsets)
{
    vary().setDepth (indexOf ("size"), 0.5f);
    for (int block = 0; block < 3; ++block)
        processSilence (480);
    const auto shown = live ("size");
    vary().setDepth (indexOf ("size"), 0.0f);
    processSilence (480);

    // With no active entry the offset stays where it was, but the slot goes back to the plain
    // parameter value, 40 here.
    EXPECT_EQ (live ("size"), shown);
    EXPECT_EQ (slot ("size"), 40.0f);
}

// When every depth is zero and the rate is the default, writeState still adds a "VARY" child, only
// without properties.
TEST_F (Vary, stateElementCarriesDepthsAndRate)
{
    juce::ValueTree state ("PARAMS");
    vary().writeState (state);
    auto element = state.getChildWithName ("VARY");
    ASSERT_TRUE (element.isValid());
    EXPECT_EQ (element.getNumProperties(), 0);

    vary().setDepth (indexOf ("mix"), 0.25f);
    vary().setDepth (indexOf ("size"), 0.125f);
    vary().setRateIndex (4);
    vary().writeState (state);
    element = state.getChildWithName ("VARY");
    // A second writeState leaves one child, not two. Properties are written only for depths above
    // zero, in list order, and the rate follows as "vt_rate" when it differs from the default.
    ASSERT_EQ (state.getNumChildren(), 1);
    ASSERT_EQ (element.getNumProperties(), 3);
    EXPECT_EQ (element.getPropertyName (0).toString(), "size"); // list order, not the order of setting
    EXPECT_EQ (element.getPropertyName (1).toString(), "mix");
    EXPECT_EQ (element.getPropertyName (2).toString(), "vt_rate");
    EXPECT_EQ (static_cast<double> (element["size"]), 0.125);
    EXPECT_EQ (static_cast<int> (element["vt_rate"]), 4);
}

// readState limits each depth to 0..0.5 and the rate to rows 0..16. A missing depth reads as 0 and
// a missing rate as 13, so each read replaces whatever came before rather than merging with it.
TEST_F (Vary, readingAnElementLimitsItsValues)
{
    const struct
    {
        const char* size;
        const char* rate;
        float depth;
        int rateIndex;
    } cases[] = {
        { "0.8", "20", 0.5f, 16 },
        { "0.2", "-5", 0.2f, 0 },
        { "-1", nullptr, 0.0f, 13 },
        { nullptr, "3", 0.0f, 3 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree element ("VARY");
        if (c.size != nullptr)
            element.setProperty ("size", juce::String (c.size).getDoubleValue(), nullptr);
        if (c.rate != nullptr)
            element.setProperty ("vt_rate", juce::String (c.rate).getIntValue(), nullptr);
        // This property names a switch, which has no entry, so reading it must leave index 3 at
        // depth 0.
        element.setProperty ("freeze", 0.3, nullptr); // a switch never gets a depth
        vary().readState (element);
        EXPECT_FLOAT_EQ (vary().getDepth (indexOf ("size")), c.depth);
        EXPECT_EQ (vary().getDepth (3), 0.0f);
        EXPECT_EQ (vary().getRateIndex(), c.rateIndex);
    }

    vary().setDepth (indexOf ("mod"), 0.3f);
    // An invalid tree resets every depth and the rate to their defaults, which leaves no entry
    // active.
    vary().readState (juce::ValueTree());
    EXPECT_EQ (vary().getDepth (indexOf ("mod")), 0.0f);
    EXPECT_EQ (vary().getRateIndex(), 13);
    EXPECT_EQ (vary().getActiveCount(), 0);
}
