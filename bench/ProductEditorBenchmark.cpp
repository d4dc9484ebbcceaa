// Cost of the product editor: one full frame (header, sections, every control, the decay box and
// the echogram composited) at editor scales 1 and 2; the echogram's costly picture drawn again,
// and a frame of the echogram that only composites it; and a run of 10 ms audio blocks, each
// followed by a full frame, while all twelve Vary parameters glide at the fastest rate, with the
// counters "pictures" (how often the echogram's picture was drawn again per frame),
// "textsOnly" (how often only its read-out's text was) and "settingChanges" (how often its
// settings changed at all, which is how often an exact comparison would draw it again).

#include "editors/product/CanyonBloomEditor.h"
#include "editors/product/Echogram.h"
#include "reverb/CanyonBloomProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480; // 10 ms: one frame of a 100 Hz display

    struct OpenEditor
    {
        canyon_bloom::CanyonBloomProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::AudioBuffer<float> block{ 2, blockSize };
        juce::MidiBuffer midi;
        juce::Random noise{ 11 };

        explicit OpenEditor (float scale)
        {
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);
            editor.reset (processor.createEditor());
            editor->setSize (juce::roundToInt (872.0f * scale), juce::roundToInt (336.0f * scale));
        }

        canyon_bloom::Echogram& echogram()
        {
            return *dynamic_cast<canyon_bloom::Echogram*> (dynamic_cast<canyon_bloom::CanyonBloomEditor&> (*editor).getView ("tail"));
        }

        void processBlock()
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, (noise.nextFloat() * 2.0f - 1.0f) * 0.3f);
            processor.processBlock (block, midi);
        }

        void setParameter (const char* id, float value)
        {
            auto* parameter = processor.getValueTreeState().getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    };

    void paintInto (juce::Image& image, juce::Component& component)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    void fullFrame (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        OpenEditor open (scale);
        juce::Image frame (juce::Image::ARGB, open.editor->getWidth(), open.editor->getHeight(), true, juce::SoftwareImageType());
        open.processBlock();
        open.echogram().update (1.0 / 60.0);
        paintInto (frame, *open.editor); // fills the caches, as the first paint of an opened editor does

        for (auto _ : state)
        {
            paintInto (frame, *open.editor);
            benchmark::DoNotOptimize (frame.getPixelAt (1, 1));
        }
    }

    // The echogram alone at the size of its cell at a scale; with `redraw`, every frame finds a
    // decay with another read-out, so the costly picture is drawn again each time.
    void echogramFrame (benchmark::State& state, bool redraw)
    {
        const auto scale = (float) state.range (0);
        OpenEditor open (scale);
        open.setParameter ("decayman", 1.0f);
        auto& echogram = open.echogram();
        juce::Image image (juce::Image::ARGB, echogram.getWidth(), echogram.getHeight(), true, juce::SoftwareImageType());
        open.processBlock();
        echogram.update (1.0 / 60.0);
        paintInto (image, echogram);
        bool longer = false;

        for (auto _ : state)
        {
            if (redraw)
            {
                state.PauseTiming();
                longer = !longer;
                open.setParameter ("decay", longer ? 3.0f : 2.5f);
                open.processBlock(); // the value slot follows in the next block
                state.ResumeTiming();
            }

            paintInto (image, echogram);
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));
        }

        state.counters["pictures"] = benchmark::Counter ((double) echogram.getBackgroundRenderCount(), benchmark::Counter::kAvgIterations);
    }

    void varyRun (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        OpenEditor open (scale);
        auto& vary = open.processor.getVary();
        vary.setRateIndex (0); // 1/64: a new target every 31 ms at 120 bpm, so the 30 ms glides never rest
        for (int index = 0; index < 256; ++index)
            vary.setDepth (index, (float) state.range (1) * 0.01f);

        auto& echogram = open.echogram();
        juce::Image frame (juce::Image::ARGB, open.editor->getWidth(), open.editor->getHeight(), true, juce::SoftwareImageType());
        paintInto (frame, *open.editor);
        const auto picturesBefore = echogram.getBackgroundRenderCount();
        const auto textsBefore = echogram.getReadoutRenderCount();
        auto lastSettings = echogram.readSettings();
        int settingChanges = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            open.processBlock(); // the audio thread's share is not the editor's cost
            state.ResumeTiming();

            echogram.update (0.01);
            paintInto (frame, *open.editor);
            benchmark::DoNotOptimize (frame.getPixelAt (1, 1));

            const auto settings = echogram.readSettings();
            settingChanges += settings != lastSettings ? 1 : 0;
            lastSettings = settings;
        }

        state.counters["pictures"] =
            benchmark::Counter ((double) (echogram.getBackgroundRenderCount() - picturesBefore), benchmark::Counter::kAvgIterations);
        state.counters["settingChanges"] = benchmark::Counter ((double) settingChanges, benchmark::Counter::kAvgIterations);
        state.counters["textsOnly"] =
            benchmark::Counter ((double) (echogram.getReadoutRenderCount() - textsBefore), benchmark::Counter::kAvgIterations);
    }
} // namespace

BENCHMARK_CAPTURE (echogramFrame, pictureDrawnAgain, true)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (echogramFrame, compositeOnly, false)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
// Depth in percent: half depth moves the curve by a pixel on nearly every frame; at 2 % the
// read-out's text changes more often than anything else the picture shows.
BENCHMARK (varyRun)->Args ({ 1, 50 })->Args ({ 2, 50 })->Args ({ 1, 2 })->Args ({ 2, 2 })->Unit (benchmark::kMicrosecond)->Iterations (600);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // With AURELLE_BENCH_FRAMES=n the full frames run exactly n times, so that callgrind's
    // instruction counts can be divided by a known number of frames.
    auto* frames = benchmark::RegisterBenchmark ("fullFrame", fullFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
    if (const char* count = std::getenv ("AURELLE_BENCH_FRAMES"))
        frames->Iterations (std::atoll (count));

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
