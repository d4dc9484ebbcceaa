#pragma once

// Xlib's own answer to an X error it was not told to expect is to end the program, without a
// word when standard error is caught, as the editor tests' program catches it. The tests' host
// logs each error instead: what failed, on which resource, and whether it was met in the plug-in's
// code or the host's, with the call stack. Installed once, before any display opens. The plug-in
// keeps the errors of its own connections (its handler stands in front of this one while an
// instance lives), so what reaches this log is the host's own, or a fault of the plug-in's.
namespace aurelle_host
{
    void installXErrorLog();
} // namespace aurelle_host
