#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace aurelle_host
{
    // Another program's window beside the host's, as a user keeps a terminal or a browser next to
    // the DAW: a plain top-level window of an X connection of its own (another X client, naming
    // no process), which takes the keyboard when clicked and counts the keys it receives.
    class OtherProgramWindow
    {
    public:
        // Opens its own connection to the display named by DISPLAY and shows the window there.
        explicit OtherProgramWindow (juce::Rectangle<int> area);
        ~OtherProgramWindow();

        OtherProgramWindow (const OtherProgramWindow&) = delete;
        OtherProgramWindow& operator= (const OtherProgramWindow&) = delete;

        // The window's X id (0 when the display could not be opened).
        unsigned long getId() const noexcept;

        // The key presses the window has received so far.
        int getKeysReceived() const;

    private:
        struct Connection;
        std::unique_ptr<Connection> connection;
    };
} // namespace aurelle_host
