/*
 * Checks the reverb processor's parameter set against fixed tables. It covers IDs, names and
 * order, float ranges with their defaults and the skews derived from their centres, and the
 * switches and the space choice. It also tests the text conversions valueToText and textToValue,
 * typed text clamped to a range, NaN and infinite normalised values sent by a host, and
 * skewForCentre's fallback to a linear range. The ParameterSet fixture owns one processor and
 * looks parameters up by ID in its value tree state.
 */
#include "processor/Parameters.h"
#include "reverb/CanyonBloomProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
    // centre is the value the range should map to its normalised midpoint, or none for a linear
    // range.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        float minimum, maximum, defaultValue, centre;
    };

    // Marks a row without a centre; only ever compared exactly, never used as a value.
    constexpr float none = -1.0f;

    // The product's parameters in processor order; a skew is expected wherever a centre is given.
    const ParameterRow floatRows[] = {
        { "size", "Size", 0.0f, 100.0f, 40.0f, none },
        { "damping", "Damping", 0.0f, 100.0f, 40.0f, none },
        { "width", "Width", 0.0f, 200.0f, 100.0f, none },
        { "mix", "Mix", 0.0f, 100.0f, 30.0f, none },
        { "decay", "Decay", 0.1f, 30.0f, 2.5f, 2.5f },
        { "predelay", "Pre-Delay", 0.0f, 250.0f, 10.0f, 40.0f },
        { "early", "Early Refl.", 0.0f, 100.0f, 50.0f, none },
        { "diffusion", "Diffusion", 0.0f, 100.0f, 70.0f, none },
        { "highcut", "High Cut", 1000.0f, 20000.0f, 20000.0f, 6000.0f },
        { "lowcut", "Low Cut", 20.0f, 1000.0f, 40.0f, 150.0f },
        { "mod", "Modulation", 0.0f, 100.0f, 15.0f, none },
        { "output", "Output", -24.0f, 12.0f, 0.0f, none },
    };

    class ParameterSet : public ::testing::Test
    {
    protected:
        canyon_bloom::CanyonBloomProcessor processor;

        juce::RangedAudioParameter& parameter (const char* id)
        {
            // Looks a parameter up by ID in the processor's value tree state, recording a failure
            // if none exists.
            auto* p = processor.getValueTreeState().getParameter (id);
            EXPECT_NE (p, nullptr) << id;
            return *p;
        }
    };
}

TEST_F (ParameterSet, idsAndNamesAreInProcessorOrder)
{
    const char* expected[][2] = {
        { "size", "Size" },
        { "damping", "Damping" },
        { "width", "Width" },
        { "freeze", "Freeze" },
        { "mix", "Mix" },
        { "type", "Space" },
        { "decayman", "Manual Decay" },
        { "decay", "Decay" },
        { "predelay", "Pre-Delay" },
        { "early", "Early Refl." },
        { "diffusion", "Diffusion" },
        { "highcut", "High Cut" },
        { "lowcut", "Low Cut" },
        { "mod", "Modulation" },
        { "output", "Output" },
    };

    const auto& parameters = processor.getParameters();
    // Fifteen parameters: the twelve float rows plus freeze, decayman and type.
    ASSERT_EQ (parameters.size(), 15);

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), expected[i][0]) << i;
        // getName (100) allows up to 100 characters, more than any name here has, so the full name
        // is compared.
        EXPECT_EQ (withId->getName (100), expected[i][1]) << i;
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
        EXPECT_TRUE (withId->getLabel().isEmpty()) << i;
        EXPECT_TRUE (withId->isAutomatable()) << i;
    }
}

TEST_F (ParameterSet, floatRangesDefaultsAndSkewsFollowTheirCentres)
{
    for (const auto& row : floatRows)
    {
        SCOPED_TRACE (row.id);
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (&parameter (row.id));
        ASSERT_NE (p, nullptr);

        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (range.start, row.minimum);
        EXPECT_EQ (range.end, row.maximum);
        EXPECT_EQ (range.interval, 0.0f);
        // The default is read back through the normalised value, so the check also covers the
        // range's conversion.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue()), row.defaultValue);

        if (row.centre == none)
        {
            EXPECT_EQ (range.skew, 1.0f);
        }
        else
        {
            // The skew that maps 0.5 to the centre. For decay, 0.1 to 30 with centre 2.5, the
            // proportion is 2.4 / 29.9 ≈ 0.0803, giving log 0.5 / log 0.0803 ≈ 0.275.
            const auto expectedSkew = std::log (0.5f) / std::log ((row.centre - row.minimum) / (row.maximum - row.minimum));
            EXPECT_FLOAT_EQ (range.skew, expectedSkew);
            // The tolerance is relative to the centre, for example 0.6 Hz for the high cut's 6000
            // Hz.
            EXPECT_NEAR (range.convertFrom0to1 (0.5f), row.centre, row.centre * 1.0e-4f);
        }
    }
}

TEST_F (ParameterSet, outputIsLinearWithZeroDecibelsAtTwoThirds)
{
    auto& output = parameter ("output");
    EXPECT_EQ (output.getNormalisableRange().skew, 1.0f);
    // Linear from -24 to 12, so 0 dB lies 24 of 36 dB up, at 2/3 of the range.
    EXPECT_NEAR (output.getDefaultValue(), 2.0f / 3.0f, 1.0e-6f);
}

TEST_F (ParameterSet, switchesAndSpaceChoice)
{
    for (const auto* id : { "freeze", "decayman" })
    {
        auto* p = dynamic_cast<juce::AudioParameterBool*> (&parameter (id));
        ASSERT_NE (p, nullptr) << id;
        // Both switches start off.
        EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue(), 0.0f) << id;
    }

    auto* type = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("type"));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->choices, juce::StringArray ({ "Room", "Chamber", "Hall", "Plate", "Cathedral" }));
    // The default index is 1, the second of the five spaces.
    EXPECT_EQ (type->getIndex(), 1);
    EXPECT_EQ (type->getCurrentValueAsText(), "Chamber");
}

TEST (ParameterText, valueToTextChoosesDecimalsByMagnitude)
{
    // Values below 10 get two decimals and those from 10 to 100 get one. Hertz from 1000 are shown
    // in kHz with two decimals, and a dB value that rounds to zero prints without a minus. 9.999
    // gives "10.00 %", so the decimals are chosen from the unrounded value, and an empty unit adds
    // no space.
    const struct
    {
        float value;
        const char* unit;
        const char* text;
    } cases[] = {
        { 40.0f, "%", "40.0 %" },
        { 2.5f, "s", "2.50 s" },
        { 10.0f, "ms", "10.0 ms" },
        { 150.0f, "Hz", "150 Hz" },
        { 999.9f, "Hz", "999.9 Hz" },
        { 1000.0f, "Hz", "1.00 kHz" },
        { 6000.0f, "Hz", "6.00 kHz" },
        { 20000.0f, "Hz", "20.00 kHz" },
        { -24.0f, "dB", "-24.0 dB" },
        { 0.0f, "dB", "0.00 dB" },
        { 0.004f, "dB", "0.00 dB" },
        { -0.004f, "dB", "0.00 dB" },
        { 9.999f, "%", "10.00 %" },
        { 123.4567f, "ms", "123.457 ms" },
        { 5.0f, "", "5.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::valueToText (c.value, c.unit), c.text) << c.value << " " << c.unit;
}

TEST (ParameterText, textToValueReadsWhatValueToTextWrites)
{
    // Leading spaces, a k or K before the unit and a bare number are all read; text with no number
    // at its start, empty text included, gives 0.
    const struct
    {
        const char* text;
        const char* unit;
        float value;
    } cases[] = {
        { "40.0 %", "%", 40.0f },
        { "  2.50 s", "s", 2.5f },
        { "150 Hz", "Hz", 150.0f },
        { "6.00 kHz", "Hz", 6000.0f },
        { "6k", "Hz", 6000.0f },
        { "1.5 KHZ", "Hz", 1500.0f },
        { "6000", "Hz", 6000.0f },
        { "-24.0 dB", "dB", -24.0f },
        { "2 kdB", "dB", 2.0f }, // the suffix only means kilo for hertz
        { "loud", "dB", 0.0f },
        { "", "%", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ambient::textToValue (c.text, c.unit), c.value) << c.text;
}

TEST_F (ParameterSet, hostTypedTextIsLimitedToTheRange)
{
    auto& highCut = parameter ("highcut");
    EXPECT_FLOAT_EQ (highCut.convertFrom0to1 (highCut.getValueForText ("6.00 kHz")), 6000.0f);
    // A bare 6 is read as 6 Hz, below the 1000 Hz minimum, so it is clamped up to 1000 rather than
    // taken as kilohertz.
    EXPECT_FLOAT_EQ (highCut.convertFrom0to1 (highCut.getValueForText ("6")), 1000.0f);
    EXPECT_EQ (highCut.getText (highCut.convertTo0to1 (6000.0f), 100), "6.00 kHz");

    auto& mix = parameter ("mix");
    // 250 % lies above the mix range and is clamped to 100.
    EXPECT_FLOAT_EQ (mix.convertFrom0to1 (mix.getValueForText ("250 %")), 100.0f);
}

// A number typed beyond the range, however it is written, reaches the nearer end; text with no
// number at its start still reads as 0.
TEST_F (ParameterSet, numbersTypedBeyondAnyRangeReachTheNearerEnd)
{
    const auto fiveAnd70Zeros = "5" + std::string (70, '0');
    // Infinities, overflowing exponents and 71-digit numerals go to the nearer end. 1e39 lies
    // beyond the float range, though not the double range, and is still clamped. A tiny value
    // reads as 0, and nan or a word gives 0 as well, which lies inside the output range.
    const struct
    {
        const char* id;
        std::string text;
        float value;
    } cases[] = {
        { "output", "-inf", -24.0f },
        { "output", "-inf dB", -24.0f },
        { "output", "inf", 12.0f },
        { "output", "+Infinity dB", 12.0f },
        { "output", "nan", 0.0f },
        { "highcut", "1e309", 20000.0f },
        { "highcut", "-1e309 kHz", 1000.0f },
        { "highcut", "1e39", 20000.0f },
        { "highcut", "-1e39", 1000.0f },
        { "size", fiveAnd70Zeros, 100.0f },
        { "size", "-" + fiveAnd70Zeros + " %", 0.0f },
        { "size", "1e-400 %", 0.0f },
        { "decay", "1e400 s", 30.0f },
        { "predelay", "inf ms", 250.0f },
        { "mix", "quiet", 0.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText (c.text)), c.value) << c.id << " \"" << c.text << "\"";
    }
}

// JUCE's VST3 wrapper passes a host's normalised value on as it came: a NaN keeps the value the
// parameter had, for the parameter, what the engine reads and the state; an infinity goes to its
// end, as JUCE limits it.
TEST_F (ParameterSet, aNormalisedValueFromTheHostThatIsNoNumberChangesNothing)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* id;
        float before; // in the parameter's units
        float sent; // normalised
        float after;
    } cases[] = {
        { "size", 62.0f, nan, 62.0f },
        { "decay", 4.0f, nan, 4.0f },
        { "output", -6.0f, nan, -6.0f },
        { "freeze", 1.0f, nan, 1.0f },
        { "type", 3.0f, nan, 3.0f },
        { "size", 62.0f, infinity, 100.0f },
        { "size", 62.0f, -infinity, 0.0f },
        { "type", 3.0f, infinity, 4.0f },
        { "freeze", 1.0f, -infinity, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // First sets a known value, so the NaN cases can show that exactly this value survives.
        p.setValueNotifyingHost (p.convertTo0to1 (c.before));
        p.setValueNotifyingHost (c.sent);

        // The kept value must agree wherever it is read: the parameter, the tree state's raw
        // value, the processor's value pointer and the displayed text.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), c.after) << c.id << " sent " << c.sent;
        EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue (c.id)->load(), c.after) << c.id;
        EXPECT_FLOAT_EQ (processor.getValuePointer (c.id)->load(), c.after) << c.id;
        EXPECT_EQ (p.getCurrentValueAsText(), p.getText (p.convertTo0to1 (c.after), 100)) << c.id;
        // What a control converts a NaN it is told of into: the value the parameter kept.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (nan), p.convertFrom0to1 (p.getValue())) << c.id;
    }

    juce::MemoryBlock state;
    // After all cases the saved state must hold a plain finite number for each of the 15
    // parameters; containsOnly refuses text such as nan or inf.
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    int values = 0;
    for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto text = child->getStringAttribute ("value");
        EXPECT_TRUE (std::isfinite (text.getDoubleValue()) && text.containsOnly ("0123456789.-e")) << child->getStringAttribute ("id") << " = " << text;
        ++values;
    }
    EXPECT_EQ (values, 15);
}

TEST (ParameterSkew, centreOnOrOutsideTheRangeLeavesItLinear)
{
    // A centre at either end, outside the range or NaN gives skew 1, while 25 in 0 to 100 gives
    // log 0.5 / log 0.25 = 0.5.
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, 0.0f), 1.0f);
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, 100.0f), 1.0f);
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, -1.0f), 1.0f);
    EXPECT_EQ (ambient::skewForCentre (0.0f, 100.0f, std::nanf ("")), 1.0f);
    EXPECT_FLOAT_EQ (ambient::skewForCentre (0.0f, 100.0f, 25.0f), 0.5f);
}
