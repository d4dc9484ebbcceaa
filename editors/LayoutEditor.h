#pragma once

#include "editors/EditorBase.h"
#include "ui/layout/Description.h"
#include "ui/layout/Editor.h"
#include "ui/layout/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace effect_layout
{
    // The framework's editor for products whose body is a layout description: it solves the
    // description once, creates one control per parameter cell, places every registered view in
    // its cell at every size, paints the section panels behind them, and every 33 ms lets the
    // product adjust its controls (updateControlStates) and then repaints itself and every view.
    //
    // Which control a cell gets is decided by a control rule handed to the constructor. It has
    // to be an argument rather than a virtual function: the controls are created inside this
    // constructor, where a virtual call reaches this class's version, never a derived editor's.
    // Without a rule the standard one (makeStandardControl) is used.
    class Editor : public ambient::EditorBase,
                   public vt::layout::Editor,
                   private juce::Timer
    {
    public:
        using Captions = std::map<juce::String, juce::String>;
        using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

        // What a control rule is asked to build: the parameter a cell names, the cell (its row
        // kind and style), and the caption (the override for the id, else the parameter's name
        // cut to 32 characters).
        struct ControlRequest
        {
            juce::RangedAudioParameter& parameter;
            const vt::layout::Result::Cell& cell;
            const juce::String& caption;
        };

        // A built control and, for a plain combo box, its attachment, which the editor keeps
        // and destroys before the box. A null component leaves the cell without a control.
        struct CellControl
        {
            std::unique_ptr<juce::Component> component;
            std::unique_ptr<ComboAttachment> comboAttachment;
        };

        using ControlRule = std::function<CellControl (ambient::BaseProcessor&, const ControlRequest&)>;

        // Solves the description (consumed) and creates the controls of its parameter cells in
        // the result's cell order: cells that name no parameter, and cells whose name already
        // has a control, are skipped. Each control is tagged for the layout, given the
        // parameter's name (at most 64 characters) and help text as its help (a knob of a Vary
        // parameter with the Alt+drag hint), and registered under the cell's name. The caption
        // overrides are used here and not kept.
        Editor (ambient::BaseProcessor& processor, vt::layout::Description description, const Captions& captions,
                ControlRule controlRule = {});
        ~Editor() override;

        // Call once, after the derived editor has registered its own views: switches the base to
        // the layout arrangement at the solved design size (dice, resize limits, aspect ratio)
        // and starts the 33 ms refresh.
        void initialise();

        // Called on every refresh before the repaint; a product enables, disables or adjusts its
        // controls from the current parameter values here. Does nothing by default.
        virtual void updateControlStates() {}

        const vt::layout::Result& getLayout() const override { return result; }

        // Enters a view under a cell name (replacing the view placed there so far, which stays
        // owned), shows it on top of the editor's children and takes ownership of it.
        juce::Component& registerView (const juce::String& cellName, std::unique_ptr<juce::Component> view);

        // The view placed in a cell, or null.
        juce::Component* getView (const juce::String& cellName) const;
        const std::map<juce::String, juce::Component*>& getViews() const noexcept { return views; }

        // Whether the 33 ms refresh runs (from initialise until destruction).
        bool isRefreshing() const { return isTimerRunning(); }

        void layoutBody (juce::Rectangle<int> body) override;
        // The section panels, titles, lane strips and caption labels of the layout at the
        // editor's scale, as vt::layout::Result::paintSections paints them. Nothing on them
        // changes while the size stays and they are the costliest part of a frame, so while
        // laneActive is empty the editor base keeps them in its background picture (painted
        // before this), and only with lanes whose activity can change are they painted here.
        // When laneActive is set after the picture was made, the picture is made again without
        // them from the next frame on.
        void paintBody (juce::Graphics& g, juce::Rectangle<int> body) override;

        // The standard rule: a switch parameter gets an ambient::ParamButton; a choice with more
        // than 5 options, or in a cell of style 1 (a bar), a boxed, centred juce::ComboBox; any
        // other choice a vt::ChoiceButtons row; every other parameter an ambient::Knob in its
        // layout form, of size class 0 in a large row (row kind 0), 2 in a small one (2) and 1
        // otherwise, with the cell's width as its metrics' cell width.
        static CellControl makeStandardControl (ambient::BaseProcessor& processor, const ControlRequest& request);

        static constexpr int refreshMilliseconds = 33;

    protected:
        vt::layout::Result result;
        // Handed to the section painter; empty means every lane is active.
        std::function<bool (const vt::layout::Result::LaneStrip&)> laneActive;
        std::vector<std::unique_ptr<juce::Component>> ownedViews;
        // After ownedViews, so each attachment goes before the box it drives.
        std::vector<std::unique_ptr<ComboAttachment>> comboAttachments;
        std::map<juce::String, juce::Component*> views;

        // What a derived editor paints over the section panels that, like them, changes only
        // with the size, the scale and what the derived editor says (invalidateBackground):
        // painted into the kept background picture right after the panels while the panels are
        // kept there. Does nothing by default.
        virtual void paintKeptBody (juce::Graphics& g);
        // Whether the last background picture held the section panels (and paintKeptBody).
        bool hasSectionsInBackground() const noexcept { return sectionsInBackground; }

    private:
        void createControls (const Captions& captions, const ControlRule& controlRule);
        void timerCallback() override;

        // Whether the last background painting held the sections.
        bool sectionsInBackground = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
    };
} // namespace effect_layout
