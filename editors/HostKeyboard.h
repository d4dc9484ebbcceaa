#pragma once

#include "platform/KeyboardFocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{
    // Keeps the keyboard with the host while the user works the editor with the mouse. A DAW's
    // shortcuts (the space bar starting the transport first of all) must work after a click in a
    // plug-in, but JUCE 7.0.5's X11 windows take the window system's keyboard focus on every
    // button press, whatever was clicked, and hand the keys they do not use to nobody; on Windows
    // a clicked component that takes the focus moves it into the plug-in's window too. So the
    // editor remembers the host's window that holds the keyboard as the pointer comes in and as a
    // button is pressed, and once a press, a release or a change of focus inside it has been
    // handled, gives the keyboard back to that window, or to the host's window around the editor
    // when none of the host's was seen with it. Only ever to the host's: a user who had another
    // program's window in front and clicks a knob means the host, as a click anywhere else in
    // the host's window would.
    //
    // The plug-in keeps the keyboard only for as long as the user is about to type into it: while
    // a text entry has it (the random amount's, the save dialog's name), and while a menu or a
    // dialog of the plug-in's is open (a menu reads its arrows, Return and Escape). A press
    // outside a text entry ends the entry, as a click elsewhere does in any text field. At all
    // other times the editor's window lets the keys typed over it through to the host's.
    class HostKeyboard final : private juce::MouseListener, private juce::FocusChangeListener, private juce::ComponentListener
    {
    public:
        // Watches the mouse over the editor and everything in it; the editor must outlive this.
        explicit HostKeyboard (juce::Component& editor);
        ~HostKeyboard() override;

    private:
        // JUCE reports an enter for each component the pointer moves onto; the host's window is
        // noted only as it comes in from outside the editor.
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void globalFocusChanged (juce::Component*) override;
        // The editor's window exists once the host has taken the editor in.
        void componentParentHierarchyChanged (juce::Component&) override;

        void noteHostWindow();
        bool isPluginWindow (void* window);
        // Gives the keyboard back to the host unless the plug-in needs it, or makes sure the
        // plug-in has it for a menu (settleNow), and again once the messages already queued have
        // been handled (settleLater): a choice box opens its menu from a message of its own.
        // settle is for window events; settleFromAMessage for everything else, a menu or dialog
        // whose modal state has just ended among them (its window still there), and it then hands
        // JUCE the window events that JUCE's own requests meanwhile left in Xlib's queue (see
        // platform/WindowEvents.h).
        void settle();
        void settleFromAMessage (const juce::Component* closing = nullptr);
        void settleLater();
        void settleNow (const juce::Component* closing = nullptr);

        // The steps of settleNow: the keys the editor's window reads, told to the window system
        // only when that changes; an open entry keeping the keyboard; an open menu having it; and
        // the host getting it back from the plug-in's windows.
        void readKeysOnlyIf (void* ownWindow, bool readsKeys);
        void keepTheKeysWithTheEntry (juce::TextEditor& entry, void* ownWindow);
        void keepTheKeysWithTheMenu (juce::Component& menu, void* ownWindow);
        void giveTheKeysBackToTheHost (void* ownWindow, const juce::Component* closing);
        // Takes JUCE's focus from a control of the editor's while the host has the keys.
        void letGoOfControls();
        void watchUntilClosed (juce::Component& modal);

        // A text entry has the keyboard, anywhere in the plug-in but in a closing menu or dialog.
        bool isTyping (const juce::Component* closing) const;
        // The text entry open inside the editor, if the modal component is one's label.
        juce::TextEditor* findOpenEntry (const juce::Component* modal) const;

        juce::Component& editor;
        platform::KeyboardFocus focus;
        void* hostWindow = nullptr;
        bool pointerIsOver = false;
        // The window readKeysOnlyIf last told, and what it reads.
        void* keysWindow = nullptr;
        bool windowReadsKeys = true;
        juce::Component::SafePointer<juce::Component> watchedModal;

        JUCE_DECLARE_WEAK_REFERENCEABLE (HostKeyboard)
        JUCE_DECLARE_NON_COPYABLE (HostKeyboard)
    };
} // namespace ambient
