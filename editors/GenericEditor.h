#pragma once

#include "editors/EditorBase.h"

#include <memory>
#include <vector>

namespace ambient
{
    // The framework's fallback editor for a product without an editor of its own: one control
    // per parameter in a plain grid of 104 × 122-unit cells under the header (a combo box for a
    // choice, a switch button for a toggle, a knob for anything else), scaled with the editor.
    // It keeps the base's plain header arrangement, so it has no section dice.
    class GenericEditor : public EditorBase
    {
    public:
        explicit GenericEditor (BaseProcessor& processor);
        ~GenericEditor() override;

        void layoutBody (juce::Rectangle<int> body) override;

        // The grid's width for n controls: as many as there are up to 4, then 4, 5 and 6.
        static int getColumnsFor (int numControls) noexcept;

        const std::vector<std::unique_ptr<juce::Component>>& getControls() const noexcept { return controls; }
        int getColumns() const noexcept { return columns; }
        int getRows() const noexcept { return rows; }

    private:
        std::vector<std::unique_ptr<juce::Component>> controls;
        int columns = 1;
        int rows = 1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericEditor)
    };
} // namespace ambient
