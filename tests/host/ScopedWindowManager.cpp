/*
 * Runs Openbox as a child process for the object's lifetime, starting it with session management
 * off and stopping it with openbox --exit, killing it only as a last resort.
 */
#include "host/ScopedWindowManager.h"

#include "host/EditorHostWindow.h"

namespace aurelle_host
{
    ScopedWindowManager::ScopedWindowManager (const XScreen& screenToManage) :
        screen (screenToManage)
    {
        if (!process.start (juce::StringArray{ "openbox", "--sm-disable" }, 0))
            return;

        // Running only once Openbox has announced itself and framed a probe window, each within
        // ten seconds; a failed start leaves running false.
        running = pumpHostMessagesUntil ([this]
                                         { return screen.hasWindowManager(); },
                                         10000) &&
                  screen.waitUntilWindowsAreManaged (10000);
    }

    ScopedWindowManager::~ScopedWindowManager()
    {
        if (!process.isRunning())
            return;

        // A second openbox process sends the exit request to the running one; the managed process
        // is then given five seconds before it is killed.
        juce::ChildProcess exit;
        if (exit.start (juce::StringArray{ "openbox", "--exit" }, 0))
            exit.waitForProcessToFinish (5000);
        if (!process.waitForProcessToFinish (5000))
            process.kill();

        // The windows it managed go back to the root window; let the host see them arrive.
        pumpHostMessagesUntil ([this]
                               { return !screen.hasWindowManager(); },
                               5000);
    }
} // namespace aurelle_host
