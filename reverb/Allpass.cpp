#include "reverb/Allpass.h"

#include <algorithm>

namespace canyon_bloom
{
    void Allpass::prepare (int delayInSamples)
    {
        delay = std::max (1, delayInSamples);
        // A few slots beyond the delay keep the read and write slots apart.
        buffer.allocate (delay + 6);
    }

    void Allpass::process (float* block, int n) noexcept
    {
        float* const memory = buffer.samples();
        const int size = buffer.getSize();
        const int mask = buffer.getMask();
        const float c = coefficient;
        int write = buffer.getWritePosition();
        int read = (write - delay) & mask;

        // In runs where neither the read nor the write position wraps, both walk through memory
        // one sample at a time, which the compiler turns into vector loads and stores.
        for (int done = 0; done < n;)
        {
            const int run = std::min ({ n - done, size - write, size - read });
            const float* const delayedRun = memory + read;
            float* const writtenRun = memory + write;
            float* const samples = block + done;

            for (int i = 0; i < run; ++i)
            {
                const float delayed = delayedRun[i];
                const float v = samples[i] - delayed * c;
                writtenRun[i] = v;
                samples[i] = v * c + delayed;
            }

            done += run;
            write = (write + run) & mask;
            read = (read + run) & mask;
        }

        buffer.advance (n);
    }
}
