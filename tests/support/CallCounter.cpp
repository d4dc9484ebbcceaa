/*
 * Replaces the C allocation functions and four pthread lock entry points for the whole binary, so
 * that each call made on a thread while counting is on adds to that thread's tally before passing
 * the call on. Allocations go to glibc's __libc_* functions, and locks go to the next definitions
 * that dlsym finds, which are looked up during static initialisation. ScopedCallCounter zeroes the
 * thread's tally and turns counting on, its destructor turns counting off, and counts() reads the
 * tally. The switch and the tally are thread_local, so calls made on other threads are never
 * counted.
 */
#include "support/CallCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    // Each thread has its own switch and tally, and both start off and zeroed.
    thread_local bool counting = false;
    thread_local aurelle_test::CallCounts counted;

    void noteAllocation() noexcept
    {
        if (counting)
            ++counted.allocations;
    }

    void noteLock() noexcept
    {
        if (counting)
            ++counted.locks;
    }

    template <typename Function>
    Function realFunction (const char* name) noexcept
    {
        // RTLD_NEXT skips this binary's own definitions and finds the library's, because calling
        // pthread_mutex_lock here by name would call the wrapper below.
        return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
    }

    using MutexFunction = int (*) (pthread_mutex_t*);
    using RwLockFunction = int (*) (pthread_rwlock_t*);

    // Looked up before any counting starts, so dlsym's own allocations are never counted.
    const MutexFunction realMutexLock = realFunction<MutexFunction> ("pthread_mutex_lock");
    const MutexFunction realMutexTryLock = realFunction<MutexFunction> ("pthread_mutex_trylock");
    const RwLockFunction realReadLock = realFunction<RwLockFunction> ("pthread_rwlock_rdlock");
    const RwLockFunction realWriteLock = realFunction<RwLockFunction> ("pthread_rwlock_wrlock");
}

extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }
    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }
    void* realloc (void* pointer, size_t size)
    {
        // Every call counts once, including one that shrinks a block or is given a null pointer.
        noteAllocation();
        return __libc_realloc (pointer, size);
    }
    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }
    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }
    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
    // Releasing memory is never counted, because only acquisitions are tallied.
    void free (void* pointer) { __libc_free (pointer); }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock();
        return realMutexLock (mutex);
    }
    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        // The lock is counted before it is tried, so a trylock that fails still counts.
        noteLock();
        return realMutexTryLock (mutex);
    }
    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        noteLock();
        return realReadLock (lock);
    }
    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        noteLock();
        return realWriteLock (lock);
    }
}

namespace aurelle_test
{
    ScopedCallCounter::ScopedCallCounter()
    {
        // The tally is reset before counting starts. A second counter on the same thread resets
        // the first one's tally, and its destructor stops counting for both.
        counted = {};
        counting = true;
    }

    ScopedCallCounter::~ScopedCallCounter() { counting = false; }

    // Returns the tally so far as a copy, so it can be read while counting is still on.
    CallCounts ScopedCallCounter::counts() const { return counted; }
}
