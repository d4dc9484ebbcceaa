#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace ambient
{
    // The one way the processor reads numbers from text that came from outside: state chunks,
    // preset files, values typed into a host's parameter field. JUCE 7.0.5's own readers
    // (String::getDoubleValue, String::getIntValue and the juce::var conversions built on them)
    // accumulate digits and exponents in plain ints, which overflows (undefined behaviour) on
    // long numerals, so no such text may reach them.

    // The longest numeral accepted. JUCE writes a double in at most 17 significant digits with
    // an exponent; anything much longer came from somewhere else.
    inline constexpr int maxNumeralLength = 64;

    // The finite number a whole text spells, or nothing. Accepted: optional white space, an
    // optional sign, digits with an optional fraction (or a fraction alone), an optional
    // exponent, optional white space; at most maxNumeralLength characters of numeral; no "inf"
    // or "nan", no hexadecimal, no trailing text. Locale-independent, and a numeral beyond the
    // double range is refused rather than read as infinity.
    std::optional<double> readNumber (const juce::String& text);

    // The number at the start of a text (after white space), the rest being a unit or the like;
    // nothing when the text does not start with a numeral. numeralEnd receives the index of the
    // first character after the numeral.
    std::optional<double> readLeadingNumber (const juce::String& text, int& numeralEnd);

    // The number a value typed into a parameter's field starts with (after white space), for a
    // value that the parameter's range then limits: as readLeadingNumber, except that a numeral
    // of any length is read as the number it spells, one beyond the double range reads as the
    // infinity of its sign (one too small for it as 0), and so does "inf" or "infinity" in any
    // case, signed or not. "nan" is no number.
    std::optional<double> readTypedNumber (const juce::String& text, int& numeralEnd);

    // The number a property holds: a finite number var as it stands, a text var through
    // readNumber, nothing for anything else.
    std::optional<double> readNumber (const juce::var& value);

    // A property read as a number, limited to lowest..highest and truncated toward zero; the
    // fallback when it holds no number. The limit comes first, so the conversion is defined.
    int readLimitedInt (const juce::var& value, int lowest, int highest, int fallback);

    // The value limited to what a float can hold, so narrowing it is defined.
    double limitToFloatRange (double value) noexcept;
}
