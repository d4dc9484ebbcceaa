// Cost per stereo frame of the whole plug-in block and of the reverb engine alone, next to
// juce::Reverb at the same rate and block size as a reference peer. Prints Google Benchmark's own
// lines and then one table with the ratio of every case to the peer.

#include "reverb/CanyonBloomProcessor.h"
#include "reverb/ReverbCore.h"
#include "tests/reverb/PlainReverb.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    // Three rates by three block sizes make nine cases, and registerAll gives each of them all
    // seven scenarios, so 63 benchmarks run and the table prints one row per rate and block pair.
    constexpr std::array<double, 3> sampleRates{ 44100.0, 48000.0, 96000.0 };
    constexpr std::array<int, 3> blockSizes{ 32, 512, 4096 };

    // The first four scenarios run the whole processor with different settings. The peer is
    // juce::Reverb, engineOnly is ReverbCore on its default settings, and plainEngine is the
    // sample-at-a-time reference. The table's column order comes from TableReporter::order, not
    // from this declaration.
    enum class Scenario
    {
        defaults,
        largeModulated,
        frozen,
        allVary,
        peer,
        engineOnly,
        plainEngine
    };

    // The name is both the benchmark's name prefix and the table's column header. TableReporter
    // finds a run's scenario by its full name, and map emplace keeps the first entry for a name,
    // so two scenarios must never share one.
    const char* scenarioName (Scenario scenario)
    {
        switch (scenario)
        {
            case Scenario::defaults:
                return "defaults";
            case Scenario::largeModulated:
                return "size100+mod100";
            case Scenario::frozen:
                return "frozen";
            case Scenario::allVary:
                return "size100+mod100+vary12";
            case Scenario::peer:
                return "juce::Reverb";
            case Scenario::engineOnly:
                return "ReverbCore only";
            case Scenario::plainEngine:
                return "plain reading";
        }
        // Reached only for a value outside the enumerators, since the switch returns for every one
        // of them.
        return "";
    }

    // Noise at about -12 dBFS, refreshed into the buffer before every block so that the reverb
    // always has fresh material and the feedback never runs into denormals or silence.
    const std::vector<float>& sourceNoise()
    {
        // Built once on the first call with the fixed seed 7, so every case and every run sees the
        // same samples. The 8192 values are two halves of 4096, the largest block size: the first
        // half feeds the left channel, the second the right.
        static const std::vector<float> noise = []
        {
            std::mt19937 engine (7);
            std::uniform_real_distribution<float> distribution (-0.25f, 0.25f);
            std::vector<float> samples (2 * 4096);
            for (auto& s : samples)
                s = distribution (engine);
            return samples;
        }();
        return noise;
    }

    // Each block starts both channels at the beginning of their halves, so every block gets
    // identical input. A buffer longer than 4096 samples would read past its channel's half.
    void fillBlock (juce::AudioBuffer<float>& buffer)
    {
        const auto& noise = sourceNoise();
        const auto numSamples = static_cast<size_t> (buffer.getNumSamples());
        std::copy_n (noise.begin(), numSamples, buffer.getWritePointer (0));
        std::copy_n (noise.begin() + 4096, numSamples, buffer.getWritePointer (1));
    }

    // The value is given in the parameter's own units (size 100, freeze 1) and converted to the
    // normalised 0..1 range the parameter stores.
    void setParameter (canyon_bloom::CanyonBloomProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Called before prepareToPlay and the warm-up, so the settings are in place before anything is
    // timed. The defaults scenario changes nothing. allVary sets size and mod like largeModulated,
    // then a Vary depth of 0.5 on all twelve listed parameters.
    void configure (canyon_bloom::CanyonBloomProcessor& processor, Scenario scenario)
    {
        if (scenario == Scenario::largeModulated || scenario == Scenario::allVary)
        {
            setParameter (processor, "size", 100.0f);
            setParameter (processor, "mod", 100.0f);
        }

        if (scenario == Scenario::frozen)
            setParameter (processor, "freeze", 1.0f);

        if (scenario == Scenario::allVary)
        {
            auto& vary = processor.getVary();
            for (const char* id : { "size", "damping", "width", "mix", "decay", "predelay",
                                    "early", "diffusion", "highcut", "lowcut", "mod", "output" })
                vary.setDepth (vary.indexOf (id), 0.5f);
        }
    }

    // Seconds per stereo frame; the console shows it with an SI prefix ("38.2ns").
    void framesPerIteration (benchmark::State& state, int blockSize)
    {
        // The rate flag multiplies blockSize by the iteration count and divides by the elapsed
        // time; kInvert turns that into seconds per frame. For example, 512 frames times 1000
        // iterations in 0.02 s is 25.6 M frames/s, which inverts to about 39 ns.
        state.counters["frame"] = benchmark::Counter (static_cast<double> (blockSize),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void processorBlock (benchmark::State& state, Scenario scenario, double sampleRate, int blockSize)
    {
        auto processor = std::make_unique<canyon_bloom::CanyonBloomProcessor>();
        configure (*processor, scenario);
        // The 2-in, 2-out layout is set before prepareToPlay so the processor's buses match the
        // stereo buffer it is given.
        processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // A second of warm-up lets the smoothers, the glides and the freeze ramp settle.
        for (int done = 0; done < static_cast<int> (sampleRate); done += blockSize)
        {
            fillBlock (buffer);
            processor->processBlock (buffer, midi);
        }

        for (auto _ : state)
        {
            // processBlock overwrites the buffer in place, so it is refilled every time. Without
            // the refill the reverb would be fed its own output.
            fillBlock (buffer);
            processor->processBlock (buffer, midi);
            // Marks the processed samples as used so the compiler cannot drop the work that
            // produced them.
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        // Set after the loop, since the counter only needs the block size and Google Benchmark
        // reads it once the function returns.
        framesPerIteration (state, blockSize);
        processor->releaseResources();
    }

    void peerBlock (benchmark::State& state, double sampleRate, int blockSize)
    {
        juce::Reverb reverb;
        reverb.setSampleRate (sampleRate);
        reverb.setParameters (juce::Reverb::Parameters{});

        juce::AudioBuffer<float> buffer (2, blockSize);
        // Lives for the whole function, so every timed block runs under the same flags.
        const juce::ScopedNoDenormals noDenormals; // the plug-in sets the same flags in its block

        for (auto _ : state)
        {
            fillBlock (buffer);
            reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        framesPerIteration (state, blockSize);
    }

    void engineBlock (benchmark::State& state, double sampleRate, int blockSize)
    {
        // Prepared, set to default settings, cleared and snapped to its targets, so timing starts
        // with no glide in progress and no leftover tail.
        canyon_bloom::ReverbCore core;
        core.prepare (sampleRate);
        core.setSettings ({});
        core.clear();
        core.snapToTargets();

        juce::AudioBuffer<float> buffer (2, blockSize);
        const juce::ScopedNoDenormals noDenormals;

        for (auto _ : state)
        {
            fillBlock (buffer);
            // The unchanged settings are passed again every block, so each timed block includes
            // the cost of applying them.
            core.setSettings ({});
            auto* left = buffer.getWritePointer (0);
            auto* right = buffer.getWritePointer (1);
            // Processes in place: the same pointers serve as input and output.
            core.process (left, right, left, right, blockSize);
            benchmark::DoNotOptimize (left);
            benchmark::ClobberMemory();
        }
        framesPerIteration (state, blockSize);
    }

    // The same engine defaults read plainly, one sample at a time (the tests' reference): what the
    // engine's organisation into vectorised chunks gains.
    void plainBlock (benchmark::State& state, double sampleRate, int blockSize)
    {
        canyon_bloom::plain::PlainReverb reverb (static_cast<float> (sampleRate));
        reverb.set ({});
        reverb.snap();

        juce::AudioBuffer<float> buffer (2, blockSize);
        const juce::ScopedNoDenormals noDenormals;

        for (auto _ : state)
        {
            fillBlock (buffer);
            reverb.set ({});
            auto* left = buffer.getWritePointer (0);
            auto* right = buffer.getWritePointer (1);
            for (int i = 0; i < blockSize; ++i)
                std::tie (left[i], right[i]) = reverb.process (left[i], right[i]);
            benchmark::DoNotOptimize (left);
            benchmark::ClobberMemory();
        }
        framesPerIteration (state, blockSize);
    }

    //==========================================================================
    struct CaseKey
    {
        double sampleRate;
        int blockSize;
        // Orders cases by rate first, then block size, which is the row order of the table:
        // 44100/32, 44100/512, and so on up to 96000/4096.
        bool operator<(const CaseKey& other) const
        {
            return std::tie (sampleRate, blockSize) < std::tie (other.sampleRate, other.blockSize);
        }
    };

    // Google Benchmark's console output, plus a record of every case's ns/frame for the table.
    class TableReporter : public benchmark::ConsoleReporter
    {
    public:
        struct Entry
        {
            Scenario scenario;
            CaseKey key;
        };

        // The name must match the registered benchmark name exactly, since ReportRuns looks runs
        // up by it.
        void expect (const std::string& name, Entry entry) { entries.emplace (name, entry); }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
            {
                // Only iteration runs with a frame counter are recorded. The aggregate rows Google
                // Benchmark adds under repetitions have another run type and are skipped.
                const auto found = entries.find (run.benchmark_name());
                const auto counter = run.counters.find ("frame");
                if (found != entries.end() && counter != run.counters.end() && run.run_type == Run::RT_Iteration)
                    results[found->second.key][found->second.scenario].push_back (counter->second.value * 1.0e9);
            }
        }

        void printTable() const
        {
            std::printf ("\nns per stereo frame, median of the repetitions (ratio to juce::Reverb at the same rate and block size)\n");
            std::printf ("%-8s %-6s", "rate", "block");
            for (auto scenario : order)
                std::printf (" %24s", scenarioName (scenario));
            std::printf ("\n");

            // Rows come out in CaseKey order, because results is a std::map keyed by it.
            for (const auto& [key, repetitions] : results)
            {
                std::map<Scenario, double> row;
                for (const auto& [scenario, values] : repetitions)
                    row[scenario] = median (values);

                std::printf ("%-8.0f %-6d", key.sampleRate, key.blockSize);
                // A row without a peer value prints plain numbers with no ratio.
                const auto peer = row.find (Scenario::peer);
                for (auto scenario : order)
                {
                    const auto cell = row.find (scenario);
                    // A dash appears where no run was recorded, for instance when
                    // --benchmark_filter left that case out.
                    if (cell == row.end())
                        std::printf (" %24s", "-");
                    else if (peer != row.end() && scenario != Scenario::peer)
                        std::printf ("      %8.1f (%5.2fx)", cell->second, cell->second / peer->second);
                    else
                        std::printf (" %24.1f", cell->second);
                }
                std::printf ("\n");
            }
        }

    private:
        // The peer comes first so the reference column sits on the left, next to the cases
        // compared with it.
        static constexpr std::array<Scenario, 7> order{ Scenario::peer, Scenario::defaults, Scenario::largeModulated,
                                                        Scenario::frozen, Scenario::allVary, Scenario::engineOnly,
                                                        Scenario::plainEngine };
        std::map<std::string, Entry> entries;
        std::map<CaseKey, std::map<Scenario, std::vector<double>>> results; // every repetition

        // With --benchmark_repetitions the table shows each case's median.
        static double median (std::vector<double> values)
        {
            // Sorts its own copy. An even count averages the two middle values. The vector is
            // never empty here, since a cell only exists after a push_back.
            std::sort (values.begin(), values.end());
            const auto middle = values.size() / 2;
            return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
        }
    };

    void registerAll (TableReporter& reporter)
    {
        for (const auto sampleRate : sampleRates)
        {
            for (const auto blockSize : blockSizes)
            {
                // For example, 48000 Hz with 512-sample blocks gives "/48000/512", and so names
                // like "defaults/48000/512".
                const auto suffix = "/" + std::to_string (static_cast<int> (sampleRate)) + "/" + std::to_string (blockSize);
                const CaseKey key{ sampleRate, blockSize };

                // Captures suffix, key and reporter by reference. This is sound only because add
                // is called right away, within this iteration.
                auto add = [&] (Scenario scenario, auto function)
                {
                    const auto name = std::string (scenarioName (scenario)) + suffix;
                    auto* registered = benchmark::RegisterBenchmark (name.c_str(), function)->Unit (benchmark::kMicrosecond);
                    // A fixed number of blocks, for counting cycles and instructions with perf stat
                    // (each case's total is then blocks x block size frames plus the warm-up).
                    if (const char* blocks = std::getenv ("AURELLE_BENCH_BLOCKS"))
                        registered->Iterations (std::atoll (blocks));
                    reporter.expect (name, { scenario, key });
                };

                // The benchmark lambdas copy rate, block size and scenario, because they run long
                // after registerAll has returned.
                add (Scenario::peer, [=] (benchmark::State& state)
                     { peerBlock (state, sampleRate, blockSize); });
                for (auto scenario : { Scenario::defaults, Scenario::largeModulated, Scenario::frozen, Scenario::allVary })
                    add (scenario, [=] (benchmark::State& state)
                         { processorBlock (state, scenario, sampleRate, blockSize); });
                add (Scenario::engineOnly, [=] (benchmark::State& state)
                     { engineBlock (state, sampleRate, blockSize); });
                add (Scenario::plainEngine, [=] (benchmark::State& state)
                     { plainBlock (state, sampleRate, blockSize); });
            }
        }
    }
} // namespace

int main (int argc, char** argv)
{
    // The processor's parameters and timers expect JUCE's message machinery to exist.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    TableReporter reporter;
    registerAll (reporter);
    // Passing the reporter routes every run through ReportRuns. printTable then runs only after
    // all benchmarks have finished, and before Shutdown.
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
