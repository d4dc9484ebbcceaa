/*
 * Draws and drives the preset strip: previous and next buttons, a save button and a name button
 * that opens the preset menu. Each action rebuilds the combined list of factory programs and user
 * presets from the processor, then either loads an entry, saves or shows a dialog. A
 * PresetNavigator remembers the entry the bar loaded last so stepping works when names repeat. The
 * menu, the save dialog and error alerts are asynchronous; their callbacks hold SafePointers to
 * the bar and ignore results once it is gone, and all of them draw with the shared PopupLook.
 */
#include "editors/PresetBar.h"

#include "platform/FolderOpener.h"
#include "platform/WindowStacking.h"
#include "processor/BaseProcessor.h"
#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/ShownInWindow.h"
#include "ui/Theme.h"

namespace ambient
{
    //==============================================================================
    PresetBar::NameButton::NameButton() :
        juce::Button ("preset")
    {
        vt::leaveFocusOnClick (*this);
    }

    juce::Font PresetBar::NameButton::getNameFont (int buttonHeight) const
    {
        const auto h = (float) buttonHeight;
        // For h = 22 in layout mode the size is 12.5; otherwise h = 22 gives min(12.32, 13.5) × 1
        // = 12.32, and h = 30 gives 13.5 × 1.154 ≈ 15.6.
        const auto height = layoutMode ? 12.5f * h / 22.0f : juce::jmin (0.56f * h, 13.5f) * juce::jmax (h / 26.0f, 1.0f);
        return vt::makeFont (vt::getUiMediumTypeface(), height, juce::Font::bold);
    }

    void PresetBar::NameButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        g.setColour (highlighted || down ? vt::theme::white : vt::theme::textStrong);
        g.setFont (getNameFont (getHeight()));
        // One line, and JUCE may squeeze the text horizontally down to 80 % before it truncates a
        // long preset name.
        g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1, 0.8f);
    }

    //==============================================================================
    PresetBar::PopupLook::PopupLook() :
        look (vt::theme::accent)
    {
    }

    //==============================================================================
    PresetBar::PresetBar (BaseProcessor& processorToUse) :
        processor (processorToUse)
    {
        // The casts give the initializer list one element type so the four differently typed
        // buttons can share this loop.
        for (auto* button : { static_cast<juce::Component*> (&previousButton), static_cast<juce::Component*> (&nextButton),
                              static_cast<juce::Component*> (&saveButton), static_cast<juce::Component*> (&nameButton) })
            addAndMakeVisible (button);

        previousButton.onClick = [this]
        { step (-1); };
        nextButton.onClick = [this]
        { step (1); };
        nameButton.onClick = [this]
        { showMenu(); };
        saveButton.onClick = [this]
        { showSaveDialog(); };

        vt::setHelp (nameButton, "Preset", "Click to browse factory and user presets");
        vt::setHelp (previousButton, "Previous preset", {});
        vt::setHelp (nextButton, "Next preset", {});
        vt::setHelp (saveButton, "Save preset", "Save the current sound as a user preset");

        // Registered before the first refresh, so a change message sent from now on updates the
        // name.
        processor.addChangeListener (this);
        refresh();
    }

    PresetBar::~PresetBar()
    {
        // Unregistered first, so no change message reaches a bar that is being destroyed.
        processor.removeChangeListener (this);

        // Both are windows of their own; their handlers point back at this bar.
        saveDialog.deleteAndZero();
        // deleteAndZero deletes only a window that is still alive; one already dismissed and
        // deleted has left its SafePointer null.
        errorAlert.deleteAndZero();
    }

    void PresetBar::useLayout()
    {
        layoutMode = true;
        // The name button's font depends on its own flag, and the layout below measures the name
        // with that font.
        nameButton.layoutMode = true;
        resized();
    }

    void PresetBar::refresh()
    {
        nameButton.setButtonText (processor.getCurrentPresetName());

        // In layout mode the name button's width follows the text, so a new name needs a new
        // layout; the default layout is fixed by the bar's size.
        if (layoutMode)
            resized();

        nameButton.repaint();
    }

    void PresetBar::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        refresh();
    }

    void PresetBar::resized()
    {
        const auto width = getWidth();
        const auto h = getHeight();

        if (!layoutMode)
        {
            // Widths are taken from the right: take never hands out more than what is left, so a
            // bar too narrow gives zero-wide buttons rather than negative positions.
            auto left = width;
            const auto take = [&left] (int n)
            { const auto t = juce::jlimit (0, juce::jmax (0, left), n); left -= t; return t; };

            // For width 300 and h 24: save at 276 width 24, a gap of 8, next at 252 width 16,
            // previous at 236 width 16, a gap of 6, and the name fills 0 to 230.
            const auto save = take (h);
            saveButton.setBounds (left, 0, save, h);
            take (h / 3);
            const auto next = take (2 * h / 3);
            nextButton.setBounds (left, 0, next, h);
            const auto previous = take (2 * h / 3);
            previousButton.setBounds (left, 0, previous, h);
            take (h / 4);
            nameButton.setBounds (0, 0, left, h);
            return;
        }

        const auto s = (float) h / 22.0f;
        // The name's measured width plus 16 units of padding at the 22-pixel design height.
        const auto nameWidth = juce::roundToInt (vt::getStringWidth (nameButton.getNameFont (h), nameButton.getButtonText()) + 16.0f * s);
        // The group is the name plus previous and next (2h) plus save and its gap (h + h/4),
        // centred in the bar and never wider than it.
        const auto group = juce::jmin (width, nameWidth + 2 * h + (h + h / 4));
        const auto start = (width - group) / 2;

        auto left = juce::jmax (0, group);
        const auto take = [&left] (int n)
        { const auto t = juce::jlimit (0, left, n); left -= t; return t; };

        // For width 400, h 22 and a 60-pixel name: nameWidth 76, group 147, start 126; previous at
        // 126, save at 251, next at 224 after a 5-pixel gap, and the name takes the 76 left over
        // at 148.
        const auto previous = take (h);
        previousButton.setBounds (start, 0, previous, h);
        const auto save = take (h);
        saveButton.setBounds (start + group - save, 0, save, h);
        const auto gap = take (h / 4);
        const auto next = take (h);
        nextButton.setBounds (start + group - save - gap - next, 0, next, h);
        nameButton.setBounds (start + previous, 0, left, h);
    }

    //==============================================================================
    std::vector<PresetBar::Entry> PresetBar::buildPresetList() const
    {
        juce::StringArray programNames;

        // Programs are asked for one by one, so the list reflects the processor's count and names
        // at this moment.
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            programNames.add (processor.getProgramName (i));

        return makePresetList (programNames, BaseProcessor::getUserPresets());
    }

    PresetMenuModel PresetBar::buildMenuModel() const
    {
        return makePresetMenuModel (buildPresetList(), processor.getCurrentPresetName());
    }

    void PresetBar::step (int delta)
    {
        // The list is rebuilt on every step so presets saved or removed since the last step are
        // included.
        const auto list = buildPresetList();

        // An empty list gives no target, and the click does nothing.
        if (const auto target = navigator.findStepTarget (list, processor.getCurrentPresetName(), delta))
            loadEntry (list[static_cast<size_t> (*target)]);
    }

    void PresetBar::loadEntry (const Entry& entry)
    {
        // A program load is always noted, but a user preset only when loading its file succeeds,
        // so a failed file never becomes the remembered position.
        if (entry.isProgram())
        {
            processor.setCurrentProgram (entry.programIndex);
            navigator.noteLoaded (entry);
        }
        else if (processor.loadUserPreset (entry.file))
        {
            navigator.noteLoaded (entry);
        }
    }

    void PresetBar::showMenu()
    {
        // The list is captured by value into the handler, so a result id maps to the entries as
        // they were when the menu opened, even if presets change while it is open.
        const auto list = buildPresetList();
        auto menu = makePresetMenuModel (list, processor.getCurrentPresetName()).createMenu();
        menu.setLookAndFeel (&popupLook->look);

        // The handler keeps the shared look alive: JUCE destroys the menu's window before it
        // destroys the handler.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&nameButton),
                            [bar = SafePointer<PresetBar> (this), list, look = popupLook] (int result)
                            {
                                // A bar destroyed while the menu was open leaves the SafePointer
                                // null, and the choice is dropped.
                                if (bar != nullptr)
                                    bar->handleMenuResult (result, list);
                            });
    }

    void PresetBar::handleMenuResult (int result, const std::vector<Entry>& list)
    {
        // Dismissing the menu gives 0, which matches none of these cases; item ids 1 to size are
        // list positions plus one.
        if (result == PresetMenuModel::saveAsId)
            showSaveDialog();
        else if (result == PresetMenuModel::openFolderId)
            openPresetFolder();
        else if (result >= 1 && result <= static_cast<int> (list.size()))
            loadEntry (list[static_cast<size_t> (result - 1)]);
    }

    void PresetBar::openPresetFolder()
    {
        const auto folder = BaseProcessor::getUserPresetFolder();

        // An empty path stands for no Documents folder, the same case checkSaveName reports.
        if (folder.getFullPathName().isEmpty())
        {
            showError ("Cannot open the preset folder", "There is no Documents folder to keep presets in.");
            return;
        }

        // The folder is created first so the file browser is asked to open a folder that exists.
        if (const auto created = folder.createDirectory(); created.failed())
        {
            showError ("Cannot open the preset folder", created.getErrorMessage());
            return;
        }

        if (const auto opened = platform::openFolderInFileBrowser (folder); opened.failed())
            showError ("Cannot open the preset folder", opened.getErrorMessage());
    }

    //==============================================================================
    juce::String PresetBar::checkSaveName (const juce::String& name, const juce::String& category) const
    {
        // An empty result accepts the name and category; any other text is the reason to show.
        const UserPresetStore store (BaseProcessor::getUserPresetFolder());

        if (store.getFolder().getFullPathName().isEmpty())
            return "There is no Documents folder to keep presets in";

        // A default juce::File from getTargetFile means no file name can be made from this name.
        if (store.getTargetFile (name, category) == juce::File())
            return "Use letters or digits: a file cannot be named \"" + name + "\"";

        return {};
    }

    void PresetBar::placeOverEditor (juce::TopLevelWindow& window) const
    {
        // Only a top-level component shown in a window gets the dialog moved over it; otherwise
        // the window keeps the place it had.
        if (auto* top = getTopLevelComponent(); top != nullptr && vt::isShownInWindow (*top))
        {
            window.centreAroundComponent (top, window.getWidth(), window.getHeight());
            // A JUCE window is on the desktop from its construction, and every step of its layout
            // since moved its native window again before it was ever shown. Under a window
            // manager on a busy machine the last of those moves can be lost, leaving the dialog
            // where an earlier step put it: cut to its title, or off the editor. A native window
            // made anew here is shown with its one final place and size.
            window.removeFromDesktop();
            window.addToDesktop();
            // Modal over the editor: hidden behind the host's windows it would leave the editor
            // ignoring every click with nothing on screen saying why.
            platform::keepInFrontOf (window, *this);
        }
    }

    void PresetBar::showSaveDialog()
    {
        // Only one save dialog at a time: a second click raises the open one instead of stacking
        // another.
        if (saveDialog != nullptr)
        {
            saveDialog->toFront (true);
            return;
        }

        auto* dialog = new SaveDialog (processor.getCurrentPresetName(), popupLook->look,
                                       [bar = SafePointer<PresetBar> (this)] (const juce::String& name, const juce::String& category)
                                       {
                                           // Once the bar is gone the check returns a non-empty
                                           // text, which is the same form checkSaveName uses to
                                           // turn a name down.
                                           return bar != nullptr ? bar->checkSaveName (name, category) : juce::String ("Closed");
                                       });
        saveDialog = dialog;
        placeOverEditor (*dialog);

        // The third argument makes JUCE delete the dialog when it is dismissed; the callback saves
        // only if both bar and dialog are still alive and the dialog ended with saveResult.
        dialog->enterModalState (true,
                                 juce::ModalCallbackFunction::create ([bar = SafePointer<PresetBar> (this), window = SafePointer<SaveDialog> (dialog)] (int result)
                                                                      {
                                     if (bar != nullptr && window != nullptr && result == SaveDialog::saveResult)
                                         bar->saveAs (window->getAcceptedName(), window->getAcceptedCategory()); }),
                                 true);
    }

    void PresetBar::saveAs (const juce::String& name, const juce::String& category)
    {
        // On success the processor takes the name and sends the change message that refreshes
        // this bar; a failure leaves the name, the listeners and any file on disk as they were.
        const auto saved = processor.saveUserPreset (name, category);

        // After a save the current preset is the new file, so the remembered entry is dropped and
        // the next step finds its position by name.
        if (saved.wasSaved())
            navigator.forgetLoaded();
        else
            showError ("Preset not saved", saved.result.getErrorMessage());
    }

    void PresetBar::showError (const juce::String& title, const juce::String& message)
    {
        // Only one error alert at a time: a newer error replaces the one still open.
        errorAlert.deleteAndZero();

        // No icon: JUCE's warning triangle fills half the window in the look's accent and covers
        // the text. "Close", because the kit's button text writes an all-capitals "OK" as "Ok".
        auto* alert = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, nullptr);
        alert->setLookAndFeel (&popupLook->look);
        // Return and Escape both press the single Close button, which ends the alert with result
        // 0.
        alert->addButton ("Close", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
        errorAlert = alert;
        placeOverEditor (*alert);
        // No callback is needed; JUCE deletes the alert on dismissal, which leaves errorAlert
        // null.
        alert->enterModalState (true, nullptr, true);
    }
}
