#include "reverb/Allpass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    // The block form runs four samples at a time where the delay allows it; it must give the
    // per-sample form's bits for every delay around that limit and for chunks that end anywhere
    // in a vector, across many wraps of the stage's memory.
    TEST (Allpass, aBlockGivesTheBitsOfOneSampleAtATime)
    {
        for (const int delay : { 1, 3, 4, 5, 7, 113, 1021 })
        {
            for (const int chunk : { 1, 3, 4, 5, 64 })
            {
                SCOPED_TRACE (testing::Message() << "delay " << delay << ", chunks of " << chunk);
                canyon_bloom::Allpass single, blocked;
                for (auto* stage : { &single, &blocked })
                {
                    stage->prepare (delay);
                    stage->setCoefficient (0.62f);
                }

                std::mt19937 engine (static_cast<unsigned> (delay * 131 + chunk));
                std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
                std::vector<float> expected (static_cast<size_t> (4 * (delay + 8) + 300));
                for (auto& sample : expected)
                    sample = noise (engine);
                auto actual = expected;

                for (auto& sample : expected)
                    sample = single.process (sample);
                for (size_t start = 0; start < actual.size(); start += static_cast<size_t> (chunk))
                    blocked.process (actual.data() + start, static_cast<int> (std::min (actual.size() - start, static_cast<size_t> (chunk))));

                for (size_t i = 0; i < expected.size(); ++i)
                    ASSERT_EQ (actual[i], expected[i]) << "at sample " << i;
            }
        }
    }
} // namespace
