// Another maker's library, loaded into the host's process and unloaded again while the plug-in is
// in use (another plug-in's toolkit, say): it installs its X error handler over whichever is in
// front, passes every error on to the one it found, and puts that one back before it goes. It
// links no X library of its own: the loader hands it Xlib's XSetErrorHandler.

#include <X11/Xlib.h>

namespace
{
    using SetErrorHandler = XErrorHandler (*) (XErrorHandler);

    struct Installed
    {
        SetErrorHandler setErrorHandler = nullptr;
        XErrorHandler found = nullptr;
    };

    // Plain data in a function that is not inline, so that nothing keeps the library loaded once
    // it is closed (a unique symbol of an inline function's static would).
    Installed& installed()
    {
        static Installed state;
        return state;
    }

    int handleError (Display* display, XErrorEvent* event)
    {
        return installed().found != nullptr ? installed().found (display, event) : 0;
    }
} // namespace

extern "C" __attribute__ ((visibility ("default"))) void otherLibraryInstallErrorHandler (SetErrorHandler setErrorHandler)
{
    installed().setErrorHandler = setErrorHandler;
    installed().found = setErrorHandler (&handleError);
}

extern "C" __attribute__ ((visibility ("default"))) void otherLibraryRestoreErrorHandler()
{
    installed().setErrorHandler (installed().found);
}
