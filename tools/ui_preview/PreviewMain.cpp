// Renders the kit's brand drawing and surfaces into PNG files so a person can look at them:
//
//   aurelle_ui_preview [output folder]      (default: ./ui-preview)
//
// header-<width>.png   the editor header at several design widths (and one at scale 2)
// surfaces.png         section panels, lane chips and the display panel on the backdrop
// type.png             the ten embedded faces through their font functions
// knob-bodies.png      the two embedded knob-body renderings on a panel
// knobs-*.png, knob-readouts.png   the knob in every state (tools/ui_preview/KnobSheet.h)
// widgets*.png, icons.png, menus.png   the standard widgets in every state, the icon glyphs, menus,
//                      alert windows and tooltips (tools/ui_preview/WidgetSheet.h)

#include "resources/EmbeddedData.h"
#include "resources/NamedResource.h"
#include "ui/BrandDrawing.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/SectionPalette.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"
#include "tools/ui_preview/KnobSheet.h"
#include "tools/ui_preview/SheetPainting.h"
#include "tools/ui_preview/WidgetSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

namespace
{
    using aurelle_preview::paintBackdrop;
    using aurelle_preview::save;

    // Paint code works in design units, and the transform maps them onto an image that is `scale`
    // times larger. A header 872 wide and 60 tall at scale 2 becomes a 1744 by 120 pixel image.
    juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    // The heading line is inset 14 pixels on each side and 8 from the panel top. A 6-pixel dot in
    // the section colour sits at its left, and the upper-cased title starts 14 pixels in, clear of
    // the dot.
    void paintSectionTitle (juce::Graphics& g, juce::Rectangle<float> panel, const juce::String& title, juce::Colour colour)
    {
        const auto line = juce::Rectangle<float> (panel.getX() + 14.0f, panel.getY() + 8.0f, panel.getWidth() - 28.0f, 16.0f);
        g.setColour (colour);
        g.fillEllipse (line.getX(), line.getCentreY() - 3.0f, 6.0f, 6.0f);
        g.setColour (vt::theme::title);
        g.setFont (vt::getSpacedTitleFont (line.getHeight()));
        g.drawText (title.toUpperCase(), line.withTrimmedLeft (14.0f), juce::Justification::centredLeft, false);
    }

    juce::Image renderHeader (int designWidth, float scale)
    {
        // The canvas is 24 pixels taller than the header, so a band of backdrop shows below it and
        // the header's lower edge can be judged.
        constexpr int headerHeight = 36;
        return render (designWidth, headerHeight + 24, scale, [=] (juce::Graphics& g)
                       {
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) designWidth, (float) headerHeight + 24.0f);
        paintBackdrop (g, area);
        vt::drawHeader (g, area.withHeight ((float) headerHeight), 1.0f, 0.0f); });
    }

    juce::Image renderSurfaces()
    {
        return render (872, 420, 1.0f, [] (juce::Graphics& g)
                       {
        const juce::Rectangle<float> all (0.0f, 0.0f, 872.0f, 420.0f);
        paintBackdrop (g, all);
        vt::drawHeader (g, all.withHeight (36.0f), 1.0f, 0.0f);

        // The three panels sit side by side with 12-pixel gaps (12+300+12 = 324, 324+260+12 = 596,
        // 596+264+12 = 872), so they fill the 872-wide canvas with 12 pixels left at each side.
        const juce::Rectangle<float> space (12.0f, 50.0f, 300.0f, 170.0f);
        const juce::Rectangle<float> tone (324.0f, 50.0f, 260.0f, 170.0f);
        const juce::Rectangle<float> output (596.0f, 50.0f, 264.0f, 170.0f);

        vt::drawPanel (g, space, 1.0f, true);
        vt::drawPanel (g, tone, 1.0f, true);
        // The third panel passes false as its last argument, which its title marks as the panel
        // without a shadow.
        vt::drawPanel (g, output, 1.0f, false);
        paintSectionTitle (g, space, "Space", vt::getSectionColour (0));
        paintSectionTitle (g, tone, "Tone", vt::getSectionColour (2));
        paintSectionTitle (g, output, "Output (no shadow)", vt::getSectionColour (4));

        // A lane of chips in every palette colour, active above, inactive below.
        const auto chipFont = vt::makeFont (vt::getUiMediumTypeface(), 11.0f, juce::Font::bold);
        const char* names[] { "Room", "Chamber", "Hall", "Plate", "Cathedral", "Freeze" };
        // Chips are 140 pixels apart and 126 wide. names has six entries, so this loop needs
        // sectionPaletteSize to be no more than six; at six, the last chip spans 724 to 850.
        for (int i = 0; i < vt::sectionPaletteSize; ++i)
        {
            const auto x = 24.0f + (float) i * 140.0f;
            vt::drawChip (g, { x, 240.0f, 126.0f, 22.0f }, 6.0f, vt::getSectionColour (i), true, names[i], chipFont, 1.0f);
            vt::drawChip (g, { x, 272.0f, 126.0f, 22.0f }, 6.0f, vt::getSectionColour (i), false, names[i], chipFont, 1.0f);
        }

        // The display panel with a decay curve sketched on it, as the echogram would.
        const juce::Rectangle<float> display (24.0f, 310.0f, 824.0f, 96.0f);
        vt::drawDisplayPanel (g, display, 1.0f);
        juce::Path decay;
        decay.startNewSubPath (display.getX() + 20.0f, display.getY() + 16.0f);
        // The curve falls as 1 - exp(-4t) over a hundred steps. It starts 16 pixels below the
        // panel top, and at t = 1 it reaches about 98% of the 66-pixel drop, near y = 391.
        // Horizontally it runs from x = 44 to 828.
        for (int i = 1; i <= 100; ++i)
        {
            const auto t = (float) i / 100.0f;
            decay.lineTo (display.getX() + 20.0f + t * (display.getWidth() - 40.0f),
                          display.getY() + 16.0f + (display.getHeight() - 30.0f) * (1.0f - std::exp (-4.0f * t)));
        }
        g.setColour (vt::theme::accentLight.withAlpha (0.8f));
        g.strokePath (decay, juce::PathStrokeType (1.4f));
        g.setColour (vt::theme::textMuted);
        g.setFont (vt::getMonoFont (10.0f, false));
        // The literal is split after its last escape because a hex escape would otherwise take in
        // the digits of "12". fromUtf8 reads the bytes as UTF-8 rather than as the default narrow
        // encoding.
        g.drawText (vt::fromUtf8 ("2.4 s \xe2\x80\x93 \xe2\x88\x92" "12 dB"), display.reduced (14.0f, 8.0f),
                    juce::Justification::topRight, false); });
    }

    juce::Image renderType()
    {
        return render (872, 330, 1.0f, [] (juce::Graphics& g)
                       {
        g.fillAll (vt::theme::background);
        struct Line { const char* what; juce::Font font; };
        // Each entry pairs a caption with the font it shows, one entry per embedded face.
        const Line lines[] {
            { "Sora Light", vt::getBrandFont (22.0f, vt::brandLight) },
            { "Sora Regular", vt::getBrandFont (22.0f, vt::brandRegular) },
            { "Sora Medium", vt::getBrandFont (22.0f, vt::brandMedium) },
            { "Sora SemiBold", vt::getBrandFont (22.0f, vt::brandSemiBold) },
            { "Archivo Regular", vt::makeFont (vt::getUiTypeface(), 22.0f, 0) },
            { "Archivo Medium", vt::makeFont (vt::getUiMediumTypeface(), 22.0f, 0) },
            { "Archivo Italic", vt::makeFont (vt::getUiItalicTypeface(), 22.0f, 0) },
            { "Archivo Expanded SemiBold", vt::getDisplayFont (22.0f) },
            { "JetBrains Mono Regular", vt::getMonoFont (22.0f, false) },
            { "JetBrains Mono Medium", vt::getMonoFont (22.0f, true) },
        };

        // Rows are 31 pixels apart from y = 10, so the tenth row ends at 10 + 9·31 + 30 = 319,
        // inside the 330-pixel canvas.
        auto y = 10.0f;
        for (const auto& line : lines)
        {
            g.setColour (vt::theme::textMuted);
            g.setFont (vt::makeFont (vt::getUiTypeface(), 12.0f, 0));
            g.drawText (line.what, juce::Rectangle<float> (16.0f, y, 190.0f, 30.0f), juce::Justification::centredLeft, false);
            g.setColour (vt::theme::textStrong);
            g.setFont (line.font);
            // Every face draws the same sample text, so widths, figures and symbol glyphs can be
            // compared row by row.
            g.drawText (vt::fromUtf8 ("Aurelle Hall 2.4 s \xc2\xb1" "12 dB \xe2\x80\x93 Decay"), juce::Rectangle<float> (210.0f, y, 650.0f, 30.0f),
                        juce::Justification::centredLeft, false);
            y += 31.0f;
        } });
    }

    juce::Image renderKnobBodies()
    {
        return render (560, 300, 1.0f, [] (juce::Graphics& g)
                       {
        const juce::Rectangle<float> all (0.0f, 0.0f, 560.0f, 300.0f);
        paintBackdrop (g, all);
        vt::drawPanel (g, all.reduced (12.0f), 1.0f, true);

        const auto body = vt::resources::getKnobBodyImageData();
        const auto bodySmall = vt::resources::getKnobBodySmallImageData();
        const auto large = juce::ImageFileFormat::loadFrom (bodySmall.data, bodySmall.size);
        const auto small = juce::ImageFileFormat::loadFrom (body.data, body.size);
        // High-quality resampling keeps the edges smooth when the images are drawn at several
        // sizes, down to 40 pixels.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (large, { 28.0f, 28.0f, 244.0f, 244.0f });
        g.drawImage (small, { 300.0f, 60.0f, 120.0f, 120.0f });
        g.drawImage (small, { 430.0f, 90.0f, 60.0f, 60.0f });
        g.drawImage (small, { 440.0f, 180.0f, 40.0f, 40.0f }); });
    }
} // namespace

int main (int argc, char** argv)
{
    // This runs before the JUCE GUI initialiser is constructed, so the display set-up done by
    // prepareXvfbDisplay is already in place when JUCE's GUI starts.
    aurelle_preview::prepareWidgetSheets();
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument, and the default, are resolved against the current working directory.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "ui-preview");
    folder.createDirectory();

    bool ok = true;
    // `ok &=` keeps writing the remaining sheets after a failure and only remembers that something
    // failed. Each width gets its own file, named header-<width>.png.
    for (const auto width : { 600, 679, 680, 872, 899, 900, 1040 })
        ok &= save (renderHeader (width, 1.0f), folder.getChildFile ("header-" + juce::String (width) + ".png"));

    ok &= save (renderHeader (872, 2.0f), folder.getChildFile ("header-872-at-2x.png"));
    ok &= save (renderSurfaces(), folder.getChildFile ("surfaces.png"));
    ok &= save (renderType(), folder.getChildFile ("type.png"));
    ok &= save (renderKnobBodies(), folder.getChildFile ("knob-bodies.png"));
    ok &= aurelle_preview::writeKnobSheets (folder);
    ok &= aurelle_preview::writeWidgetSheets (folder);
    // The exit status is 1 when any sheet could not be written, so a script can tell that the set
    // is incomplete.
    return ok ? 0 : 1;
}
