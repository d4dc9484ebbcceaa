#pragma once

namespace platform
{
    // Xlib hands every X error of the process to the one error handler installed, whichever
    // display connection the error came on, and a GTK 2 host's handler ends the program on an
    // error it did not expect. JUCE's connection and the platform layer's own meet windows the
    // host has just destroyed (a focus message handled after the host closed the window that held
    // the keyboard is one), and their errors can arrive long after the request, once the editor has
    // gone. While one of these exists, the plug-in's own handler stands in front of the host's: it
    // keeps the errors of the plug-in's connections and passes every other error to the handlers
    // that were installed before it, in their order; when the last one goes, the handler found
    // beneath comes back, unless the host has installed another since. The library of each
    // handler it passes errors to stays loaded for the rest of the process, so that none is called
    // after its library has been unloaded (another plug-in's, say, which put the plug-in's
    // handler back as it went). One per plug-in instance, on any thread. Does nothing on Windows.
    class XErrorRouting
    {
    public:
        XErrorRouting();
        ~XErrorRouting();

        XErrorRouting (const XErrorRouting&) = delete;
        XErrorRouting& operator= (const XErrorRouting&) = delete;

        // Counts the connection through which JUCE shows the plug-in's windows among the
        // plug-in's own, and puts the plug-in's handler back in front should the host have
        // installed one since. Call on the message thread, or holding its lock, before making a
        // window (JUCE opens its connection then if it has not yet).
        static void includeWindowConnection();
    };
} // namespace platform
