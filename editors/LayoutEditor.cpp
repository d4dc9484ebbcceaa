/*
 * Builds the layout editor's body. The constructor solves the description into result, then
 * createControls walks result.cells and asks the control rule, or makeStandardControl, for each
 * parameter cell's control; registerView records it in views, shows it and keeps it in ownedViews.
 * layoutBody places every registered view through result.place at the current scale. The section
 * panels are painted either into the base's kept background picture, while laneActive is empty, or
 * on every frame by paintBody. initialise must run after the derived editor's own views are
 * registered; its timer then calls updateControlStates and repaints everything on each tick.
 */
#include "editors/LayoutEditor.h"

#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParameterHelp.h"
#include "processor/BaseProcessor.h"
#include "ui/ClickFocus.h"
#include "ui/ChoiceButtons.h"
#include "ui/ComponentProperties.h"
#include "ui/KeyedComponentImage.h"
#include "ui/layout/Solver.h"
#include "ui/layout/TagView.h"

namespace effect_layout
{
    namespace
    {
        // Cut applied to a parameter's name when it serves as a caption; the help title uses the
        // longer cut below.
        constexpr int captionLength = 32;
        constexpr int helpNameLength = 64;
        // Choices beyond this many options never fit a row of buttons.
        constexpr int mostChoiceButtons = 5;
        // The cell style that asks for a drop-down bar.
        constexpr int barStyle = 1;

        // Row kind 0 gives vt::largeKnob and 2 gives vt::smallKnob; any other value, 1 or an
        // unknown kind such as 5, falls to vt::mediumKnob.
        int knobClassForRow (int rowKind) noexcept
        {
            if (rowKind == 0)
                return vt::largeKnob;
            return rowKind == 2 ? vt::smallKnob : vt::mediumKnob;
        }
    } // namespace

    // result is solved in the initializer list because createControls, called next, builds the
    // controls from its cells.
    Editor::Editor (ambient::BaseProcessor& processorToUse, vt::layout::Description description,
                    const Captions& captions, ControlRule controlRule) :
        ambient::EditorBase (processorToUse),
        result (vt::layout::solve (std::move (description)))
    {
        createControls (captions, controlRule);

        // The painter records whether the panels went into the kept picture, so paintBody knows
        // whether it must paint them itself. The empty lane filter passed here paints every lane
        // as active, followed by paintKeptBody.
        setUnchangingBodyPainter ([this] (juce::Graphics& g)
                                  {
                                      sectionsInBackground = laneActive == nullptr;
                                      if (sectionsInBackground)
                                      {
                                          result.paintSections (g, getScale(), {});
                                          paintKeptBody (g);
                                      } });
    }

    // The timer stops first so no tick reaches views during teardown. views holds raw pointers, so
    // it is emptied before ownedViews destroys the components, and the combo attachments go before
    // the boxes they drive.
    Editor::~Editor()
    {
        stopTimer();
        views.clear();
        comboAttachments.clear();
        ownedViews.clear();
    }

    void Editor::createControls (const Captions& captions, const ControlRule& controlRule)
    {
        auto& state = processor.getValueTreeState();

        for (const auto& cell : result.cells)
        {
            // A name that appears in a second cell keeps the control made for its first cell.
            if (views.find (cell.name) != views.end())
                continue;

            auto* parameter = state.getParameter (cell.name);

            // A cell whose name is not a parameter id gets no control here.
            if (parameter == nullptr)
                continue;

            const auto id = parameter->getParameterID();
            const auto overridden = captions.find (id);
            // An override keyed by the parameter id wins; otherwise the parameter's name, cut to
            // 32 characters, is used.
            const auto caption = overridden != captions.end() ? overridden->second : parameter->getName (captionLength);
            const ControlRequest request{ *parameter, cell, caption };

            // A custom rule replaces the standard one completely; it can still call the static
            // makeStandardControl for cells it does not handle itself.
            auto built = controlRule != nullptr ? controlRule (processor, request) : makeStandardControl (processor, request);

            // A null component from the rule leaves the cell empty, and nothing is registered or
            // kept for it.
            if (built.component == nullptr)
                continue;

            auto& control = *built.component;
            vt::layout::tagView (control, id, cell.name);

            // Only a knob edits a Vary depth, so only a knob carries the hint.
            const auto showsVary = dynamic_cast<ambient::Knob*> (&control) != nullptr && processor.getVary().indexOf (id) >= 0;
            vt::setHelp (control, parameter->getName (helpNameLength),
                         ambient::getParameterHelp (ambient::productHelpKey, id) + (showsVary ? ambient::varyHelpSuffix : ""));

            // Kept apart from the component so the destructor can drop it before the box it
            // drives.
            if (built.comboAttachment != nullptr)
                comboAttachments.push_back (std::move (built.comboAttachment));

            registerView (cell.name, std::move (built.component));
        }
    }

    Editor::CellControl Editor::makeStandardControl (ambient::BaseProcessor& processor, const ControlRequest& request)
    {
        auto& parameter = request.parameter;
        const auto id = parameter.getParameterID();
        CellControl built;

        if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        {
            auto button = std::make_unique<ambient::ParamButton> (processor, id, request.caption);
            auto& painted = *button;
            vt::KeyedComponentImage::attachTo (painted, [&painted] (vt::KnobPictureKey& key)
                                               { vt::addTextButtonState (key, painted); });
            built.component = std::move (button);
        }
        else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            // Example: a choice with six options, or any choice in a style 1 cell, becomes a
            // drop-down; three options in an ordinary cell become a row of buttons.
            if (choice->choices.size() > mostChoiceButtons || request.cell.style == barStyle)
            {
                auto box = std::make_unique<juce::ComboBox>();
                // Item ids start at 1 because a combo box uses 0 for no selection, so item n
                // stands for choice index n - 1.
                box->addItemList (choice->choices, 1);
                box->getProperties().set (vt::getPropertyKeys().boxed, true);
                box->setJustificationType (juce::Justification::centred);
                vt::leaveFocusOnClick (*box);
                auto& painted = *box;
                vt::KeyedComponentImage::attachTo (painted, [&painted] (vt::KnobPictureKey& key)
                                                   { vt::addComboBoxState (key, painted); });
                // Created after the items exist so that the attachment can select the current
                // choice.
                built.comboAttachment = std::make_unique<ComboAttachment> (processor.getValueTreeState(), id, *box);
                built.component = std::move (box);
            }
            else
            {
                auto buttons = std::make_unique<vt::ChoiceButtons> (choice->choices, false);
                buttons->attach (parameter, request.cell.name);
                built.component = std::move (buttons);
            }
        }
        else
        {
            const auto sizeClass = knobClassForRow (request.cell.rowKind);
            auto knob = std::make_unique<ambient::Knob> (processor, id, request.caption);
            knob->useLayout (sizeClass);
            // The size class's default metrics get the cell's own width, which the knob's caption
            // font fits itself to.
            auto metrics = vt::getKnobMetrics (sizeClass);
            metrics.cellWidth = request.cell.width;
            knob->setMetrics (metrics);
            built.component = std::move (knob);
        }

        return built;
    }

    juce::Component& Editor::registerView (const juce::String& cellName, std::unique_ptr<juce::Component> view)
    {
        jassert (view != nullptr);
        auto& registered = *view;
        // A second registration under the same name replaces the pointer in views; the earlier
        // view stays owned and a child, but is no longer placed.
        views[cellName] = &registered;
        addAndMakeVisible (registered);
        ownedViews.push_back (std::move (view));
        return registered;
    }

    juce::Component* Editor::getView (const juce::String& cellName) const
    {
        const auto found = views.find (cellName);
        return found != views.end() ? found->second : nullptr;
    }

    void Editor::initialise()
    {
        initialiseLayout (result);
        startTimer (refreshMilliseconds);
    }

    void Editor::layoutBody (juce::Rectangle<int>)
    {
        // Each registered view, including ones a derived editor entered under its own cell names,
        // is placed by the solved result at the current scale, offset by the content area's
        // origin.
        const auto s = getScale();
        const auto origin = getContentBounds().getPosition();

        for (const auto& [name, view] : views)
            result.place (*view, name, s, origin);
    }

    void Editor::paintKeptBody (juce::Graphics&) {}

    void Editor::paintBody (juce::Graphics& g, juce::Rectangle<int>)
    {
        // When the last background picture lacked the panels, they are painted here on every frame
        // through the lane filter, so a lane's activity can change between frames.
        if (!sectionsInBackground)
        {
            result.paintSections (g, getScale(), laneActive);
            return;
        }

        // The kept picture shows every lane active: painting over it would draw the panels twice,
        // so the next frame makes the picture again without them.
        if (laneActive != nullptr)
        {
            invalidateBackground();
            repaint();
        }
    }

    void Editor::timerCallback()
    {
        // Every tick, changed or not: there is no dirty tracking.
        updateControlStates();
        repaint();

        for (const auto& entry : views)
            entry.second->repaint();
    }
} // namespace effect_layout
