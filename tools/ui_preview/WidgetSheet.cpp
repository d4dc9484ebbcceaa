/*
 * Draws the standard JUCE widgets and the kit's own controls through the kit's look, one row per
 * widget kind and one column per state, in two blocks: one on a body panel and one on the dark
 * header strip. Sheet builds a separate widget for every cell inside a real component. When a
 * display is available, that component is put on the desktop so hover, press and focus come from
 * real mouse events and real keyboard focus, set just before each cell is painted and undone after
 * it. prepareWidgetSheets must run before JUCE's GUI starts. writeWidgetSheets then renders the
 * grid at pixel scale 1 and 2 and writes the icon and menu sheets.
 */
#include "tools/ui_preview/WidgetSheet.h"

#include "tools/ui_preview/IconAndMenuSheets.h"
#include "tools/ui_preview/SheetPainting.h"

#include "tests/support/MessagePump.h"
#include "tests/ui/XvfbDisplay.h"
#include "ui/ChoiceButtons.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/IconButton.h"
#include "ui/JuceCompat.h"
#include "ui/KnobState.h"
#include "ui/LookAndFeel.h"
#include "ui/ScopedDefaultLookAndFeel.h"
#include "ui/SurfacePainters.h"
#include "ui/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace aurelle_preview
{
    namespace
    {
        // One column per value; the order of allStates is the column order on the sheet.
        enum class State
        {
            normal,
            hovered,
            pressed,
            toggled,
            focused,
            disabled
        };

        constexpr State allStates[]{ State::normal, State::hovered, State::pressed, State::toggled, State::focused, State::disabled };
        // Headings are indexed by the same column as allStates, so both arrays must keep the same
        // order and length.
        const char* const stateNames[]{ "Normal", "Hovered", "Pressed", "Toggled", "Focused", "Disabled" };

        // Sheet geometry, in logical pixels.
        constexpr int sheetWidth = 1000;
        // Six columns of 136 take 816 pixels; after the 24-pixel margin and the 148-pixel caption
        // column, the grid ends at 988 of the 1000-pixel sheet.
        constexpr int columnWidth = 136;
        // A row is this tall only for widgets up to 8 pixels shorter; taller widgets take the
        // block's tall row height instead (see addBlock).
        constexpr int bodyRowHeight = 44;
        constexpr int stripRowHeight = 36;

        //==============================================================================
        // A kind of widget: how to make one, which part of it the mouse and the keyboard focus
        // go to, and how each state is shown. A state a widget does not have leaves its cell empty.
        struct WidgetKind
        {
            juce::String caption;
            int width, height;
            // Called once per column, so each kind yields six independent widgets.
            std::function<std::unique_ptr<juce::Component>()> make;
            // Puts a fresh widget into a state and returns false when the kind has no such state.
            // Disabled and focus are not handled here: addBlock disables the widget and paintCell
            // gives focus.
            std::function<bool (juce::Component& widget, State)> show;
            // The part of the widget that receives the mouse and the keyboard focus. By default
            // this is the widget itself; composite widgets point it at one of their children.
            std::function<juce::Component&(juce::Component& widget)> target = [] (juce::Component& c) -> juce::Component&
            { return c; };
        };

        // Cells whose state needs the real mouse or focus take it while they are painted.
        struct Cell
        {
            // The cell owns its widget, while the parent component only holds it as a child.
            // ~Sheet clears the cells first, so the widgets go while the look and their parent
            // still exist.
            std::unique_ptr<juce::Component> widget;
            // Points at the widget or at a child of it, so it stays valid exactly as long as
            // widget does.
            juce::Component* target = nullptr;
            State state = State::normal;
        };

        // Covers the states a button can show by itself. Normal, focused and disabled leave the
        // button untouched here, and the result is always true, so every column holds a button.
        bool showButtonState (juce::Component& component, State state)
        {
            auto& button = dynamic_cast<juce::Button&> (component);

            if (state == State::toggled)
                button.setToggleState (true, juce::dontSendNotification);
            else if (state == State::pressed)
                button.setState (juce::Button::buttonDown);
            else if (state == State::hovered)
                button.setState (juce::Button::buttonOver);

            // A button can show every state, so no cell is left empty.
            return true;
        }

        std::unique_ptr<juce::Component> makeTextButton (const juce::String& text)
        {
            // This helper exists so the kind tables stay uniform and the text button and the
            // chevron button are made the same way.
            return std::make_unique<juce::TextButton> (text);
        }

        // The range runs from minimum to 1. Keyboard focus is turned on so the focused column can
        // take it; without that, grabKeyboardFocus in paintCell would not give the slider the
        // focus.
        std::unique_ptr<juce::Component> makeSlider (juce::Slider::SliderStyle style, double value, double minimum = 0.0)
        {
            auto slider = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
            slider->setRange (minimum, 1.0);
            slider->setValue (value, juce::dontSendNotification);
            slider->setWantsKeyboardFocus (true);
            return slider;
        }

        std::unique_ptr<juce::Component> makeCombo (const juce::String& text)
        {
            auto box = std::make_unique<juce::ComboBox>();
            // Item IDs start at 1 because a ComboBox reserves 0 for "nothing selected". Both
            // entries of the form 1/… serve the strip's small box.
            box->addItemList ({ "Room", "Chamber", "Hall", "Plate", "Cathedral", "1/1", "1/4" }, 1);
            box->setText (text, juce::dontSendNotification);
            return box;
        }

        std::vector<WidgetKind> getBodyKinds()
        {
            // Normal, hovered, focused and disabled, for widgets that have no toggled or pressed
            // look.
            const auto plainStates = [] (juce::Component&, State state)
            { return state != State::toggled && state != State::pressed; };

            return {
                { "Text button", 104, 26, []
                  { return makeTextButton ("Random"); },
                  showButtonState },
                { "Choice buttons", 128, 24, []
                  { return std::make_unique<vt::ChoiceButtons> (juce::StringArray{ "Room", "Hall", "Plate" }, false); },
                  [] (juce::Component& c, State state)
                  {
                      // The toggled column selects the middle choice, and the pressed column holds
                      // the middle button down. The target below sends hover and focus to that
                      // same middle button.
                      auto& row = dynamic_cast<vt::ChoiceButtons&> (c);
                      if (state == State::toggled)
                          row.setSelected (1);
                      else if (state == State::pressed)
                          row.getButton (1).setState (juce::Button::buttonDown);
                      return true;
                  },
                  [] (juce::Component& c) -> juce::Component&
                  { return dynamic_cast<vt::ChoiceButtons&> (c).getButton (1); } },
                { "Switch", 112, 24, []
                  { return std::make_unique<juce::ToggleButton> ("Freeze"); },
                  showButtonState },
                { "Combo box", 124, 26, []
                  { return makeCombo ("Cathedral"); },
                  [] (juce::Component&, State state)
                  { return state != State::toggled; } },
                { "Small combo box", 56, 26, []
                  { return makeCombo ("Hall"); },
                  [] (juce::Component&, State state)
                  { return state != State::toggled; } },
                { "Slider / bipolar", 124, 24, []
                  { return makeSlider (juce::Slider::LinearHorizontal, 0.62); },
                  [] (juce::Component& c, State state)
                  {
                      // The Toggled column is used to show the slider as bipolar: the range
                      // becomes -1 to 1 with the value at -0.4.
                      auto& slider = dynamic_cast<juce::Slider&> (c);
                      if (state == State::toggled)
                      {
                          slider.setRange (-1.0, 1.0);
                          slider.setValue (-0.4, juce::dontSendNotification);
                      }
                      return true;
                  } },
                { "Bar slider", 124, 22, []
                  { return makeSlider (juce::Slider::LinearBar, 0.3); },
                  plainStates },
                { "Knob / bipolar", 64, 64, []
                  { return makeSlider (juce::Slider::RotaryHorizontalVerticalDrag, 0.62); },
                  [] (juce::Component& c, State state)
                  {
                      auto& slider = dynamic_cast<juce::Slider&> (c);
                      // The rotary arc runs from 1.25π to 2.75π, a sweep of 1.5π (270°), with
                      // stopAtEnd set.
                      slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
                      const auto& keys = vt::getPropertyKeys();
                      // Hovered and dragged are also passed as a property the kit's knob drawing
                      // reads, alongside the real mouse that paintCell sends. The Toggled column
                      // shows the knob as bipolar at 0.35.
                      if (state == State::hovered)
                          slider.getProperties().set (keys.knobPreviewState, (int) vt::previewHovered);
                      else if (state == State::pressed)
                          slider.getProperties().set (keys.knobPreviewState, (int) vt::previewDragged);
                      else if (state == State::toggled)
                      {
                          slider.setRange (-1.0, 1.0);
                          slider.setValue (0.35, juce::dontSendNotification);
                      }
                      return true;
                  } },
                { "Icon button", 22, 22, []
                  { return std::make_unique<vt::IconButton> ("undo", vt::IconButton::undo); },
                  showButtonState },
                { "Text editor", 124, 26, []
                  {
                      // The editor's font and indents are set on the widget itself.
                      auto editor = std::make_unique<juce::TextEditor>();
                      editor->setFont (vt::makeFont (vt::getUiTypeface(), 13.0f, juce::Font::plain));
                      editor->setText ("Warm Hall");
                      editor->setIndents (8, 5);
                      return editor;
                  },
                  plainStates },
                { "Label", 124, 22, []
                  { return std::make_unique<juce::Label> (juce::String(), "Decay time"); },
                  [] (juce::Component&, State state)
                  { return state == State::normal || state == State::disabled; } },
            };
        }

        // Same layout as the body kinds, with the heights kept at 22 so every widget fits a strip
        // row.
        std::vector<WidgetKind> getStripKinds()
        {
            const auto plainStates = [] (juce::Component&, State state)
            { return state != State::toggled && state != State::pressed; };

            return {
                { "Text button", 104, 22, []
                  { return makeTextButton ("Random"); },
                  showButtonState },
                { "Chevron buttons", 30, 22, []
                  { return makeTextButton ("<"); },
                  showButtonState },
                { "Icon button", 22, 22, []
                  { return std::make_unique<vt::IconButton> ("save", vt::IconButton::save); },
                  showButtonState },
                { "Combo box", 84, 22, []
                  { return makeCombo ("1/1"); },
                  [] (juce::Component&, State state)
                  { return state != State::toggled; } },
                { "Bar slider", 110, 22, []
                  { return makeSlider (juce::Slider::LinearBar, 0.3); },
                  plainStates },
                { "Label", 110, 22, []
                  { return std::make_unique<juce::Label> (juce::String(), "Init"); },
                  [] (juce::Component&, State state)
                  { return state == State::normal || state == State::disabled; } },
            };
        }

        //==============================================================================
        // The widgets live in a real window, so that the mouse can hover them and they can take
        // the keyboard focus as they do in an editor.
        class Sheet : public juce::Component
        {
        public:
            // The sheet carries the kit's look so every child widget draws through it. The strip
            // is marked for dark backgrounds through vt::setOnDark.
            Sheet (const std::vector<WidgetKind>& bodyKinds, const std::vector<WidgetKind>& stripKinds)
            {
                setLookAndFeel (&look);
                addAndMakeVisible (body);
                addAndMakeVisible (strip);
                vt::setOnDark (strip);

                // Both span the sheet; the mouse must reach the widgets inside either.
                body.setInterceptsMouseClicks (false, true);
                // Both containers span the whole sheet and overlap, so they pass clicks through to
                // their children instead of catching them.
                strip.setInterceptsMouseClicks (false, true);

                // Blocks start 40 pixels below the margin to leave room for the sheet title. The
                // body block is followed by a 48-pixel gap before the strip block, and the sheet's
                // size is set only once both blocks are laid out.
                auto y = sheetMargin + 40;
                y = addBlock (body, bodyKinds, y, bodyRowHeight, 90) + 48;
                y = addBlock (strip, stripKinds, y, stripRowHeight, 36);
                setSize (sheetWidth, y + sheetMargin);
                body.setBounds (getLocalBounds());
                strip.setBounds (getLocalBounds());
                // The body goes to the back so the overlapping strip container, and the widgets
                // inside it, sit above it.
                body.toBack();
            }

            ~Sheet() override
            {
                cells.clear();
                // Members are destroyed before the Component base, so the sheet must drop its
                // pointer to `look` here, while `look` still exists.
                setLookAndFeel (nullptr);
            }

            // The background and each cell are painted separately, rather than with a single paint
            // of the whole sheet, so each cell's mouse and focus state can be set just before that
            // cell is drawn. A sheet of H pixels rendered at 2 becomes 2000 by 2H pixels.
            juce::Image render (float pixelScale)
            {
                juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * pixelScale),
                                   juce::roundToInt ((float) getHeight() * pixelScale), true, juce::SoftwareImageType());
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (pixelScale));
                paintBackground (g);

                for (auto& cell : cells)
                    paintCell (g, cell);

                return image;
            }

        private:
            int addBlock (juce::Component& parent, const std::vector<WidgetKind>& kinds, int top, int rowHeight, int tallRowHeight)
            {
                // Rows begin 28 pixels below the block top, leaving room for the block heading and
                // the state headings.
                auto y = top + 28;
                blocks.push_back ({ top, 0, &parent == &strip });

                for (const auto& kind : kinds)
                {
                    // A kind taller than rowHeight - 8 gets the tall row. On the body, the
                    // 64-pixel knob exceeds 44 - 8 = 36 and gets a 90-pixel row, while a 26-pixel
                    // combo box keeps 44.
                    const auto height = kind.height > rowHeight - 8 ? tallRowHeight : rowHeight;
                    rowCaptions.push_back ({ kind.caption, { sheetMargin + 16, y, sheetCaptionWidth - 16, height } });

                    for (size_t column = 0; column < std::size (allStates); ++column)
                    {
                        auto widget = kind.make();
                        const auto state = allStates[column];
                        // Column 0 starts at 24 + 148 = 172. Widgets are centred in their column
                        // and then shifted 8 pixels left, matching the dashes and the state
                        // headings, which are also offset by 8.
                        const auto x = sheetMargin + sheetCaptionWidth + (int) column * columnWidth;

                        // A state the widget does not have gets a quiet dash, so the gap reads as meant.
                        if (!kind.show (*widget, state))
                        {
                            // The dash's cell keeps the row's place, so the rows below stay
                            // aligned.
                            emptyCells.push_back ({ x - 8, y, columnWidth, height });
                            continue;
                        }

                        // Disabling comes after show, so a kind's setup cannot undo it.
                        if (state == State::disabled)
                            widget->setEnabled (false);

                        widget->setBounds (x + (columnWidth - kind.width) / 2 - 8, y + (height - kind.height) / 2, kind.width, kind.height);
                        parent.addAndMakeVisible (*widget);
                        // The target is taken once the widget is in the sheet, because composite
                        // kinds return a child of it.
                        auto* target = &kind.target (*widget);
                        cells.push_back ({ std::move (widget), target, state });
                    }

                    y += height;
                }

                // The block's bottom sits 8 pixels below its last row. paintBackground uses it as
                // the panel's lower edge, and the caller uses it as the next block's starting
                // point.
                blocks.back().bottom = y + 8;
                return y + 8;
            }

            void paintBackground (juce::Graphics& g)
            {
                paintBackdrop (g, getLocalBounds().toFloat());
                paintCaption (g, "Standard widgets through the kit's look", { sheetMargin, sheetMargin - 6, 600, 26 }, vt::theme::textStrong,
                              juce::Justification::centredLeft, 17.0f);

                for (const auto& block : blocks)
                {
                    const juce::Rectangle<float> area ((float) sheetMargin, (float) block.top, (float) (sheetWidth - 2 * sheetMargin),
                                                       (float) (block.bottom - block.top));
                    if (block.dark)
                        paintStrip (g, area);
                    else
                        vt::drawPanel (g, area, 1.0f, true);

                    // Each block repeats the state headings above its own columns.
                    paintCaption (g, block.dark ? "In the header strip" : "On the body",
                                  { sheetMargin + 16, block.top + 4, sheetCaptionWidth, 22 }, vt::theme::title);

                    for (size_t column = 0; column < std::size (stateNames); ++column)
                        paintCaption (g, stateNames[column], { sheetMargin + sheetCaptionWidth + (int) column * columnWidth - 8, block.top + 4, columnWidth, 22 },
                                      vt::theme::textMuted, juce::Justification::centred);
                }

                for (const auto& [text, area] : rowCaptions)
                    paintCaption (g, text, area, vt::theme::text);

                for (const auto& area : emptyCells)
                    paintCaption (g, vt::fromUtf8 ("\xe2\x80\x93"), area, vt::theme::textDim.withAlpha (0.6f), juce::Justification::centred);
            }

            void paintCell (juce::Graphics& g, Cell& cell)
            {
                auto& target = *cell.target;
                // Real mouse and focus only work when the sheet has a desktop window. Without one,
                // hovered and focused cells paint as normal, and pressed sliders paint without a
                // press.
                const auto onWindow = isOnDesktop();

                // Buttons and choice rows show their pressed look through setState, so only
                // sliders are pressed with a real mouse button.
                if (onWindow && cell.state == State::hovered)
                    moveMouse (target, {});
                else if (onWindow && cell.state == State::focused)
                    target.grabKeyboardFocus();
                else if (onWindow && cell.state == State::pressed && dynamic_cast<juce::Slider*> (&target) != nullptr)
                    moveMouse (target, juce::ModifierKeys::leftButtonModifier);

                const juce::Graphics::ScopedSaveState saved (g);
                // The origin moves to the widget's position in sheet coordinates. This also covers
                // widgets inside the strip, since getLocalPoint converts through their parent.
                g.setOrigin (getLocalPoint (cell.widget.get(), juce::Point<int>()));

                // Painting a component on its own does not clip it to its bounds.
                g.reduceClipRegion (cell.widget->getLocalBounds());

                if (auto* box = dynamic_cast<juce::ComboBox*> (cell.widget.get()); box != nullptr && cell.state == State::pressed)
                    paintPressedComboBox (g, *box);
                else
                    cell.widget->paintEntireComponent (g, false);

                // Moving the mouse back onto the sheet releases any press and ends hover, and
                // focus is given away, so the next cell starts from a clean state.
                if (onWindow)
                {
                    moveMouse (*this, {});
                    target.giveAwayKeyboardFocus();
                }
            }

            // A pressed combo box opens its menu, so its pressed face is drawn without a press.
            static void paintPressedComboBox (juce::Graphics& g, juce::ComboBox& box)
            {
                // The face is drawn with the button-down flag set, then each child is painted at
                // its own position so the box's text appears over the face.
                box.getLookAndFeel().drawComboBox (g, box.getWidth(), box.getHeight(), true, 0, 0, box.getWidth(), box.getHeight(), box);

                for (auto* child : box.getChildren())
                {
                    const juce::Graphics::ScopedSaveState saved (g);
                    g.setOrigin (child->getPosition());
                    child->paintEntireComponent (g, false);
                }
            }

            // Mouse moves and presses reach the window the way the system delivers them; a press on
            // a slider's thumb keeps its value. Moving onto the sheet itself releases and un-hovers.
            void moveMouse (juce::Component& over, juce::ModifierKeys buttons)
            {
                // For a horizontal slider the point is moved onto the thumb, so a press keeps the
                // current value instead of jumping to the centre. A point on the sheet itself is
                // placed at (2, 2), inside the margin and away from every widget.
                auto position = over.getLocalBounds().getCentre().toFloat();

                if (auto* slider = dynamic_cast<juce::Slider*> (&over); slider != nullptr && slider->isHorizontal())
                    position.x = (float) slider->getPositionOfValue (slider->getValue()) + 0.5f;

                if (&over == this)
                    position = { 2.0f, 2.0f };

                // Without a peer, meaning the sheet is not on the desktop, nothing is sent. The
                // short message pump lets the posted events reach the widgets before painting.
                if (auto* peer = getPeer())
                {
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, getLocalPoint (&over, position), buttons,
                                            juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
                    aurelle_test::pumpMessagesFor (5);
                }
            }

            struct Block
            {
                // The block's vertical extent on the sheet, and whether it is drawn as the dark
                // strip instead of a panel.
                int top, bottom;
                bool dark;
            };

            // The look must outlive every child widget; ~Sheet detaches it before it is destroyed.
            vt::LookAndFeel look{ vt::theme::accent };
            juce::Component body, strip;
            std::vector<Block> blocks;
            std::vector<std::pair<juce::String, juce::Rectangle<int>>> rowCaptions;
            std::vector<juce::Rectangle<int>> emptyCells;
            std::vector<Cell> cells;
        };

        bool canOpenWindows()
        {
#if JUCE_LINUX
            // On Linux the window-manager atoms must be available before a window can be opened;
            // without them the sheet is drawn off-screen.
            if (!vt::test::ensureWindowManagerAtoms (false))
                return false;
#endif
            return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
        }

    } // namespace

    void prepareWidgetSheets()
    {
        // Must run before the JUCE GUI initialiser, which is why main calls it first.
        vt::test::prepareXvfbDisplay();
    }

    bool writeWidgetSheets (const juce::File& folder)
    {
        // The editors keep the kit's look as the default while they are open; so does the sheet,
        // so that menus, alert windows and tooltips find the embedded faces.
        const vt::ScopedDefaultLookAndFeel defaultLook;
        // Without windows, hovered and focused cells paint as normal, and the menu sheet is told
        // to leave out its popup menu.
        const auto withWindows = canOpenWindows();

        if (!withWindows)
            std::cout << "no X display: hovered and focused cells and the popup menu are left out" << std::endl;

        Sheet sheet (getBodyKinds(), getStripKinds());

        if (withWindows)
        {
            // A temporary window is created, and the message pump then runs so the window can
            // appear before the first cell sends it mouse events.
            sheet.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            sheet.setVisible (true);
            aurelle_test::pumpMessagesFor (50);
        }

        bool ok = save (sheet.render (1.0f), folder.getChildFile ("widgets.png"));
        // Both scales come from the same widgets; each render sets and clears the cell states
        // again.
        ok &= save (sheet.render (2.0f), folder.getChildFile ("widgets-at-2x.png"));

        if (withWindows)
            sheet.removeFromDesktop();

        ok &= save (renderIconSheet(), folder.getChildFile ("icons.png"));
        ok &= save (renderMenuSheet (withWindows), folder.getChildFile ("menus.png"));
        return ok;
    }
} // namespace aurelle_preview
