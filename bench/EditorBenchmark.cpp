// Cost of one full frame of the layout-driven editor: the header, backdrop, section panels and
// every control, painted with the software renderer into an image, as the editor repaints
// itself and all its controls on each 33 ms tick whether or not anything changed. The layout is
// the product's (872 x 336 design units, twelve knobs, two switches, one combo box), at editor
// scales 1 and 2; the product's echogram and decay group box are not part of it. A frame
// copies the one opaque picture the editor keeps per size of its fill, backdrop, shade, frame,
// header and section panels; the sections painted directly, as the picture is made once per
// size (and as every frame would cost without it), and the controls alone are measured too;
// what a frame spends beyond the controls and that copy is the header's bars, the help bar and
// the dice. Last, the cost of re-placing every control when the host resizes the editor.

#include "editors/LayoutEditor.h"
#include "editors/product/ProductLayout.h"
#include "reverb/CanyonBloomProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    struct ProductLayoutEditor
    {
        canyon_bloom::CanyonBloomProcessor processor;
        effect_layout::Editor editor{ processor, canyon_bloom::describeLayout(), { { "early", "Early" }, { "mod", "Mod" }, { "decayman", "Manual" } } };

        explicit ProductLayoutEditor (float scale)
        {
            editor.initialise();
            editor.setSize (juce::roundToInt ((float) editor.getDesignWidth() * scale),
                            juce::roundToInt ((float) editor.getDesignHeight() * scale));
        }
    };

    enum class Part
    {
        wholeFrame, // what a tick costs
        sections, // the section panels, titles and captions of the layout alone
        controls // every control alone, each where the editor places it
    };

    void paint (benchmark::State& state, Part part)
    {
        const auto scale = (float) state.range (0) / 100.0f;
        ProductLayoutEditor product (scale);
        auto& editor = product.editor;
        juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

        const auto paintOnce = [&]
        {
            juce::Graphics g (frame);

            switch (part)
            {
                case Part::wholeFrame:
                    editor.paintEntireComponent (g, true);
                    break;
                case Part::sections:
                    editor.getLayout().paintSections (g, editor.getScale(), {});
                    break;
                case Part::controls:
                    for (const auto& entry : editor.getViews())
                    {
                        const juce::Graphics::ScopedSaveState saved (g);
                        g.setOrigin (entry.second->getPosition());
                        entry.second->paintEntireComponent (g, true);
                    }
                    break;
            }
        };

        // The first frame fills the backdrop and knob-body caches, as the first paint of an
        // opened editor does; the ticks after it find them warm.
        paintOnce();

        for (auto _ : state)
        {
            paintOnce();
            benchmark::DoNotOptimize (frame.getPixelAt (editor.getWidth() / 2, editor.getHeight() / 2));
        }

        state.counters["pixels"] = (double) frame.getWidth() * frame.getHeight();
    }

    void paintFrame (benchmark::State& state) { paint (state, Part::wholeFrame); }
    void paintSectionsOnly (benchmark::State& state) { paint (state, Part::sections); }
    void paintControlsOnly (benchmark::State& state) { paint (state, Part::controls); }

    void resizeAndPlace (benchmark::State& state)
    {
        ProductLayoutEditor product (1.0f);
        auto& editor = product.editor;
        const int widths[]{ 872, 1308 }; // scales 1 and 1.5 at the fixed aspect ratio
        int next = 0;

        for (auto _ : state)
        {
            const auto w = widths[next];
            next = 1 - next;
            editor.setSize (w, w * editor.getDesignHeight() / editor.getDesignWidth());
            benchmark::DoNotOptimize (editor.getView ("size")->getBounds());
        }
    }
} // namespace

// Arguments: the editor's scale in per cent.
BENCHMARK (paintFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (paintSectionsOnly)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (paintControlsOnly)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (resizeAndPlace)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Fonts, images and the editors expect JUCE's message machinery to exist.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
