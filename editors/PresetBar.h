#pragma once

#include "editors/LookAndFeel.h"
#include "editors/PresetMenu.h"
#include "editors/SaveDialog.h"
#include "ui/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ambient
{
    class BaseProcessor;

    // The header's preset strip: the current preset's name on a button that opens the preset
    // menu, previous and next through factory programs and user presets, and save. It follows
    // the processor's change messages; it paints nothing itself.
    //
    // The menu and the dialogs are asynchronous: the plug-in never runs a modal loop inside a
    // host. They draw with a look shared by all bars and kept alive by every open menu, so a
    // menu left open while the editor closes never draws with a destroyed look; the save dialog
    // and error alerts are closed by the bar's destructor, and results that arrive after the bar
    // has gone are dropped.
    class PresetBar : public juce::Component, public juce::ChangeListener
    {
    public:
        using Entry = PresetEntry;

        // A button that paints only its text.
        class NameButton : public juce::Button
        {
        public:
            NameButton();

            void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

            // Bold UI medium for a button h high: 12.5 × h / 22 in layout mode, else
            // min(0.56 h, 13.5) × max(h / 26, 1).
            juce::Font getNameFont (int buttonHeight) const;

            bool layoutMode = false;
        };

        // The look the menu and the dialogs draw with: one for all bars, alive while any bar or
        // open menu holds it.
        struct PopupLook
        {
            LookAndFeel look;
            PopupLook();
        };

        explicit PresetBar (BaseProcessor& processor);
        ~PresetBar() override;

        void useLayout();
        void refresh();
        void resized() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        // What the buttons do, for the editor and for tests.
        void step (int delta);
        void showMenu();
        void showSaveDialog();
        void handleMenuResult (int result, const std::vector<Entry>& list);

        std::vector<Entry> buildPresetList() const;
        PresetMenuModel buildMenuModel() const;

        NameButton& getNameButton() noexcept { return nameButton; }
        vt::IconButton& getPreviousButton() noexcept { return previousButton; }
        vt::IconButton& getNextButton() noexcept { return nextButton; }
        vt::IconButton& getSaveButton() noexcept { return saveButton; }
        SaveDialog* getSaveDialog() const noexcept { return saveDialog.getComponent(); }
        juce::AlertWindow* getErrorAlert() const noexcept { return errorAlert.getComponent(); }
        juce::LookAndFeel& getPopupLookAndFeel() noexcept { return popupLook->look; }
        bool isInLayoutMode() const noexcept { return layoutMode; }

    private:
        void loadEntry (const Entry& entry);
        void saveAs (const juce::String& name, const juce::String& category);
        void openPresetFolder();
        void showError (const juce::String& title, const juce::String& message);
        juce::String checkSaveName (const juce::String& name, const juce::String& category) const;
        void placeOverEditor (juce::TopLevelWindow& window) const;

        BaseProcessor& processor;
        bool layoutMode = false;
        vt::IconButton previousButton{ "prev", vt::IconButton::chevronUp };
        vt::IconButton nextButton{ "next", vt::IconButton::chevronDown };
        vt::IconButton saveButton{ "save", vt::IconButton::save };
        NameButton nameButton;

        PresetNavigator navigator;
        juce::SharedResourcePointer<PopupLook> popupLook;
        juce::Component::SafePointer<SaveDialog> saveDialog;
        juce::Component::SafePointer<juce::AlertWindow> errorAlert;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
    };
}
