/*
 * Builds one control per ranged parameter, in the processor's order, and chooses a grid width from
 * their count. The design size follows from the grid, and the resize limits and fixed aspect ratio
 * follow from the design size. layoutBody then places each control in its cell at the current
 * scale, with the grid centred across the body. Parameters that are not ranged get no control.
 */
#include "editors/GenericEditor.h"

#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "processor/BaseProcessor.h"

namespace ambient
{
    namespace
    {
        // One grid cell in design units, and the margin kept inside it on every side.
        constexpr float cellWidth = 104.0f;
        constexpr float cellHeight = 122.0f;
        constexpr float cellInset = 5.0f;
        // The grid starts this far below the body's top.
        constexpr float gridTop = 16.0f;
        constexpr float buttonHeight = 30.0f;
        constexpr float choiceHeight = 54.0f;

        // Header (36), help bar (26) and the margins above and below the grid (16 + 24).
        constexpr int chromeHeight = 102;
        // A narrow grid is centred within this width. Example: 4 columns need 4 × 104 + 44 = 460
        // units, so the design is 900 wide.
        constexpr int minimumDesignWidth = 900;

        // Drops the fraction, so positive scaled sizes round down.
        int trunc (float x) noexcept { return static_cast<int> (x); }
        int trunc (double x) noexcept { return static_cast<int> (x); }

        std::unique_ptr<juce::Component> makeControl (BaseProcessor& processor, juce::RangedAudioParameter& parameter)
        {
            const auto id = parameter.getParameterID();

            if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr)
                return std::make_unique<ParamChoice> (processor, id, juce::String());

            if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
                return std::make_unique<ParamButton> (processor, id, juce::String());

            // Float, int and any other ranged parameter gets a knob.
            return std::make_unique<Knob> (processor, id, juce::String());
        }
    } // namespace

    GenericEditor::GenericEditor (BaseProcessor& processorToUse) :
        EditorBase (processorToUse)
    {
        for (auto* parameter : processor.getParameters())
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                auto control = makeControl (processor, *ranged);
                addAndMakeVisible (*control);
                controls.push_back (std::move (control));
            }
        }

        const auto n = static_cast<int> (controls.size());
        columns = getColumnsFor (n);
        // Rows by ceiling division. Example: 7 controls give 4 columns and (7 + 3) / 4 = 2 rows.
        rows = (n + columns - 1) / columns;

        designWidth = juce::jmax (minimumDesignWidth, trunc (cellWidth) * columns + 44);
        // Example: 2 rows give 2 × 122 + 102 = 346 units.
        designHeight = trunc (cellHeight) * rows + chromeHeight;

        setResizable (true, true);
        // Example: a 900 × 346 design resizes between 540 × 207 and 2250 × 865.
        setResizeLimits (trunc (0.6 * designWidth), trunc (0.6 * designHeight), trunc (2.5 * designWidth),
                         trunc (2.5 * designHeight));

        if (auto* bounds = getConstrainer())
            bounds->setFixedAspectRatio ((double) designWidth / (double) designHeight);

        setSize (designWidth, designHeight);
    }

    GenericEditor::~GenericEditor()
    {
        controls.clear();
    }

    int GenericEditor::getColumnsFor (int numControls) noexcept
    {
        // Zero controls still give one column, so the row division above never divides by zero.
        if (numControls <= 4)
            return juce::jmax (numControls, 1);
        if (numControls <= 8)
            return 4;
        return numControls <= 10 ? 5 : 6;
    }

    void GenericEditor::layoutBody (juce::Rectangle<int> body)
    {
        if (controls.empty())
            return;

        const auto s = getScale();
        const auto cw = cellWidth * s;
        const auto ch = cellHeight * s;
        const auto m = trunc (cellInset * s);

        const auto x0 = ((float) body.getWidth() - (float) columns * cw) / 2.0f + (float) body.getX();
        const auto y0 = (float) body.getY() + gridTop * s;

        // A cell less the inset on both sides, held at 0 when a tiny scale leaves nothing.
        const auto w = juce::jmax (0, trunc (cellWidth * s) - 2 * m);
        const auto h = juce::jmax (0, trunc (cellHeight * s) - 2 * m);

        for (size_t i = 0; i < controls.size(); ++i)
        {
            auto& control = *controls[i];
            const auto column = (int) i % columns;
            const auto row = (int) i / columns;
            // Each position is taken from the float origin and truncated on its own, so rounding
            // does not build up across the row.
            const auto x = trunc ((float) column * cw + x0) + m;
            auto y = trunc ((float) row * ch + y0) + m;
            auto height = h;

            // Buttons and choice boxes sit centred in the cell's height.
            if (dynamic_cast<ParamButton*> (&control) != nullptr)
                height = trunc (buttonHeight * s);
            else if (dynamic_cast<ParamChoice*> (&control) != nullptr)
                height = trunc (choiceHeight * s);

            // Example at scale 1: h is 112 and a button is 30 high, so it moves down 41.
            y += (h - height) / 2;
            control.setBounds (x, y, w, height);
        }
    }
} // namespace ambient
