#include "reverb/Allpass.h"

#include "reverb/Float4.h"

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

        const Float4 c4 = Float4::broadcast (c);
        // Four samples at a time need each vector's reads to come before its own writes: a delay
        // of at least four. (Every delay the diffuser uses is longer.)
        const bool fourAtATime = delay >= 4;

        // In runs where neither the read nor the write position wraps, both walk through memory
        // one sample at a time. Four at a time is the same arithmetic with the same rounding; it
        // spares the overlap tests the compiler puts around its own vector loop, which at short
        // chunks cost more than the loop.
        for (int done = 0; done < n;)
        {
            const int run = std::min ({ n - done, size - write, size - read });
            const float* const delayedRun = memory + read;
            float* const writtenRun = memory + write;
            float* const samples = block + done;

            const auto step = [&] (int i)
            {
                const float delayed = delayedRun[i];
                const float v = samples[i] - delayed * c;
                writtenRun[i] = v;
                samples[i] = v * c + delayed;
            };

            if (fourAtATime)
            {
                int i = 0;
                for (; i + 4 <= run; i += 4)
                {
                    const Float4 delayed = Float4::load (delayedRun + i);
                    const Float4 v = Float4::load (samples + i) - delayed * c4;
                    v.store (writtenRun + i);
                    (v * c4 + delayed).store (samples + i);
                }
                // At most three left, a count the compiler sees is too short for its vector loop.
                for (int m = 0; m < (run & 3); ++m)
                    step (i + m);
            }
            else
            {
                for (int i = 0; i < run; ++i)
                    step (i);
            }

            done += run;
            write = (write + run) & mask;
            read = (read + run) & mask;
        }

        buffer.advance (n);
    }
}
