/*
 * Implements a cached component image whose redraws are driven by a state key rather than by
 * repaint requests. makeKey gathers the owner's visible state, and paint hands that key to a
 * KeptPicture, which draws again only when the key differs from the last one. The attach functions
 * install the image on a component, which then owns it. The two add functions supply ready-made
 * key parts for text buttons and combo boxes.
 */
#include "ui/KeyedComponentImage.h"

namespace vt
{
    namespace
    {
        void addProperties (KnobPictureKey& key, const juce::NamedValueSet& properties)
        {
            juce::String all;

            // All properties are joined into one string as name=value; so that a change to any
            // name or value changes the hashed text.
            for (const auto& property : properties)
                all << property.name.toString() << '=' << property.value.toString() << ';';

            addTextToKey (key, all);
        }
    } // namespace

    KeyedComponentImage::KeyedComponentImage (juce::Component& ownerToUse, StateKey ownStateToUse) :
        owner (ownerToUse), ownState (std::move (ownStateToUse))
    {
    }

    KeyedComponentImage& KeyedComponentImage::attachTo (juce::Component& component, StateKey ownState)
    {
        auto* image = new KeyedComponentImage (component, std::move (ownState));
        component.setCachedComponentImage (image); // the component takes ownership
        return *image;
    }

    KeyedComponentImage& KeyedComponentImage::attachFollowingRepaints (juce::Component& component)
    {
        auto& image = attachTo (component, {});
        image.followsRepaints = true;
        return image;
    }

    bool KeyedComponentImage::invalidateAll()
    {
        // Each counted request changes the key's first word, so the next paint draws again.
        if (followsRepaints)
            ++repaints;

        return true;
    }

    KnobPictureKey KeyedComponentImage::makeKey() const
    {
        KnobPictureKey key;
        key.add (repaints);
        key.add (owner.getWidth()).add (owner.getHeight()).add (owner.getAlpha()).add (owner.isEnabled());
        // Hover from JUCE's own record of the component under the mouse: isMouseOver asks the X
        // server where the pointer is, from every paint (see platform/WindowEvents.h).
        key.add (owner.isMouseOverOrDragging (true)).add (owner.isMouseButtonDown (true)).add (owner.hasKeyboardFocus (true));
        // The look-and-feel's address, truncated to its low 32 bits, stands for the look itself:
        // switching the component to another look object changes the key.
        key.add ((std::uint32_t) (reinterpret_cast<std::uintptr_t> (&owner.getLookAndFeel()) & 0xffffffffu));
        addProperties (key, owner.getProperties());

        // The owner's own additions go last; attachFollowingRepaints passes none, so its key rests
        // on the repaint counter and the common state alone.
        if (ownState != nullptr)
            ownState (key);

        return key;
    }

    void KeyedComponentImage::paint (juce::Graphics& g)
    {
        // JUCE has already clipped to the component's bounds; the picture is clipped alike.
        picture.paint (g, owner.getLocalBounds().toFloat(), makeKey(),
                       [this] (juce::Graphics& picture)
                       { owner.paintEntireComponent (picture, false); });
    }

    void addTextButtonState (KnobPictureKey& key, juce::TextButton& button)
    {
        addTextToKey (key, button.getButtonText());
        // The button state as an int tells normal, over and down apart.
        key.add (button.getToggleState()).add ((int) button.getState()).add (button.getConnectedEdgeFlags());
        key.add (button.getLookAndFeel().getTextButtonFont (button, button.getHeight()).getHeight());
    }

    void addComboBoxState (KnobPictureKey& key, juce::ComboBox& box)
    {
        addTextToKey (key, box.getText());
        key.add (box.isPopupActive()).add (box.getSelectedId()).add ((int) box.getJustificationType().getFlags());
        key.add (box.getLookAndFeel().getComboBoxFont (box).getHeight());
    }
} // namespace vt
