/*
 * Puts every parameter at a host-style random value before each restore, program switch, preset
 * load, undo and redo, so that a value left over from before cannot pass for the right one.
 * impliedBy recomputes from a chunk's XML the normalised value each parameter must then hold.
 * HostEar shows what the host is told when a restore corrects a switch left between steps. The
 * last tests edit a saved chunk's text, including a chunk decoded from Base64, and check that the
 * values land on the default or the limit each case names.
 */
#include "processor/StateTestSupport.h"

using namespace aurelle_test;

// What a restore, a program switch, a preset load and undo/redo leave in every parameter: the
// exact normalised value the state implies, whatever the host had set before, and numbers in
// the state that no reader may take whole.
namespace
{
    juce::String chunkText (const juce::MemoryBlock& block)
    {
        // Takes the text between the 8 header bytes and the closing zero byte, by block size.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
    }

    bool isDiscrete (const juce::RangedAudioParameter& p)
    {
        // Switches and choices are the parameters with a step grid; every other parameter counts
        // as continuous.
        return dynamic_cast<const juce::AudioParameterBool*> (&p) != nullptr || dynamic_cast<const juce::AudioParameterChoice*> (&p) != nullptr;
    }

    // A host-style random value: anywhere for a continuous parameter, strictly between two steps
    // (never within a tenth of a step of one) for a switch or a choice.
    float randomNormalised (const juce::RangedAudioParameter& p, juce::Random& random)
    {
        if (!isDiscrete (p))
            return random.nextFloat();

        // A parameter of n steps has n - 1 gaps between them, each 1 / (n - 1) wide in the
        // normalised range.
        const auto steps = static_cast<float> (p.getNumSteps() - 1);
        const auto below = static_cast<float> (random.nextInt (p.getNumSteps() - 1));
        // Picks a gap, then a point in its middle 80 %: for a switch with 2 steps, steps is 1 and
        // below is 0, so the value falls between 0.1 and 0.9.
        return (below + 0.1f + 0.8f * random.nextFloat()) / steps;
    }

    // The normalised value of every parameter that a state chunk implies: its "PARAM" value
    // snapped into the range, or the default.
    std::vector<float> impliedBy (canyon_bloom::CanyonBloomProcessor& processor, const juce::MemoryBlock& chunk)
    {
        // No null check, so the chunk must hold valid XML.
        const auto xml = juce::parseXML (chunkText (chunk));
        std::vector<float> implied;
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            auto target = ranged->getDefaultValue();
            // Scans every PARAM child, so if an id appeared twice the last matching child would
            // set target.
            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == ranged->getParameterID())
                    target = ranged->convertTo0to1 (static_cast<float> (child->getDoubleAttribute ("value")));
            implied.push_back (target);
        }
        return implied;
    }

    // Counts what a host hears of one parameter.
    struct HostEar final : juce::AudioProcessorListener
    {
        int index = -1;
        std::vector<float> heard;
        // Records every value the host is told for the watched index, so a missing or repeated
        // notification shows as a different vector.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override
        {
            if (i == index)
                heard.push_back (v);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };
}

class StateRestore : public StateFixture
{
protected:
    // A fixed seed makes the random values repeat from run to run.
    juce::Random random{ 20261216 };

    void setEverythingAtRandom()
    {
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged->setValueNotifyingHost (randomNormalised (*ranged, random));
        }
    }

    void expectValues (const std::vector<float>& expected, const char* after)
    {
        const auto& parameters = processor.getParameters();
        // expected must follow getParameters' order and length; a tolerance of 1e-6 allows only
        // float rounding.
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR (parameters[i]->getValue(), expected[static_cast<size_t> (i)], 1.0e-6f)
                << after << ": " << parameters[i]->getName (64);
    }

    std::vector<float> values()
    {
        std::vector<float> v;
        for (auto* p : processor.getParameters())
            v.push_back (p->getValue());
        return v;
    }
};

TEST_F (StateRestore, everyParameterReadsBackWhatTheRestoredStateImplies)
{
    // Forty random states, each saved, overwritten with other random values, then restored.
    for (int trial = 0; trial < 40; ++trial)
    {
        setEverythingAtRandom();
        const auto saved = saveState (processor);
        // Computed from the saved text rather than the values set before saving, so discrete
        // parameters are compared with what the chunk actually stores.
        const auto implied = impliedBy (processor, saved);
        setEverythingAtRandom();
        restoreState (processor, saved);
        expectValues (implied, "restore");
    }
}

TEST_F (StateRestore, aSwitchLeftBetweenStepsIsSetAndTheHostHearsIt)
{
    auto& freeze = parameter ("freeze");
    freeze.setValueNotifyingHost (0.0f);
    const auto saved = saveState (processor);

    freeze.setValueNotifyingHost (0.3f); // still "off" in the tree, 0.3 to the host
    HostEar ear;
    ear.index = freeze.getParameterIndex();
    processor.addListener (&ear);
    restoreState (processor, saved);
    processor.removeListener (&ear);

    EXPECT_EQ (freeze.getValue(), 0.0f);
    // Exactly one notification, of 0: the restore must tell the host even though the tree already
    // held off.
    EXPECT_EQ (ear.heard, std::vector<float>{ 0.0f });
}

TEST_F (StateRestore, programsPresetsAndUndoLeaveExactValuesToo)
{
    // Each program is set once to record its values, then set again over random values and must
    // reproduce them exactly.
    for (int program = 1; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram (program);
        const auto expected = values();
        setEverythingAtRandom();
        processor.setCurrentProgram (program);
        expectValues (expected, "program switch");
    }

    // A temporary file with the preset extension, removed when scratch goes out of scope.
    const juce::TemporaryFile scratch (".vtpreset");
    const auto& file = scratch.getFile();
    processor.setCurrentProgram (3);
    const auto presetValues = values();
    // Written through toFileText rather than the store, so only loadUserPreset is under test.
    ASSERT_TRUE (file.replaceWithText (ambient::UserPresetStore::toFileText (processor.createPresetTree())));

    setEverythingAtRandom();
    ASSERT_TRUE (processor.loadUserPreset (file));
    expectValues (presetValues, "preset load");

    setEverythingAtRandom();
    const auto before = values(); // in-between values, which the snapshot stores snapped
    // Takes a snapshot of the random in-between values.
    processor.pushHistory();
    const auto snapshot = processor.createPresetTree();
    processor.setCurrentProgram (5);
    const auto afterProgram = values();
    setEverythingAtRandom();
    processor.undo(); // back over the in-between values to the snapshot of them
    processor.undo();
    std::vector<float> snapped;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto child = snapshot.getChildWithProperty ("id", ranged->getParameterID());
        // The snapshot holds values in real units; converting them back gives the normalised
        // values undo must restore.
        snapped.push_back (ranged->convertTo0to1 (static_cast<float> (static_cast<double> (child["value"]))));
    }
    expectValues (snapped, "undo");
    // A switch keeps an in-between value as it was set (a choice stores its index), so there
    // the undo visibly returns the snapped value, not the host's.
    for (size_t i = 0; i < before.size(); ++i)
        if (dynamic_cast<juce::AudioParameterBool*> (processor.getParameters()[static_cast<int> (i)]) != nullptr)
            EXPECT_NE (snapped[i], before[i]);

    processor.redo();
    expectValues (afterProgram, "redo");
}

TEST_F (StateRestore, numbersNoReaderCanTakeWholeGoToDefaultsOrLimits)
{
    const auto saved = chunkText (saveState (processor));
    // The saved text with the value behind the first occurrence of marker replaced.
    const auto replaced = [&saved] (const juce::String& marker, const char* text)
    {
        // Finds where the value starts, just after marker, and keeps everything from the next
        // quote on; marker must occur in the saved text, or indexOf gives -1 and the splice lands
        // in the wrong place.
        const auto start = saved.indexOf (marker) + marker.length();
        return saved.substring (0, start) + text + saved.substring (saved.indexOfChar (start, '"'));
    };
    const auto withValue = [&] (const char* id, const char* text)
    {
        return replaced (juce::String ("id=\"") + id + "\" value=\"", text);
    };
    const auto withRoot = [&] (const char* attribute, const char* text)
    {
        // The leading space makes the marker match a whole attribute name, not the end of a longer
        // one.
        return replaced (juce::String (" ") + attribute + "=\"", text);
    };
    const auto withVary = [&saved] (const char* attributes)
    {
        // A saved default chunk has an empty VARY element, which this swaps for one carrying the
        // given attributes.
        return saved.replace ("<VARY/>", juce::String ("<VARY ") + attributes + "/>");
    };

    const auto defaultOf = [this] (const char* id)
    { return parameter (id).getDefaultValue(); };
    const auto normalised = [this] (const char* id)
    { return parameter (id).getValue(); };

    const struct
    {
        const char* name;
        juce::String text;
        std::function<void()> check;
    } cases[] = {
        { "an exponent beyond every int", withValue ("size", ".111000000e111111111110.0"),
          [&]
          { EXPECT_EQ (normalised ("size"), defaultOf ("size")); } },
        { "a NaN value", withValue ("highcut", "nan"), [&]
          { EXPECT_EQ (normalised ("highcut"), defaultOf ("highcut")); } },
        { "an infinite value", withValue ("highcut", "-inf"), [&]
          { EXPECT_EQ (normalised ("highcut"), defaultOf ("highcut")); } },
        { "a word", withValue ("highcut", "loud"), [&]
          { EXPECT_EQ (normalised ("highcut"), defaultOf ("highcut")); } },
        { "a number with text behind it", withValue ("mix", "50abc"), [&]
          { EXPECT_EQ (normalised ("mix"), defaultOf ("mix")); } },
        { "a value beyond the double range", withValue ("lowcut", "1e400"), [&]
          { EXPECT_EQ (normalised ("lowcut"), defaultOf ("lowcut")); } },
        { "a finite value above the range is limited", withValue ("highcut", "3.5e300"), [&]
          { EXPECT_EQ (normalised ("highcut"), 1.0f); } },
        { "a long negative choice index is limited", withValue ("type", "-99999999999999999999"), [&]
          { EXPECT_EQ (normalised ("type"), 0.0f); } },
        { "a random amount beyond the double range", withRoot ("randomAmount", "1e999999999999"),
          [&]
          { EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.3f); } },
        { "a program index beyond every int", withRoot ("preset", "99999999999999999999"),
          [&]
          { EXPECT_EQ (processor.getCurrentProgram(), processor.getNumPrograms() - 1); } },
        { "a program index past the list", withRoot ("preset", "9"),
          [&]
          { EXPECT_EQ (processor.getCurrentProgram(), processor.getNumPrograms() - 1); EXPECT_EQ (normalised ("size"), defaultOf ("size")); } },
        { "a negative program index", withRoot ("preset", "-3"), [&]
          { EXPECT_EQ (processor.getCurrentProgram(), 0); } },
        { "a program index that is no number", withRoot ("preset", "e5"), [&]
          { EXPECT_EQ (processor.getCurrentProgram(), 0); } },
        { "Vary depths and rate beyond every int", withVary ("size=\"9e9999999999\" mix=\"0.25\" vt_rate=\"77777777777777777777\""),
          [&]
          {
              auto& vary = processor.getVary();
              EXPECT_EQ (vary.getDepth (vary.indexOf ("size")), 0.0f);
              EXPECT_EQ (vary.getDepth (vary.indexOf ("mix")), 0.25f);
              // A rate far beyond int is limited to 16, while the unreadable depth goes to 0 and
              // the readable mix depth is kept.
              EXPECT_EQ (vary.getRateIndex(), 16);
          } },
        { "a negative Vary rate far beyond an int", withVary ("vt_rate=\"-1e99\""), [&]
          { EXPECT_EQ (processor.getVary().getRateIndex(), 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set ("size", 10.0f);
        set ("highcut", 5000.0f);
        set ("lowcut", 500.0f);
        set ("mix", 80.0f);
        set ("type", 3.0f);
        // Values and a program that differ from the defaults in the chunk, so a check can tell a
        // chunk that was taken from one that was rejected.
        processor.setCurrentProgram (2);
        restoreState (processor, makeChunk (c.text));
        // The chunk was saved from a default processor named Init, so after program 2 that name
        // only returns if the chunk was accepted.
        ASSERT_EQ (processor.getCurrentPresetName(), "Init") << c.text; // the chunk was taken
        c.check();
    }
}

TEST_F (StateRestore, theFuzzersChunkWithAnExponentBeyondEveryIntIsRestoredSafely)
{
    // Found by fuzzing: JUCE's own reader overflowed an int on this value's exponent.
    juce::MemoryOutputStream decoded;
    // The decoded bytes are restored as they stand; the checks below depend only on the two
    // parameters the existing comment names.
    ASSERT_TRUE (juce::Base64::convertFromBase64 (
        decoded,
        "VkMyIaCGAQA8P3htbCB2ZXJzaW9uPSIxLjAiIGVuY29kaW5nPSJVVEYtOCIvPi4/PiA8UEFSQU1TPjxQQVJBTSBpZD0idHlwYW4iIHZhbHVlPSIuMTEx"
        "MDAwMDAwZTExMTExMTExMTExMC4wIi8+PFBBUkFNIGlkPSJkZWNheSIgdnZhbHVlPSIxMC4wIi8+PEVYVFJBLz48VkFSWS8+PC9QUkFBTVM+AA=="));
    const auto chunk = decoded.getMemoryBlock();
    set ("size", 10.0f);
    // Size and decay are moved first, so a return to their defaults is visible.
    set ("decay", 9.0f);
    restoreState (processor, chunk);

    // Accepted: nothing names size, and decay's child has no "value", so both return to their defaults.
    EXPECT_EQ (parameter ("size").getValue(), parameter ("size").getDefaultValue());
    EXPECT_EQ (parameter ("decay").getValue(), parameter ("decay").getDefaultValue());
}
