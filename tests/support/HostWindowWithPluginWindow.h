#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace aurelle_test
{
    // A host's window with a plug-in's window embedded in it, both on the desktop, the way a host
    // embeds a plug-in's view and JUCE's wrapper shows its editor in a window of its own there.
    // The plug-in's window fills the host's.
    struct HostWindowWithPluginWindow
    {
        explicit HostWindowWithPluginWindow (juce::Rectangle<int> hostArea)
        {
            host.setBounds (hostArea);
            host.addToDesktop (0);
            host.setVisible (true);

            pluginWindow.setBounds (hostArea.withZeroOrigin());
            pluginWindow.addToDesktop (0, host.getWindowHandle());
            pluginWindow.setVisible (true);
        }

        juce::Component host, pluginWindow;
    };
} // namespace aurelle_test
