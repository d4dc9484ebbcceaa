#pragma once

#include <juce_core/juce_core.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

// What the kernel says of a thread of this process, so that a test can wait until a thread it
// started is held (asleep in the kernel, on a lock or a condition) without guessing how long that
// takes. Linux only, as the tests that use it.
namespace aurelle_host
{
    inline pid_t currentThreadKernelId() noexcept
    {
        return static_cast<pid_t> (::syscall (SYS_gettid));
    }

    inline bool isAsleepInTheKernel (pid_t thread)
    {
        const auto stat = juce::File ("/proc/self/task/" + juce::String (thread) + "/stat").loadFileAsString();
        // The state follows the command name, which is in brackets and may hold spaces.
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        return afterName.startsWithChar ('S') || afterName.startsWithChar ('D');
    }

    // Until the thread has set done or sleeps in the kernel; false when neither came within the
    // patience.
    inline bool waitUntilDoneOrAsleep (const std::atomic<pid_t>& thread, const std::atomic<bool>& done, int patienceMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (patienceMilliseconds);
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (done)
                return true;
            if (const auto id = thread.load(); id != 0 && isAsleepInTheKernel (id))
                return true;
            juce::Thread::yield();
        }
        return done;
    }
} // namespace aurelle_host
