#pragma once

// Counts heap allocations and mutex acquisitions made by the current thread while a
// ScopedCallCounter is alive. The binary that links CallCounter.cpp replaces malloc and the
// pthread mutex entry points, so everything the code under test calls is seen, JUCE included.
namespace aurelle_test
{
    struct CallCounts
    {
        long allocations = 0;
        long locks = 0;
    };

    class ScopedCallCounter
    {
    public:
        ScopedCallCounter();
        ~ScopedCallCounter();
        CallCounts counts() const;

        ScopedCallCounter (const ScopedCallCounter&) = delete;
        ScopedCallCounter& operator= (const ScopedCallCounter&) = delete;
    };
}
