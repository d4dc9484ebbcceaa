/*
 * Shares one table of property keys and reads or writes the dark-background and help properties
 * described in the header. isOnDark walks from a component up through its parents. setOnDark and
 * setHelp only write into the component's own property set.
 */
#include "ui/ComponentProperties.h"

namespace vt
{
    const PropertyKeys& getPropertyKeys()
    {
        static const PropertyKeys keys;
        return keys;
    }

    bool isOnDark (const juce::Component* component)
    {
        if (component == nullptr)
            return false;

        const auto& keys = getPropertyKeys();
        int offset = 0; // the component's top edge in the coordinates of the ancestor examined

        for (auto* node = component; node != nullptr; node = node->getParentComponent())
        {
            const auto& properties = node->getProperties();

            if (const auto* onDark = properties.getVarPointer (keys.onDark))
                return static_cast<bool> (*onDark);

            // The component's own darkTop is skipped, because a band is measured from an
            // ancestor's top. Example: a 20-unit-high component at y = 10 in a parent with darkTop
            // 30 gives offset 10, and 10 + 20 <= 31, so it is on dark.
            if (node != component)
                if (const auto* darkTop = properties.getVarPointer (keys.darkTop))
                    return offset + component->getHeight() <= static_cast<int> (*darkTop) + 1;

            offset += node->getY();
        }

        return false;
    }

    void setOnDark (juce::Component& component)
    {
        component.getProperties().set (getPropertyKeys().onDark, true);
        component.repaint();
    }

    void setHelp (juce::Component& component, const juce::String& name, const juce::String& text)
    {
        auto& properties = component.getProperties();
        properties.set (getPropertyKeys().helpName, name);
        properties.set (getPropertyKeys().helpText, text);
    }
} // namespace vt
