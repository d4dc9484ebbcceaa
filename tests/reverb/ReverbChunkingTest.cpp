#include "reverb/EarlyReflections.h"
#include "reverb/PredelayInput.h"
#include "reverb/ReverbCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace canyon_bloom
{
    namespace
    {
        // Chunked processing regroups nothing inside a frame: every stage computes each frame with the
        // same operations whether it gets one frame or sixty-four. The tolerance leaves room for the
        // order of a float's last bit relative to full scale, should a compiler ever regroup a sum.
        constexpr double chunkTolerance = 1.0e-6;

        std::vector<float> noise (size_t count, unsigned seed)
        {
            std::mt19937 engine (seed);
            std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
            std::vector<float> samples (count);
            for (auto& s : samples)
                s = distribution (engine);
            return samples;
        }

        // The settings of block b of a run (a block is blockFrames long); the same for both runs.
        using Schedule = std::function<ReverbSettings (int block)>;
        constexpr int blockFrames = 480;

        struct Scenario
        {
            std::string name;
            Schedule settings;
        };

        ReverbSettings withModulation (float modulation)
        {
            ReverbSettings s;
            s.modulation = modulation;
            return s;
        }

        const std::vector<Scenario>& scenarios()
        {
            static const std::vector<Scenario> all{
                { "defaults", [] (int)
                  { return ReverbSettings{}; } },
                { "movingPredelay", [] (int block)
                  {
                      ReverbSettings s;
                      s.predelayMs = static_cast<float> ((block * 37) % 200);
                      s.sizeFactor = 0.5f + 0.1f * static_cast<float> (block % 7);
                      return s;
                  } },
                { "freezeToggling", [] (int block)
                  {
                      ReverbSettings s;
                      s.freeze = (block / 5) % 2 == 1;
                      return s;
                  } },
                { "modulationOff", [] (int)
                  { return withModulation (0.0f); } },
                { "modulationFull", [] (int)
                  { return withModulation (1.0f); } },
            };
            return all;
        }

        // How the chunked run cuts each block: a fixed chunk length, or as the product does with a host
        // block (the host's block size varies, and each is cut into pieces of at most 64 frames).
        struct Chunking
        {
            std::string name;
            std::function<std::vector<int> (int block)> lengths;
        };

        std::vector<int> fixedLengths (int chunk)
        {
            std::vector<int> lengths;
            for (int done = 0; done < blockFrames; done += chunk)
                lengths.push_back (std::min (chunk, blockFrames - done));
            return lengths;
        }

        const std::vector<Chunking>& chunkings()
        {
            static const std::vector<Chunking> all{
                { "chunk1", [] (int)
                  { return fixedLengths (1); } },
                { "chunk7", [] (int)
                  { return fixedLengths (7); } },
                { "chunk37", [] (int)
                  { return fixedLengths (37); } },
                { "chunk64", [] (int)
                  { return fixedLengths (64); } },
                { "productSplit", [] (int block)
                  {
                      // Host blocks of 480 frames, or two of 240 on odd blocks, each cut as the product
                      // cuts them: 64, 64, ..., the rest; the engine itself then takes a whole block.
                      std::vector<int> lengths;
                      for (const int hostBlock : block % 2 == 0 ? std::vector<int>{ 480 } : std::vector<int>{ 240, 240 })
                          for (int done = 0; done < hostBlock; done += ReverbCore::maxChunk)
                              lengths.push_back (std::min (ReverbCore::maxChunk, hostBlock - done));
                      return lengths;
                  } },
            };
            return all;
        }

        using ChunkCase = std::tuple<size_t, size_t, double>; // scenario, chunking, sample rate

        ReverbCore prepared (double sampleRate, const ReverbSettings& first)
        {
            ReverbCore core;
            core.prepare (sampleRate);
            core.setSettings (first);
            core.clear();
            core.snapToTargets();
            return core;
        }
    }

    class ReverbCoreChunking : public ::testing::TestWithParam<ChunkCase>
    {
    };

    TEST_P (ReverbCoreChunking, chunkedProcessMatchesStepByStep)
    {
        const auto& scenario = scenarios()[std::get<0> (GetParam())];
        const auto& chunking = chunkings()[std::get<1> (GetParam())];
        const double sampleRate = std::get<2> (GetParam());

        constexpr int blocks = 60; // 0.3 to 0.65 s, through several freeze ramps and predelay moves
        const auto left = noise (blocks * blockFrames, 21), right = noise (blocks * blockFrames, 22);

        auto stepped = prepared (sampleRate, scenario.settings (0));
        auto chunked = prepared (sampleRate, scenario.settings (0));
        std::vector<float> wetLeft (left.size()), wetRight (right.size());

        double worst = 0.0;
        for (int block = 0; block < blocks; ++block)
        {
            const auto settings = scenario.settings (block);
            stepped.setSettings (settings);
            chunked.setSettings (settings);

            const size_t first = static_cast<size_t> (block * blockFrames);
            size_t at = first;
            for (const int length : chunking.lengths (block))
            {
                chunked.process (&left[at], &right[at], &wetLeft[at], &wetRight[at], length);
                at += static_cast<size_t> (length);
            }
            ASSERT_EQ (at, first + blockFrames);

            for (size_t i = first; i < at; ++i)
            {
                const auto [l, r] = stepped.processSample (left[i], right[i]);
                worst = std::max (worst, (double) std::max (std::abs (l - wetLeft[i]), std::abs (r - wetRight[i])));
            }
        }

        EXPECT_LE (worst, chunkTolerance);
        EXPECT_GT (std::abs (wetLeft.back()) + std::abs (wetRight.back()), 0.0f) << "the run must make sound";
    }

    INSTANTIATE_TEST_SUITE_P (
        Everything, ReverbCoreChunking,
        ::testing::Combine (::testing::Range<size_t> (0, 5), ::testing::Range<size_t> (0, 5), ::testing::Values (44100.0, 48000.0, 96000.0)),
        [] (const auto& info)
        {
            const auto rate = std::to_string (static_cast<int> (std::get<2> (info.param)));
            return scenarios()[std::get<0> (info.param)].name + "_" + chunkings()[std::get<1> (info.param)].name + "_" + rate;
        });

    //==============================================================================
    // The early reflections read contiguous runs while the predelay holds still and frame by frame
    // otherwise; on the same history both readings must give the same bits.
    class EarlyReflectionsReadings : public ::testing::TestWithParam<double>
    {
    };

    TEST_P (EarlyReflectionsReadings, contiguousAndFrameByFrameReadingsAgreeToTheBit)
    {
        const float sr = static_cast<float> (GetParam());
        PredelayInput input;
        input.prepare (sr);
        EarlyReflections contiguous, frameByFrame;
        for (auto* early : { &contiguous, &frameByFrame })
        {
            early->prepare (sr);
            early->setSettings (1.7f, 0.8f);
            early->snapToTarget();
        }
        input.setPredelay (13.3f);
        input.snapToTarget();

        constexpr int n = EarlyReflections::maxFrames;
        std::array<float, n> predelay{}, newest{}, outLeft{}, outRight{}, dry{}, a{}, b{}, c{}, d{};
        dry.fill (1.0f);

        const auto left = noise (48000, 31), right = noise (48000, 32);
        int contiguousTaps = 0;
        for (size_t start = 0; start + n <= left.size(); start += n)
        {
            input.process (&left[start], &right[start], predelay.data(), newest.data(), outLeft.data(), outRight.data(), n);
            contiguousTaps += contiguous.process (input.getHistory(), predelay.data(), newest.data(), dry.data(), a.data(), b.data(), n);
            frameByFrame.processAnyDelay (input.getHistory(), predelay.data(), newest.data(), dry.data(), c.data(), d.data(), n);
            for (size_t k = 0; k < static_cast<size_t> (n); ++k)
            {
                ASSERT_EQ (a[k], c[k]) << "left, frame " << start + k;
                ASSERT_EQ (b[k], d[k]) << "right, frame " << start + k;
            }
        }
        // Only a tap whose positions in a chunk straddle the start of the history is read frame by
        // frame; nearly all are read contiguously.
        EXPECT_GT (contiguousTaps, static_cast<int> (left.size()) / n * 8 * 9 / 10);
    }

    INSTANTIATE_TEST_SUITE_P (CommonRates, EarlyReflectionsReadings, ::testing::Values (44100.0, 48000.0, 96000.0));
}
