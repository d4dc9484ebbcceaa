#pragma once

namespace platform
{
    // JUCE 7.0.5 reads the window system's events only once its X connection's socket turns
    // readable, in its own loop or in the host's run loop. A request that waits for the server's
    // answer, made on that connection anywhere else, reads every event that came before the answer
    // into Xlib's queue, and the socket then stays quiet: those events (presses, exposes, changes
    // of focus) wait for whatever X traffic comes next, and the editor or a dialog draws and
    // answers nothing meanwhile. JUCE's own code makes such requests outside its event handling
    // too (as a window is made, given the focus or painted), so the plug-in hands such events over
    // itself. Does nothing on Windows, whose messages wait in the thread's queue.
    struct WindowEvents
    {
        // Hands the events Xlib already holds for JUCE's connection, and those already on its
        // socket, to JUCE's handling of them, as its loop would once the socket turned readable;
        // waits for nothing and asks the server nothing, and does nothing when there are none.
        // From a message or a timer, never from inside the handling of a window event (a press
        // would be handled inside the handling of the one before it); on any other thread than
        // the message thread it does nothing.
        static void deliverQueued();
    };
} // namespace platform
