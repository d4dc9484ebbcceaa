#include "processor/NumberReading.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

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

            if (digits == 0)
                return false;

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

    std::optional<double> readNumber (const juce::String& text)
    {
        int end = 0;
        const auto number = readLeadingNumber (text, end);

        if (!number)
            return std::nullopt;

        for (auto p = text.getCharPointer() + end; !p.isEmpty(); ++p)
            if (!p.isWhitespace())
                return std::nullopt;

        return number;
    }

    std::optional<double> readNumber (const juce::var& value)
    {
        if (value.isString())
            return readNumber (value.toString());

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
        return juce::jlimit (-largest, largest, value);
    }
}
