#include "editors/SaveDialog.h"

namespace ambient
{
    SaveDialog::SaveDialog (const juce::String& currentName, juce::LookAndFeel& look, NameCheck nameCheck) :
        juce::AlertWindow ("Save preset", "Name and category", juce::MessageBoxIconType::NoIcon, nullptr),
        check (std::move (nameCheck))
    {
        setLookAndFeel (&look);

        addTextEditor ("name", currentName, "Name", false);
        addTextEditor ("category", "User", "Category", false);
        addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
        addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

        // AlertWindow's own buttons end the modal state at once; Save has to check first.
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getName() == "Save")
                button->onClick = [this]
                { attemptSave(); };
    }

    SaveDialog::~SaveDialog()
    {
        setLookAndFeel (nullptr);
    }

    void SaveDialog::focusName()
    {
        if (auto* editor = getTextEditor ("name"))
        {
            editor->grabKeyboardFocus();
            editor->selectAll();
        }
    }

    std::unique_ptr<juce::ComponentTraverser> SaveDialog::createKeyboardFocusTraverser()
    {
        // JUCE gives a window that takes the focus to its traverser's first component, and an
        // alert window puts its buttons first in the order: Save would take the typed keys and
        // Return would save the old name.
        struct NameFirst final : juce::KeyboardFocusTraverser
        {
            juce::Component* getDefaultComponent (juce::Component* parent) override
            {
                if (auto* dialog = dynamic_cast<SaveDialog*> (parent))
                    if (auto* name = dialog->getTextEditor ("name"))
                        return name;

                return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
            }
        };

        return std::make_unique<NameFirst>();
    }

    void SaveDialog::broughtToFront()
    {
        juce::AlertWindow::broughtToFront();

        // Asked for before the window was on screen, the focus can have gone nowhere: X11 grants
        // it only to a window already shown, and a window manager shows a new one when it likes.
        if (!isParentOf (juce::Component::getCurrentlyFocusedComponent()))
            focusName();
    }

    juce::String SaveDialog::getTypedName() const
    {
        if (auto* editor = getTextEditor ("name"))
            return editor->getText().trim();

        return {};
    }

    juce::String SaveDialog::getTypedCategory() const
    {
        if (auto* editor = getTextEditor ("category"))
            return editor->getText().trim();

        return {};
    }

    void SaveDialog::attemptSave()
    {
        const auto name = getTypedName();
        const auto category = getTypedCategory();

        refusal = name.isEmpty() ? juce::String ("Type a name for the preset")
                                 : (check ? check (name, category) : juce::String());

        if (refusal.isNotEmpty())
        {
            setMessage (refusal);

            if (auto* editor = getTextEditor ("name"))
                editor->grabKeyboardFocus();

            return;
        }

        acceptedName = name;
        acceptedCategory = category;
        exitModalState (saveResult);
    }
}
