#pragma once

#include "host/XScreen.h"

#include <juce_core/juce_core.h>

namespace aurelle_host
{
    // Openbox on the test's display for the life of the object: a real window manager, which
    // frames the host's windows and moves the keyboard focus between them as a desktop does.
    class ScopedWindowManager
    {
    public:
        explicit ScopedWindowManager (const XScreen& screenToManage);
        ~ScopedWindowManager();

        ScopedWindowManager (const ScopedWindowManager&) = delete;
        ScopedWindowManager& operator= (const ScopedWindowManager&) = delete;

        bool isRunning() const { return running; }

    private:
        const XScreen& screen;
        juce::ChildProcess process;
        bool running = false;
    };
} // namespace aurelle_host
