// Cost of painting one knob with the software renderer into an image, as the editor repaints
// every knob on each of its 33 ms ticks: each size class at scales 1 and 2, enabled and
// disabled (a transparency layer), three ways:
//   vectors   - every layer stroked and filled (the painting without its caches, as before);
//   moving    - drawKnob while the value and the Vary offset move on every paint, so each paint
//               is a new picture made from the cached layers;
//   unchanged - drawKnob repainting the same state, a copy of the last picture.
// Warm paints find their pixel size in the caches; cold ones meet a size that none holds (the
// body image's halving chain and every layer run inside the paint, as for the first knob of a
// class on a corner-drag resize step); new-size paints find only the body image. Also the
// caption line and value box of a medium knob's cell, which the knob control paints under its
// knob, the same three ways. Prints Google Benchmark's own lines and then tables of medians over the repetitions,
// with what the product's twelve knobs cost per frame.

#include "ui/KnobMetrics.h"
#include "ui/KnobPainter.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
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

    // The product's editor: two large knobs (size, width), four medium (decay, pre-delay,
    // early, diffusion) and six small (damping, modulation, low cut, high cut, mix, output),
    // all with a Vary ring (every continuous parameter takes part in Vary).
    constexpr std::array<int, 3> productKnobsPerClass{ 2, 4, 6 };

    enum class Mode
    {
        vectors,
        moving,
        unchanged
    };

    const char* getModeName (Mode mode)
    {
        return mode == Mode::vectors ? "vectors" : mode == Mode::moving ? "moving"
                                                                        : "unchanged";
    }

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

    enum class Warmth
    {
        warm,
        newSize, // no layer or picture of this size, but its body image (as for the second and
                 // further knobs of a class on a resize step)
        cold // nothing cached (the first knob of a class on a resize step)
    };

    const char* getWarmthName (Warmth warmth)
    {
        return warmth == Warmth::warm ? "warm" : warmth == Warmth::newSize ? "newsize"
                                                                           : "cold";
    }

    struct CaseKey
    {
        int sizeClass;
        float scale;
        bool enabled;
        Warmth warmth;
        Mode mode;

        bool operator<(const CaseKey& other) const
        {
            return std::tie (sizeClass, scale, enabled, warmth, mode) < std::tie (other.sizeClass, other.scale, other.enabled, other.warmth, other.mode);
        }
    };

    void clearAllCaches()
    {
        vt::knob_painter_detail::clearKnobBodyCache();
        vt::knob_painter_detail::clearKnobPictureCaches();
    }

    // One knob painted at the editor scale; the image is the knob's own area at that scale,
    // which is what an editor's repaint of one knob touches.
    void paintKnob (benchmark::State& state, CaseKey key)
    {
        const auto side = vt::getKnobMetrics (key.sizeClass).diameter * key.scale;
        const auto pixels = juce::roundToInt (side) + 2;
        juce::Image image (juce::Image::ARGB, pixels, pixels, true, juce::SoftwareImageType());
        auto knob = makeState (key.enabled);
        const juce::Rectangle<float> bounds (1.0f, 1.0f, side, side);
        int step = 0;

        clearAllCaches();

        for (auto _ : state)
        {
            // The paint meets a pixel size that no cache, or only the body image cache, holds.
            if (key.warmth != Warmth::warm)
            {
                state.PauseTiming();
                if (key.warmth == Warmth::cold)
                    clearAllCaches();
                else
                    vt::knob_painter_detail::clearKnobPictureCaches();
                state.ResumeTiming();
            }

            // A value under automation and a Vary offset that moves on every paint.
            if (key.mode == Mode::moving)
            {
                step = (step + 1) % 997;
                knob.sliderPos = 0.3f + 0.4f * (float) step / 997.0f;
                knob.varyLive = -1.0f + 2.0f * (float) ((step * 7) % 997) / 997.0f;
            }

            juce::Graphics g (image);

            if (key.mode == Mode::vectors)
                vt::knob_painter_detail::drawKnobWithVectors (g, bounds, knob, key.sizeClass);
            else
                vt::drawKnob (g, bounds, knob, key.sizeClass);

            benchmark::DoNotOptimize (image.getPixelData());
            benchmark::ClobberMemory();
        }
    }

    // The caption line and the value box under one knob, as the knob control paints them on
    // every repaint of its cell: the box drawn, kept as a picture while its text moves, or kept
    // unchanged. The caption line is drawn every time.
    void paintReadouts (benchmark::State& state, float scale, Mode mode)
    {
        const auto metrics = vt::getKnobMetrics (vt::mediumKnob);
        const auto width = metrics.cellWidth * scale;
        juce::Image image (juce::Image::ARGB, juce::roundToInt (width) + 1, juce::roundToInt (metrics.cellHeight * scale) + 1, true,
                           juce::SoftwareImageType());
        juce::Slider slider;
        slider.setRange (0.0, 10.0);
        slider.setValue (1.2);
        int step = 0;

        vt::knob_painter_detail::clearKnobPictureCaches();

        for (auto _ : state)
        {
            step = (step + 1) % 997;
            const auto text = mode == Mode::moving ? juce::String (step) + " ms" : juce::String ("1.20 s");

            juce::Graphics g (image);
            juce::Rectangle<float> caption (0.0f, metrics.labelY * scale, width, metrics.labelHeight * scale);
            juce::Rectangle<float> value (0.0f, metrics.valueY * scale, width, metrics.valueHeight * scale);
            vt::drawKnobCaption (g, caption, scale, slider, "Decay", false);

            if (mode == Mode::vectors)
                vt::knob_painter_detail::drawKnobValueWithVectors (g, value, scale, slider, text, false);
            else
                vt::drawKnobValue (g, value, scale, slider, text, false);

            benchmark::DoNotOptimize (image.getPixelData());
            benchmark::ClobberMemory();
        }
    }

    class TableReporter : public benchmark::ConsoleReporter
    {
    public:
        void expect (const std::string& name, CaseKey key) { keys.emplace (name, key); }
        void expectReadouts (const std::string& name, float scale, Mode mode) { readoutNames.emplace (name, std::pair{ scale, mode }); }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
                if (const auto found = keys.find (run.run_name.function_name); found != keys.end() && run.run_type == Run::RT_Iteration)
                    microseconds[found->second].push_back (run.GetAdjustedRealTime()); // in the unit registered: µs
                else if (const auto readout = readoutNames.find (run.run_name.function_name);
                         readout != readoutNames.end() && run.run_type == Run::RT_Iteration)
                    readoutMicroseconds[readout->second].push_back (run.GetAdjustedRealTime());
        }

        void printTable() const
        {
            std::printf ("\nmicroseconds per knob paint, medians (software renderer, into an image)\n");
            std::printf ("%-6s %-6s %-9s %13s %13s %13s %13s %13s\n", "class", "scale", "mode", "enabled warm",
                         "disabled warm", "enabled cold", "disabled cold", "new size");

            for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
                for (const auto scale : scales)
                    for (const auto mode : { Mode::vectors, Mode::moving, Mode::unchanged })
                        std::printf ("%-6d %-6.1f %-9s %13.1f %13.1f %13.1f %13.1f %13.1f\n", sizeClass, scale,
                                     getModeName (mode), at ({ sizeClass, scale, true, Warmth::warm, mode }),
                                     at ({ sizeClass, scale, false, Warmth::warm, mode }),
                                     at ({ sizeClass, scale, true, Warmth::cold, mode }),
                                     at ({ sizeClass, scale, false, Warmth::cold, mode }),
                                     at ({ sizeClass, scale, true, Warmth::newSize, mode }));

            std::printf ("\nthe product's twelve knobs (2 large, 4 medium, 6 small), enabled, microseconds per frame,\n");
            std::printf ("with the share of one core when they are repainted every 33 ms\n");
            for (const auto scale : scales)
                for (const auto mode : { Mode::vectors, Mode::moving, Mode::unchanged })
                {
                    double warm = 0.0, resize = 0.0;
                    for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
                    {
                        const auto count = productKnobsPerClass[(size_t) sizeClass];
                        warm += count * at ({ sizeClass, scale, true, Warmth::warm, mode });

                        // On a resize step every knob meets a new size: the first of a class
                        // scales the body image, the others find it; a new size is never an
                        // unchanged picture. Vector painting keeps nothing but the body image.
                        const auto paintMode = mode == Mode::vectors ? Mode::vectors : Mode::moving;
                        const auto others = mode == Mode::vectors ? Warmth::warm : Warmth::newSize;
                        resize += at ({ sizeClass, scale, true, Warmth::cold, paintMode }) + (count - 1) * at ({ sizeClass, scale, true, others, paintMode });
                    }

                    std::printf ("scale %.1f %-9s: %8.1f warm (%5.1f %%)", scale, getModeName (mode), warm, warm / 330.0);

                    if (mode != Mode::unchanged)
                        std::printf (", %8.1f on a resize step", resize);

                    std::printf ("\n");
                }

            std::printf ("\ncaption line and value box of one knob, microseconds, and for twelve per frame\n");
            for (const auto scale : scales)
                for (const auto mode : { Mode::vectors, Mode::moving, Mode::unchanged })
                {
                    const auto found = readoutMicroseconds.find ({ scale, mode });
                    const auto one = found != readoutMicroseconds.end() ? median (found->second) : 0.0;
                    std::printf ("scale %.1f %-9s: %8.1f per knob, %8.1f for twelve (%5.1f %%)\n", scale, getModeName (mode), one,
                                 12.0 * one, 12.0 * one / 330.0);
                }
        }

    private:
        double at (CaseKey key) const
        {
            const auto found = microseconds.find (key);
            return found != microseconds.end() ? median (found->second) : 0.0;
        }

        static double median (std::vector<double> times)
        {
            if (times.empty())
                return 0.0;

            std::sort (times.begin(), times.end());
            const auto n = times.size();
            return n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
        }

        std::map<std::string, CaseKey> keys;
        std::map<CaseKey, std::vector<double>> microseconds;
        std::map<std::string, std::pair<float, Mode>> readoutNames;
        std::map<std::pair<float, Mode>, std::vector<double>> readoutMicroseconds;
    };

    void registerAll (TableReporter& reporter)
    {
        for (const auto scale : scales)
            for (const auto mode : { Mode::vectors, Mode::moving, Mode::unchanged })
            {
                const auto name = "readouts/scale" + std::to_string ((int) scale) + "/" + getModeName (mode);
                benchmark::RegisterBenchmark (name.c_str(), [scale, mode] (benchmark::State& state)
                                              { paintReadouts (state, scale, mode); })
                    ->Unit (benchmark::kMicrosecond);
                reporter.expectReadouts (name, scale, mode);
            }

        const char* classNames[]{ "large", "medium", "small" };

        for (int sizeClass = 0; sizeClass < 3; ++sizeClass)
            for (const auto scale : scales)
                for (const auto mode : { Mode::vectors, Mode::moving, Mode::unchanged })
                    for (const auto enabled : { true, false })
                        for (const auto warmth : { Warmth::warm, Warmth::newSize, Warmth::cold })
                        {
                            // A new size is never an unchanged picture, and vector painting keeps
                            // only the body image: those cases measure nothing new.
                            if ((mode == Mode::unchanged && warmth != Warmth::warm) || (warmth == Warmth::newSize && (mode != Mode::moving || !enabled)))
                                continue;

                            const CaseKey key{ sizeClass, scale, enabled, warmth, mode };
                            const auto name = std::string ("drawKnob/") + classNames[sizeClass] + "/scale" + std::to_string ((int) scale) + "/" + getModeName (mode) + (enabled ? "/enabled/" : "/disabled/") + getWarmthName (warmth);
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
