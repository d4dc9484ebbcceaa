// Cost of painting one knob with the software renderer into an image, as the editor repaints
// every knob on each of its 33 ms ticks: each size class at scales 1 and 2, enabled and
// disabled (a transparency layer), with the body image cache warm and cold (a new pixel size
// runs the halving chain inside the paint, as on every step of a corner-drag resize). Prints
// Google Benchmark's own lines and then a table, with what the product's twelve knobs cost
// per frame.

#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    constexpr std::array<float, 2> scales{ 1.0f, 2.0f };
    constexpr float pi = juce::MathConstants<float>::pi;

    // The product's editor: three large knobs, five medium and four small ones, all with a
    // Vary ring (every continuous parameter takes part in Vary).
    constexpr std::array<int, 3> productKnobsPerClass{ 3, 5, 4 };

    vt::KnobState makeState (bool enabled)
    {
        vt::KnobState state;
        state.sliderPos = 0.62f;
        state.startAngle = 1.2f * pi;
        state.endAngle = 2.8f * pi;
        state.defaultPos = 0.5f;
        state.enabled = enabled;
        state.varyRange = 0.15f;
        state.varyLive = 0.4f;
        return state;
    }

    struct CaseKey
    {
        int sizeClass;
        float scale;
        bool enabled;
        bool cold;

        bool operator<(const CaseKey& other) const
        {
            return std::tie (sizeClass, scale, enabled, cold) < std::tie (other.sizeClass, other.scale, other.enabled, other.cold);
        }
    };

    // One knob painted at the editor scale; the image is the knob's own area at that scale,
    // which is what an editor's repaint of one knob touches.
    void paintKnob (benchmark::State& state, CaseKey key)
    {
        const auto side = vt::getKnobMetrics (key.sizeClass).diameter * key.scale;
        const auto pixels = juce::roundToInt (side) + 2;
        juce::Image image (juce::Image::ARGB, pixels, pixels, true, juce::SoftwareImageType());
        const auto knob = makeState (key.enabled);
        const juce::Rectangle<float> bounds (1.0f, 1.0f, side, side);

        vt::knob_painter_detail::clearKnobBodyCache();

        for (auto _ : state)
        {
            // Cold: the paint meets a pixel size the cache does not hold.
            if (key.cold)
            {
                state.PauseTiming();
                vt::knob_painter_detail::clearKnobBodyCache();
                state.ResumeTiming();
            }

            juce::Graphics g (image);
            vt::drawKnob (g, bounds, knob, key.sizeClass);
            benchmark::DoNotOptimize (image.getPixelData());
            benchmark::ClobberMemory();
        }
    }

    class TableReporter : public benchmark::ConsoleReporter
    {
    public:
        void expect (const std::string& name, CaseKey key) { keys.emplace (name, key); }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
                if (const auto found = keys.find (run.benchmark_name()); found != keys.end() && run.run_type == Run::RT_Iteration)
                    microseconds[found->second] = run.GetAdjustedRealTime(); // in the unit registered: µs
        }

        void printTable() const
        {
            std::printf ("\nmicroseconds per knob paint (software renderer, into an image)\n");
            std::printf ("%-7s %-6s %14s %14s %14s %14s\n", "class", "scale", "enabled warm", "disabled warm",
                         "enabled cold", "disabled cold");

            for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
                for (const auto scale : scales)
                    std::printf ("%-7d %-6.1f %14.1f %14.1f %14.1f %14.1f\n", sizeClass, scale,
                                 at ({ sizeClass, scale, true, false }), at ({ sizeClass, scale, false, false }),
                                 at ({ sizeClass, scale, true, true }), at ({ sizeClass, scale, false, true }));

            std::printf ("\nthe product's twelve knobs (2 large, 4 medium, 6 small), microseconds per frame\n");
            for (const auto scale : scales)
            {
                double warm = 0.0, cold = 0.0;
                for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
                {
                    warm += productKnobsPerClass[(size_t) sizeClass] * at ({ sizeClass, scale, true, false });
                    // On a resize step every knob of a class meets the new size, but only the
                    // first of them pays for the image; the others find it in the cache.
                    cold += at ({ sizeClass, scale, true, true }) + (productKnobsPerClass[(size_t) sizeClass] - 1) * at ({ sizeClass, scale, true, false });
                }
                std::printf ("scale %.1f: %8.1f at rest, %8.1f on a resize step (%.1f %% and %.1f %% of a 33 ms tick)\n",
                             scale, warm, cold, warm / 330.0, cold / 330.0);
            }
        }

    private:
        double at (CaseKey key) const
        {
            const auto found = microseconds.find (key);
            return found != microseconds.end() ? found->second : 0.0;
        }

        std::map<std::string, CaseKey> keys;
        std::map<CaseKey, double> microseconds;
    };

    void registerAll (TableReporter& reporter)
    {
        const char* classNames[]{ "large", "medium", "small" };

        for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
            for (const auto scale : scales)
                for (const auto enabled : { true, false })
                    for (const auto cold : { false, true })
                    {
                        const CaseKey key{ sizeClass, scale, enabled, cold };
                        const auto name = std::string ("drawKnob/") + classNames[sizeClass] + "/scale" + std::to_string ((int) scale) + (enabled ? "/enabled" : "/disabled") + (cold ? "/cold" : "/warm");
                        benchmark::RegisterBenchmark (name.c_str(), [key] (benchmark::State& state)
                                                      { paintKnob (state, key); })
                            ->Unit (benchmark::kMicrosecond);
                        reporter.expect (name, key);
                    }
    }
} // namespace

int main (int argc, char** argv)
{
    // Fonts, images and the image cache expect JUCE's message machinery to exist.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    TableReporter reporter;
    registerAll (reporter);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
