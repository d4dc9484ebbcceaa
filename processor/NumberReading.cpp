/*
 * Parses decimal numbers out of text with two readers. readLeadingNumber copies a signed numeral,
 * with an optional fraction and exponent, into a fixed buffer of maxNumeralLength chars and
 * converts it with std::from_chars; it refuses anything too long or out of range. readTypedNumber
 * takes any length and reads "inf" or "infinity" in any case. It maps a numeral beyond the double
 * range to an infinity or zero of its sign instead of refusing it. Both report where the numeral
 * ended, even when no number is read. readNumber requires nothing but whitespace after the
 * numeral, and readLimitedInt clamps the result into a range.
 */
#include "processor/NumberReading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ambient
{
    namespace
    {
        using Numeral = std::array<char, maxNumeralLength>;

        bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

        // Reads the numeral at p into ascii (without a leading '+', which std::from_chars does
        // not take) and leaves p behind it. False when there is none or it is too long; an "e"
        // not followed by exponent digits ends the numeral in front of it.
        bool scanNumeral (juce::String::CharPointerType& p, Numeral& ascii, int& length)
        {
            length = 0;
            bool tooLong = false;

            const auto take = [&] (juce::juce_wchar c)
            {
                // Characters past the bound still move p but are dropped and mark the numeral as
                // too long, so the caller's end position lies past the whole numeral.
                if (length < maxNumeralLength)
                    ascii[static_cast<size_t> (length++)] = static_cast<char> (c);
                else
                    tooLong = true;
            };

            if (*p == '+' || *p == '-')
            {
                if (*p == '-')
                    take ('-');
                ++p;
            }

            int digits = 0;

            for (; isDigit (*p); ++p, ++digits)
                take (*p);

            if (*p == '.')
            {
                take ('.');
                ++p;

                for (; isDigit (*p); ++p, ++digits)
                    take (*p);
            }

            // digits counts both sides of the point, so ".5" and "5." pass but a lone "." or sign
            // does not; p has moved past them anyway.
            if (digits == 0)
                return false;

            // For "2e+3x" the exponent is copied as "e+3" and p stops at "x". For "2ex" q finds no
            // digit, nothing is taken and p stays on the "e", so the numeral is "2".
            if (*p == 'e' || *p == 'E')
            {
                auto q = p + 1;

                if (*q == '+' || *q == '-')
                    ++q;

                if (isDigit (*q))
                {
                    take ('e');

                    if (auto sign = *(p + 1); sign == '+' || sign == '-')
                        take (sign);

                    for (p = q; isDigit (*p); ++p)
                        take (*p);
                }
            }

            return !tooLong;
        }

        // What a numeral beyond the double range is nearest to: the infinity of its sign when
        // its leading digit stands at a power of ten above 0, else 0 of its sign.
        double outOfRange (const std::string& numeral)
        {
            const bool negative = !numeral.empty() && numeral.front() == '-';
            // find_first_of returns npos when there is no exponent; min turns that into the size,
            // so both ends stay in range.
            const auto mantissaEnd = std::min (numeral.find_first_of ("eE"), numeral.size());
            const auto point = std::min (numeral.find ('.'), mantissaEnd);

            // The power of ten of the leading non-zero digit, before the exponent.
            long long power = 0;
            bool found = false;
            for (size_t i = negative ? 1u : 0u; i < mantissaEnd && !found; ++i)
            {
                if (numeral[i] == '.' || numeral[i] == '0')
                    continue;
                found = true;
                // Digits before the point count down from point - 1, and digits after it go
                // negative. In "123.4" the "1" at index 0 with the point at 3 gives power 2. In
                // "0.004" the "4" at index 4 with the point at 1 gives -3.
                power = i < point ? static_cast<long long> (point - i) - 1 : -static_cast<long long> (i - point);
            }

            // The exponent saturates; any exponent past a few thousand decides alone.
            long long exponent = 0;
            bool negativeExponent = false;
            // Starts one past the "e"; with no exponent, mantissaEnd is the size and the loop does
            // not run.
            for (size_t i = mantissaEnd + 1; i < numeral.size(); ++i)
            {
                if (numeral[i] == '-')
                    negativeExponent = true;
                else if (numeral[i] >= '0' && numeral[i] <= '9')
                    exponent = std::min (exponent * 10 + (numeral[i] - '0'), 1000000000000LL);
            }

            const auto magnitude = power + (negativeExponent ? -exponent : exponent);
            // Called only for numerals out of range, so a magnitude above 0 means overflow.
            // "5e400" gives 0 + 400 and so infinity; "5e-400" gives -400 and so zero. An all-zero
            // mantissa leaves found false, which gives zero.
            const auto value = found && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
            return negative ? -value : value;
        }

        bool startsWithWord (juce::String::CharPointerType p, const char* word, int& length)
        {
            length = 0;
            // Compares case-insensitively against a lowercase word. The text's terminator differs
            // from every letter, so a text that is too short fails without being read past its
            // end.
            for (; word[length] != 0; ++length, ++p)
                if (juce::CharacterFunctions::toLowerCase (*p) != static_cast<juce::juce_wchar> (word[length]))
                    return false;
            return true;
        }

        std::optional<double> convert (const Numeral& ascii, int length)
        {
            double value = 0.0;
            const auto* end = ascii.data() + length;
            const auto [stop, error] = std::from_chars (ascii.data(), end, value, std::chars_format::general);

            if (error != std::errc() || stop != end || !std::isfinite (value))
                return std::nullopt;

            return value;
        }
    }

    std::optional<double> readLeadingNumber (const juce::String& text, int& numeralEnd)
    {
        auto p = text.getCharPointer();
        const auto start = p;

        while (p.isWhitespace())
            ++p;

        Numeral ascii{};
        int length = 0;
        const bool scanned = scanNumeral (p, ascii, length);
        numeralEnd = static_cast<int> (start.lengthUpTo (p));

        if (!scanned)
            return std::nullopt;

        return convert (ascii, length);
    }

    std::optional<double> readTypedNumber (const juce::String& text, int& numeralEnd)
    {
        auto p = text.getCharPointer();
        const auto start = p;

        while (p.isWhitespace())
            ++p;

        // The sign is read before the words, so "-inf" gives negative infinity and numeralEnd
        // counts through the word.
        const bool negative = *p == '-';
        auto afterSign = p;
        if (*afterSign == '+' || *afterSign == '-')
            ++afterSign;

        // "infinity" before "inf", so the longer word is taken whole.
        for (const auto* word : { "infinity", "inf" })
        {
            if (int length = 0; startsWithWord (afterSign, word, length))
            {
                numeralEnd = static_cast<int> (start.lengthUpTo (afterSign + length));
                const auto infinity = std::numeric_limits<double>::infinity();
                return negative ? -infinity : infinity;
            }
        }

        // The numeral's own characters, scanned by the bounded reader's rules but with no bound.
        std::string numeral;
        auto q = p;
        if (*q == '+' || *q == '-')
        {
            if (*q == '-')
                numeral += '-';
            ++q;
        }

        int digits = 0;
        for (; isDigit (*q); ++q, ++digits)
            numeral += static_cast<char> (*q);
        if (*q == '.')
        {
            numeral += '.';
            for (++q; isDigit (*q); ++q, ++digits)
                numeral += static_cast<char> (*q);
        }

        if (digits == 0)
        {
            // With no digits the end stays before the sign, whereas the bounded reader moves past
            // any sign or point it has read.
            numeralEnd = static_cast<int> (start.lengthUpTo (p));
            return std::nullopt;
        }

        if (*q == 'e' || *q == 'E')
        {
            auto r = q + 1;
            const auto sign = *r;
            if (sign == '+' || sign == '-')
                ++r;

            if (isDigit (*r))
            {
                numeral += 'e';
                if (sign == '-')
                    numeral += '-';
                for (q = r; isDigit (*q); ++q)
                    numeral += static_cast<char> (*q);
            }
        }

        numeralEnd = static_cast<int> (start.lengthUpTo (q));

        double value = 0.0;
        const auto* first = numeral.data();
        const auto* last = first + numeral.size();
        const auto [stop, error] = std::from_chars (first, last, value, std::chars_format::general);

        // result_out_of_range is the only error mapped to a value; any other error, or a stop
        // short of the end, refuses the numeral.
        if (error == std::errc::result_out_of_range)
            return outOfRange (numeral);

        if (error != std::errc() || stop != last)
            return std::nullopt;

        return value;
    }

    std::optional<double> readNumber (const juce::String& text)
    {
        int end = 0;
        const auto number = readLeadingNumber (text, end);

        if (!number)
            return std::nullopt;

        // Only whitespace may follow, so "12 " reads as 12 but "12px" is refused.
        for (auto p = text.getCharPointer() + end; !p.isEmpty(); ++p)
            if (!p.isWhitespace())
                return std::nullopt;

        return number;
    }

    std::optional<double> readNumber (const juce::var& value)
    {
        if (value.isString())
            return readNumber (value.toString());

        // Ints, 64-bit ints and bools convert directly, a bool as 0 or 1; a double must be finite.
        if (value.isInt() || value.isInt64() || value.isBool())
            return static_cast<double> (value);

        if (value.isDouble())
            if (const auto number = static_cast<double> (value); std::isfinite (number))
                return number;

        return std::nullopt;
    }

    int readLimitedInt (const juce::var& value, int lowest, int highest, int fallback)
    {
        if (const auto number = readNumber (value))
            return static_cast<int> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), *number));

        return fallback;
    }

    double limitToFloatRange (double value) noexcept
    {
        constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
        // An infinity or a value such as 1e300 becomes the largest finite float magnitude of its
        // sign.
        return juce::jlimit (-largest, largest, value);
    }
}
