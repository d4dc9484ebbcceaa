#pragma once

#include "ui/KeptPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A component painted through one kept picture that is drawn again only when what the component
// shows would change. JUCE's own buffering (setBufferedToImage) draws again after every repaint
// request, and the layout-driven editor asks its controls for one on every tick; this one instead
// compares a key of the component's drawing state: its size, alpha, enabled, hover, mouse-down and
// keyboard-focus states (of it and its children), every property it carries (the look's flags
// and every colour set on it live there), and what the owner adds for its own kind (texts,
// toggle states, fonts). Whatever else the component's painting reads must go into that key.
namespace vt
{
    class KeyedComponentImage : public juce::CachedComponentImage
    {
    public:
        using StateKey = std::function<void (KnobPictureKey&)>;

        KeyedComponentImage (juce::Component& owner, StateKey ownState);

        // Gives the component a keyed image (the component owns it) and returns it.
        static KeyedComponentImage& attachTo (juce::Component& component, StateKey ownState);

        // Gives the component an image that is drawn again after each of its own repaint
        // requests (and its children's), as JUCE's setBufferedToImage does, but laid on whole
        // device pixels the way every kept picture of the kit is: for a component that asks
        // for a repaint whenever it changes and that nobody else asks to repaint on every tick.
        static KeyedComponentImage& attachFollowingRepaints (juce::Component& component);

        void paint (juce::Graphics& g) override;
        // The key decides what is drawn, so a repaint request alone changes nothing, unless the
        // image follows repaint requests.
        bool invalidateAll() override;
        bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
        void releaseResources() override { picture.reset(); }

        int getRenderCount() const noexcept { return picture.getRenderCount(); }

        // The key of the component's present drawing state (without the device placement).
        KnobPictureKey makeKey() const;

    private:
        juce::Component& owner;
        StateKey ownState;
        KeptPicture picture;
        bool followsRepaints = false;
        std::uint32_t repaints = 0;
    };

    // The keys of the two kinds of control the editors keep this way: a text button's text,
    // toggle and connected edges with its look's font for its height, and a combo box's text and
    // open state.
    void addTextButtonState (KnobPictureKey& key, juce::TextButton& button);
    void addComboBoxState (KnobPictureKey& key, juce::ComboBox& box);
} // namespace vt
