/*
 * Tests the number readers used for stored state and for text typed into parameters. readNumber
 * accepts only a whole, well-formed, finite text, refusing numerals that are too long.
 * readLeadingNumber reads a number at the start of a text and reports where it ended, and
 * readTypedNumber does the same but keeps the sign of values beyond the double range.
 * readLimitedInt and limitToFloatRange clamp to a range. A last test runs readNumbersFromText over
 * a parsed XML state to show which attributes become doubles, which are dropped and which stay
 * text.
 */
#include "processor/NumberReading.h"
#include "processor/StateFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace
{
    // An empty optional, the result expected for every text that is refused.
    const auto none = std::optional<double>();
}

TEST (NumberReading, wholeTextsAreNumbersOnlyWhenWellFormedFiniteAndShort)
{
    // 64 ones are read as a number and 65 are not, which marks the length limit exactly.
    const auto sixtyFourDigits = juce::String::repeatedString ("1", 64);
    const auto sixtyFiveDigits = juce::String::repeatedString ("1", 65);

    // Accepted forms include a sign, a point with no digit on one side, an exponent in either case
    // and surrounding spaces. Refused ones include exponents that overflow or underflow, signs or
    // exponents without digits, words for NaN or infinity, hex, a comma decimal, trailing letters
    // and two numbers.
    const struct
    {
        juce::String text;
        std::optional<double> expected;
    } cases[] = {
        { "0", 0.0 },
        { "40", 40.0 },
        { "-2.5", -2.5 },
        { "+3", 3.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e-05", 1.0e-5 },
        { "2.5E3", 2500.0 },
        { "0.300000011920929", 0.300000011920929 },
        { "  7  ", 7.0 },
        { "1e308", 1.0e308 },
        { sixtyFourDigits, std::stod (sixtyFourDigits.toStdString()) },
        // the exponent that overflowed JUCE's reader, and its relatives
        { ".111000000e111111111110.0", none },
        { ".111000000e111111111110", none },
        { "1e-99999999999", none },
        { "1e400", none },
        { "-1e400", none },
        { sixtyFiveDigits, none },
        { "", none },
        { " ", none },
        { ".", none },
        { "-", none },
        { "1e", none },
        { "1e+", none },
        { "e5", none },
        { "nan", none },
        { "inf", none },
        { "-infinity", none },
        { "0x10", none },
        { "1,5", none },
        { "12abc", none },
        { "--1", none },
        { "1 2", none },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::readNumber (c.text), c.expected) << "\"" << c.text << "\"";
}

TEST (NumberReading, leadingNumbersStopWhereTheUnitBegins)
{
    // end is the index just past the number: 4 for "6.00 kHz", where the space begins, and 3 for
    // "2e3x", where the x begins.
    const struct
    {
        const char* text;
        std::optional<double> expected;
        int end;
    } cases[] = {
        { "6.00 kHz", 6.0, 4 },
        { " 150 Hz", 150.0, 4 },
        { "40.0 %", 40.0, 4 },
        { "2e3x", 2000.0, 3 },
        { "3e", 3.0, 1 }, // an "e" without exponent digits is the unit's
        { "5e+k", 5.0, 1 },
        { "-0.5s", -0.5, 4 },
        { "dB", std::nullopt, 0 },
        { "1e111111111110 Hz", std::nullopt, 14 },
    };

    for (const auto& c : cases)
    {
        int end = -1;
        EXPECT_EQ (ambient::readLeadingNumber (c.text, end), c.expected) << c.text;
        // end is checked only for texts that yield a number.
        if (c.expected)
            EXPECT_EQ (end, c.end) << c.text;
    }
}

// Typed into a parameter's field, a number beyond the double range, an infinity or an overlong
// numeral still names a side of the range, which the parameter's limit then takes.
TEST (NumberReading, typedNumbersBeyondTheDoubleRangeKeepTheirSide)
{
    const auto infinity = std::numeric_limits<double>::infinity();
    // A 71-character numeral, beyond the length readNumber accepts, and a 403-character decimal
    // with 400 zeros before its 1, far below the smallest double.
    const auto fiveAnd70Zeros = "5" + std::string (70, '0');
    const auto tinyDecimal = "0." + std::string (400, '0') + "1";
    // Overflow keeps its sign as an infinity, so "0.00001e400", still 1e395, gives infinity;
    // underflow gives a zero of the same sign; overlong numerals are still read in full, with end
    // just past their last digit.
    const struct
    {
        std::string text;
        std::optional<double> expected;
        int end;
    } cases[] = {
        { "inf", infinity, 3 },
        { "-inf dB", -infinity, 4 },
        { " +Infinity s", infinity, 10 },
        { "INF", infinity, 3 },
        { "1e309", infinity, 5 },
        { "-1e309 Hz", -infinity, 6 },
        { "1e400 s", infinity, 5 },
        { "0.00001e400", infinity, 11 },
        { "1e-400", 0.0, 6 },
        { "-1e99999999999999999999", -infinity, 23 },
        { "-1e-99999999999999999999", -0.0, 24 },
        { fiveAnd70Zeros, 5.0e70, 71 },
        { "-" + fiveAnd70Zeros + " %", -5.0e70, 72 },
        { tinyDecimal, 0.0, 403 },
        { "6.00 kHz", 6.0, 4 },
        { "nan", std::nullopt, 0 },
        { "-nan", std::nullopt, 0 },
        { "loud", std::nullopt, 0 },
    };

    for (const auto& c : cases)
    {
        int end = -1;
        const auto read = ambient::readTypedNumber (c.text, end);
        EXPECT_EQ (read.has_value(), c.expected.has_value()) << c.text;
        if (read && c.expected)
        {
            EXPECT_EQ (*read, *c.expected) << c.text;
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is compared separately to
            // catch a lost minus on an underflowed negative.
            EXPECT_EQ (std::signbit (*read), std::signbit (*c.expected)) << c.text;
            EXPECT_EQ (end, c.end) << c.text;
        }
    }
}

TEST (NumberReading, propertiesAndLimitedIntegers)
{
    // From a var, a double, an int or a numeric string is read, while NaN, infinity, void and an
    // array give nothing.
    EXPECT_EQ (ambient::readNumber (juce::var (0.25)), 0.25);
    EXPECT_EQ (ambient::readNumber (juce::var (7)), 7.0);
    EXPECT_EQ (ambient::readNumber (juce::var ("0.5")), 0.5);
    EXPECT_EQ (ambient::readNumber (juce::var (std::numeric_limits<double>::quiet_NaN())), none);
    EXPECT_EQ (ambient::readNumber (juce::var (std::numeric_limits<double>::infinity())), none);
    EXPECT_EQ (ambient::readNumber (juce::var()), none);
    EXPECT_EQ (ambient::readNumber (juce::var (juce::Array<juce::var>{ 1 })), none);

    // With readLimitedInt (value, 0, 8, -1) the number is clamped to 0 to 8 before it is cut
    // toward zero. Text that is no number and a void var both give the fallback -1.
    const struct
    {
        juce::var value;
        int expected;
    } cases[] = {
        { "4", 4 },
        { "4.9", 4 }, // toward zero
        { "-4.9", 0 }, // limited first
        { "99999999999999999999", 8 }, // far beyond an int: limited, never converted whole
        { "-99999999999999999999", 0 },
        { 1.0e300, 8 },
        { "Velvet", -1 },
        { juce::var(), -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::readLimitedInt (c.value, 0, 8, -1), c.expected) << c.value.toString();

    // Values beyond the float range are clamped to plus or minus FLT_MAX, while values inside pass
    // unchanged.
    EXPECT_EQ (ambient::limitToFloatRange (1.0e300), static_cast<double> (FLT_MAX));
    EXPECT_EQ (ambient::limitToFloatRange (-1.0e300), -static_cast<double> (FLT_MAX));
    EXPECT_EQ (ambient::limitToFloatRange (12.5), 12.5);
}

TEST (StateFormat, numbersFromOutsideBecomeDoublesOrGo)
{
    // Attributes on PARAMS, PARAM and VARY are candidates for conversion, while EXTRA's attribute
    // and the presetName are left as text.
    auto xml = juce::parseXML ("<PARAMS randomAmount=\"1e999\" preset=\" 4 \" presetName=\"12\">"
                               "<PARAM id=\"size\" value=\".111000000e111111111110.0\"/>"
                               "<PARAM id=\"mix\" value=\"3.5e300\"/>"
                               "<PARAM id=\"width\" value=\"25\"/>"
                               "<EXTRA colour=\"1e999\"/>"
                               "<VARY id=\"size\" size=\"0.25\" mix=\"nan\" vt_rate=\"77777777777777777777\"/>"
                               "</PARAMS>");
    ASSERT_NE (xml, nullptr);
    auto tree = juce::ValueTree::fromXml (*xml);
    // Afterwards randomAmount's 1e999 is removed, " 4 " becomes 4.0, and size's overflowing value
    // is removed. Mix's 3.5e300 is kept, clamped to FLT_MAX, vary's NaN mix is removed, and its
    // 20-digit vt_rate is kept as a double.
    ambient::state_format::readNumbersFromText (tree);

    EXPECT_FALSE (tree.hasProperty ("randomAmount"));
    EXPECT_TRUE (tree["preset"].isDouble());
    EXPECT_EQ (static_cast<double> (tree["preset"]), 4.0);
    EXPECT_TRUE (tree["presetName"].isString()); // a name, not a number
    EXPECT_FALSE (tree.getChild (0).hasProperty ("value"));
    EXPECT_EQ (static_cast<double> (tree.getChild (1)["value"]), static_cast<double> (FLT_MAX));
    EXPECT_TRUE (tree.getChild (2)["value"].isDouble());
    EXPECT_EQ (static_cast<double> (tree.getChild (2)["value"]), 25.0);
    EXPECT_TRUE (tree.getChild (3)["colour"].isString()); // the product's own data is its business

    const auto vary = tree.getChild (4);
    EXPECT_EQ (vary["id"].toString(), "size");
    EXPECT_EQ (static_cast<double> (vary["size"]), 0.25);
    EXPECT_FALSE (vary.hasProperty ("mix"));
    EXPECT_EQ (static_cast<double> (vary["vt_rate"]), 77777777777777777777.0);
}
