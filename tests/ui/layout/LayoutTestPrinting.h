#pragma once

// Readable failure messages for the JUCE value types that the layout tests compare.

#include <juce_graphics/juce_graphics.h>

#include <ostream>

namespace juce
{
    template <typename ValueType>
    void PrintTo (const Rectangle<ValueType>& rectangle, std::ostream* stream)
    {
        *stream << "(" << rectangle.toString() << ")";
    }

    inline void PrintTo (const StringArray& strings, std::ostream* stream)
    {
        *stream << "[" << strings.joinIntoString (", ") << "]";
    }
} // namespace juce
