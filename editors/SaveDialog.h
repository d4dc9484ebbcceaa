#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ambient
{
    // The "Save preset" window: a name (starting with the current preset's) and a category
    // (starting with "User"), Save on Return and Cancel on Escape. Save first asks the name check;
    // a refused name keeps the window open with the reason as its message, so nothing is saved
    // under a name that cleans to nothing. An accepted Save ends the modal state with 1 and keeps
    // the trimmed texts for the result handler; Cancel ends it with 0.
    //
    // Whenever the window takes the keyboard focus without a field that had it (as it opens, when
    // the window manager first focuses it, when the window system first shows it) the focus goes
    // to the name with its text selected, so that typing at once replaces the name and Return
    // saves.
    class SaveDialog : public juce::AlertWindow
    {
    public:
        // The reason a name and category cannot be saved, or an empty text when they can.
        using NameCheck = std::function<juce::String (const juce::String& name, const juce::String& category)>;

        // The look is set before the text editors are added (they take their font from it when
        // added) and must outlive the window.
        SaveDialog (const juce::String& currentName, juce::LookAndFeel& look, NameCheck nameCheck);
        ~SaveDialog() override;

        // What Save does: check, then close with 1 or show the refusal.
        void attemptSave();

        // Puts the keyboard focus in the name with all of its text selected.
        void focusName();

        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
        void broughtToFront() override;

        juce::String getTypedName() const;
        juce::String getTypedCategory() const;

        const juce::String& getAcceptedName() const noexcept { return acceptedName; }
        const juce::String& getAcceptedCategory() const noexcept { return acceptedCategory; }
        const juce::String& getRefusal() const noexcept { return refusal; }

        static constexpr int saveResult = 1;
        static constexpr int cancelResult = 0;

    private:
        NameCheck check;
        juce::String acceptedName, acceptedCategory, refusal;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveDialog)
    };
}
