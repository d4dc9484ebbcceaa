#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace aurelle_host
{
    // A window of another X client beside the host's: another program's, as a user keeps a
    // terminal or a browser next to the DAW (it names no process), or one the host makes through
    // an X connection of its own (it names this process and machine, as toolkits do). A plain
    // top-level window, which takes the keyboard when clicked and counts the keys it receives.
    class OtherProgramWindow
    {
    public:
        enum class Maker
        {
            anotherProgram,
            thisProcess
        };

        // Opens its own connection to the display named by DISPLAY and shows the window there.
        OtherProgramWindow (juce::Rectangle<int> area, Maker maker);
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
