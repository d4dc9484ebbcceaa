#include "editors/product/CanyonBloomEditor.h"

#include "editors/product/Echogram.h"
#include "editors/product/ProductLayout.h"
#include "reverb/CanyonBloomProcessor.h"
#include "ui/ComponentProperties.h"
#include "ui/Theme.h"

#include <algorithm>

namespace canyon_bloom
{
    namespace
    {
        // The echogram's help is the one text of the product written in Italian, as it stands.
        constexpr const char* echogramHelpName = "Space / early reflections";
        constexpr const char* echogramHelpText =
            "Asse tempo logaritmico 1 ms-RT60 (decadi sotto), livello 0/-60 dB (a sinistra): tap reali (Size, Type, "
            "Pre-delay, Early) che si accendono con l'ingresso, coda RT60 tenue, linea d'aurella = livello wet reale";
    } // namespace

    CanyonBloomEditor::CanyonBloomEditor (CanyonBloomProcessor& processorToEdit) :
        effect_layout::Editor (processorToEdit, describeLayout(), getCaptionOverrides()),
        manualDecay (processorToEdit.getValuePointer ("decayman"))
    {
        auto& echogram = addEchogram (echogramViewId, processorToEdit);
        vt::setHelp (echogram, echogramHelpName, echogramHelpText);

        initialise();
        updateControlStates(); // the decay knob starts in the right state
    }

    CanyonBloomEditor::~CanyonBloomEditor() = default;

    effect_layout::Editor::Captions CanyonBloomEditor::getCaptionOverrides()
    {
        return { { "early", "Early" }, { "mod", "Mod" }, { "decayman", "Manual" } };
    }

    Echogram& CanyonBloomEditor::addEchogram (const juce::String& viewId, CanyonBloomProcessor& processorToShow)
    {
        return static_cast<Echogram&> (registerView (viewId, std::make_unique<Echogram> (processorToShow)));
    }

    bool CanyonBloomEditor::isManualDecayOn() const noexcept
    {
        return manualDecay != nullptr && manualDecay->load (std::memory_order_relaxed) > 0.5f;
    }

    void CanyonBloomEditor::updateControlStates()
    {
        // Component::setEnabled notifies only on a change, so calling it on every tick is cheap.
        const auto manual = isManualDecayOn();

        if (auto* decay = getView ("decay"))
            decay->setEnabled (manual);

        // The box's accent outline follows the switch: the kept picture is made again, which
        // happens only when the switch changes.
        if (hasSectionsInBackground() && manual != keptBoxManual)
        {
            invalidateBackground();
            repaint();
        }
    }

    juce::Rectangle<float> CanyonBloomEditor::getDecayBoxBounds (const vt::layout::Result& layout, float scale)
    {
        const auto cells = layout.getCellBounds ("decayman", scale).getUnion (layout.getCellBounds ("decay", scale)).toFloat();
        const auto s = scale;
        return { cells.getX() - 5.0f * s, cells.getY() + 2.0f * s, std::max (0.0f, cells.getWidth() + 10.0f * s),
                 std::max (0.0f, cells.getHeight() - 2.0f * s) };
    }

    void CanyonBloomEditor::paintBody (juce::Graphics& g, juce::Rectangle<int> body)
    {
        effect_layout::Editor::paintBody (g, body);

        // Kept in the background picture with the section panels where they are kept there.
        if (!hasSectionsInBackground())
            paintDecayBox (g, getScale(), isManualDecayOn());
    }

    void CanyonBloomEditor::paintKeptBody (juce::Graphics& g)
    {
        keptBoxManual = isManualDecayOn();
        paintDecayBox (g, getScale(), keptBoxManual);
    }

    void CanyonBloomEditor::paintDecayBox (juce::Graphics& g, float scale, bool manual) const
    {
        const auto box = getDecayBoxBounds (result, scale);
        const auto s = scale;
        const auto radius = 10.0f * s;
        const auto lowered = [&box, s] (float dy)
        {
            return juce::Rectangle<float> (box.getX(), box.getY() + dy, box.getWidth(), std::max (0.0f, box.getHeight() - s));
        };

        g.setColour (vt::theme::black.withAlpha (0.2f));
        g.fillRoundedRectangle (box, radius);

        // A dark rim with a faint highlight one unit below it: the box reads as pressed into the panel.
        g.setColour (vt::theme::black.withAlpha (0.35f));
        g.drawRoundedRectangle (lowered (0.0f), radius, std::max (s, 1.0f));
        g.setColour (vt::theme::textStrong.withAlpha (0.05f));
        g.drawRoundedRectangle (lowered (s), radius, std::max (0.75f * s, 1.0f));

        if (manual)
        {
            const auto inner = juce::Rectangle<float> (box.getX() + s / 2.0f, box.getY() + s / 2.0f,
                                                       std::max (0.0f, box.getWidth() - s), std::max (0.0f, box.getHeight() - s));
            g.setColour (vt::theme::accent.withAlpha (0.22f));
            g.drawRoundedRectangle (inner, radius, std::max (0.75f * s, 1.0f));
        }
    }
} // namespace canyon_bloom
