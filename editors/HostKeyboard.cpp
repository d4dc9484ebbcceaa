#include "editors/HostKeyboard.h"

#include "platform/WindowEvents.h"
#include "ui/ShownInWindow.h"

#include <utility>

namespace ambient
{
    namespace
    {
        // A menu is a temporary window of its own; a dialog is an ordinary one.
        bool isMenu (juce::Component& modal)
        {
            auto* const peer = modal.getPeer();
            return peer != nullptr && &peer->getComponent() == &modal && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
        }
    }

    HostKeyboard::HostKeyboard (juce::Component& editorToWatch) :
        editor (editorToWatch)
    {
        editor.addMouseListener (this, true);
        editor.addComponentListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }

    HostKeyboard::~HostKeyboard()
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        editor.removeComponentListener (this);
        editor.removeMouseListener (this);
    }

    void HostKeyboard::mouseEnter (const juce::MouseEvent&)
    {
        if (!std::exchange (pointerIsOver, true))
            noteHostWindow();
    }

    void HostKeyboard::mouseExit (const juce::MouseEvent& e)
    {
        // Onto another component of the editor's, or out of it.
        pointerIsOver = editor.getLocalBounds().contains (e.getEventRelativeTo (&editor).getPosition());
    }

    void HostKeyboard::mouseDown (const juce::MouseEvent&)
    {
        noteHostWindow();
        settle();
    }

    void HostKeyboard::mouseUp (const juce::MouseEvent&) { settle(); }
    void HostKeyboard::mouseDoubleClick (const juce::MouseEvent&) { settle(); }

    void HostKeyboard::globalFocusChanged (juce::Component*) { settleFromAMessage(); }
    void HostKeyboard::componentParentHierarchyChanged (juce::Component&) { settleFromAMessage(); }

    void HostKeyboard::noteHostWindow()
    {
        auto* const ours = editor.getWindowHandle();

        if (ours == nullptr)
            return;

        // Another program's window, or none of this thread's on Windows, leaves the host's known
        // window as it was.
        auto* const focused = focus.getFocusedWindow();

        if (focus.isHostsWindow (focused, ours) && !isPluginWindow (focused))
            hostWindow = focused;
    }

    bool HostKeyboard::isPluginWindow (void* window)
    {
        // The editor's, and those of the plug-in's menus and dialogs (every window of this copy of
        // JUCE is the plug-in's).
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer != nullptr && focus.isWithin (window, peer->getNativeHandle()))
                return true;

        return false;
    }

    bool HostKeyboard::isTyping (const juce::Component* closing) const
    {
        auto* const focused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
        return focused != nullptr && vt::isShownInWindow (*focused) && (closing == nullptr || !closing->isParentOf (focused));
    }

    juce::TextEditor* HostKeyboard::findOpenEntry (const juce::Component* modal) const
    {
        // A label is modal while its entry is open, whether or not JUCE's focus is on the entry at
        // this moment; a menu or dialog over the entry is modal instead, and has the keys.
        const auto* const label = dynamic_cast<const juce::Label*> (modal);
        auto* const entry = label != nullptr && editor.isParentOf (label) ? label->getCurrentTextEditor() : nullptr;
        return entry != nullptr && vt::isShownInWindow (*entry) ? entry : nullptr;
    }

    void HostKeyboard::settle()
    {
        settleNow();
        settleLater();
    }

    void HostKeyboard::settleFromAMessage (const juce::Component* closing)
    {
        settleNow (closing);
        settleLater();
        // Telling the editor's window which events to read, and giving an entry JUCE's focus,
        // read what waits on JUCE's X connection into Xlib's queue.
        platform::WindowEvents::deliverQueued();
    }

    void HostKeyboard::settleLater()
    {
        juce::MessageManager::callAsync ([self = juce::WeakReference<HostKeyboard> (this)]
                                         {
                                             if (self != nullptr)
                                             {
                                                 self->settleNow();
                                                 self->letGoOfControls();
                                                 platform::WindowEvents::deliverQueued();
                                             } });
    }

    void HostKeyboard::settleNow (const juce::Component* closing)
    {
        auto* const ours = editor.getWindowHandle();

        if (ours == nullptr)
            return;

        auto* const modal = juce::Component::getCurrentlyModalComponent();
        const auto menuIsOpen = modal != nullptr && isMenu (*modal);
        auto* const entry = findOpenEntry (modal);

        // The editor's window reads keys only for a text entry of its own and for an open menu,
        // whose keys (its arrows, Return, Escape) JUCE takes through the window of the component
        // the menu blocks; every other key passes through it to the host.
        readKeysOnlyIf (ours, entry != nullptr || menuIsOpen);

        // Where the keyboard cannot move during a press, the release settles it.
        if (!platform::KeyboardFocus::movesDuringAPress && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            return;

        if (modal != nullptr)
            watchUntilClosed (*modal);

        // A dialog that is neither takes the keyboard itself, in a window of its own.
        if (entry != nullptr)
            keepTheKeysWithTheEntry (*entry, ours);
        else if (menuIsOpen)
            keepTheKeysWithTheMenu (*modal, ours);
        else if (modal == nullptr && !isTyping (closing))
            giveTheKeysBackToTheHost (ours, closing);
    }

    void HostKeyboard::readKeysOnlyIf (void* ours, bool readsKeys)
    {
        // A window of JUCE's reads the keys from the start.
        if (ours != keysWindow)
        {
            keysWindow = ours;
            windowReadsKeys = true;
        }

        if (readsKeys != std::exchange (windowReadsKeys, readsKeys))
            platform::KeyboardFocus::setReadsKeys (ours, readsKeys);
    }

    void HostKeyboard::keepTheKeysWithTheEntry (juce::TextEditor& entry, void* ours)
    {
        // An open entry keeps the keyboard until it ends. JUCE 7.0.5's window, when the window
        // system's focus-in arrives after an entry has taken the keyboard (the focus-in of an
        // earlier press, or a host's XEmbed message), hands JUCE's focus back to the component
        // that had it when the window last lost the keyboard, and the keys typed next would go to
        // that component; the entry takes it back. A keyboard the user has taken to another window
        // ends the entry instead, as JUCE's entries end when they lose it.
        const auto* const focused = juce::Component::getCurrentlyFocusedComponent();

        if (!entry.hasKeyboardFocus (false) && (focused == &editor || editor.isParentOf (focused)) && focus.isWithin (focus.getFocusedWindow(), ours))
            entry.grabKeyboardFocus();
    }

    void HostKeyboard::keepTheKeysWithTheMenu (juce::Component& menu, void* ours)
    {
        auto* const focused = focus.getFocusedWindow();

        if (!focus.isWithin (focused, ours) && !focus.isWithin (focused, menu.getWindowHandle()))
            focus.giveTo (ours);
    }

    void HostKeyboard::giveTheKeysBackToTheHost (void* ours, const juce::Component* closing)
    {
        // Only from the plug-in's own window, from a menu or dialog as it closes, while its
        // window still holds the keyboard (once that has gone, the window system hands the
        // keyboard on, a window manager perhaps to a window of its own), or from nobody's: a
        // keyboard the user has since taken elsewhere stays there.
        auto* const focused = focus.getFocusedWindow();
        auto* const closingWindow = closing != nullptr ? closing->getWindowHandle() : nullptr;

        // A known window of the host's that has gone since leaves the one around the editor.
        if (focus.isUnowned (focused) || focus.isWithin (focused, ours) || (closingWindow != nullptr && focus.isWithin (focused, closingWindow)))
            if (!focus.giveTo (hostWindow))
                focus.giveTo (focus.getHostsWindowAround (ours));
    }

    void HostKeyboard::letGoOfControls()
    {
        // Only while the keys are the host's, and once a closing menu has done with the focus.
        // A control JUCE's window handed its focus to as it got the keyboard (the first that takes
        // the focus, when none had it) would ring itself as if the plug-in had them; and where
        // that window's focus-in is handled after the keyboard has gone (the order of two
        // connections' requests decides), JUCE never sees the loss.
        auto* const control = juce::Component::getCurrentlyFocusedComponent();

        if (control != nullptr && editor.isParentOf (control) && juce::Component::getCurrentlyModalComponent() == nullptr && !isTyping (nullptr) && editor.getWindowHandle() != nullptr && !focus.isWithin (focus.getFocusedWindow(), editor.getWindowHandle()))
            control->giveAwayKeyboardFocus();
    }

    void HostKeyboard::watchUntilClosed (juce::Component& modal)
    {
        if (watchedModal.getComponent() == &modal)
            return;

        watchedModal = &modal;
        // Called as the modal state ends, before the menu or dialog goes.
        juce::ModalComponentManager::getInstance()->attachCallback (&modal, juce::ModalCallbackFunction::create ([self = juce::WeakReference<HostKeyboard> (this), closing = juce::Component::SafePointer<juce::Component> (&modal)] (int)
                                                                                                                 {
                                                                                                                 if (self != nullptr)
                                                                                                                 {
                                                                                                                     self->settleFromAMessage (closing.getComponent());
                                                                                                                 } }));
    }
} // namespace ambient
