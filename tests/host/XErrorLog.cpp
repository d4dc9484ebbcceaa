#include "host/XErrorLog.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

namespace aurelle_host
{
    namespace
    {
        // Whether the request that met the error was made from a plug-in bundle's library: a frame
        // of one among the callers of Xlib on the current call stack. An error reaches the handler
        // on the thread reading the answers of the connection that made the request, so the
        // plug-in's own connection's errors are met inside its code. Frames above Xlib's are the
        // handlers' own: the plug-in's handler, in front of this one, passes the host's errors on.
        bool isInPluginCode (void* const* frames, int count)
        {
            bool belowXlib = false;

            for (int i = 0; i < count; ++i)
            {
                Dl_info info{};
                const auto* file = dladdr (frames[i], &info) != 0 ? info.dli_fname : nullptr;

                if (file != nullptr && std::strstr (file, "libX11.so") != nullptr)
                    belowXlib = true;
                else if (belowXlib && file != nullptr && std::strstr (file, ".vst3/") != nullptr)
                    return true;
            }

            return false;
        }

        int logError (Display* display, XErrorEvent* event)
        {
            void* frames[64];
            const auto count = backtrace (frames, 64);

            // Xlib's own tables: no request to the server, which a handler must not make.
            char error[128] = {};
            XGetErrorText (display, event->error_code, error, (int) sizeof (error));

            std::fprintf (stderr, "X error: %s for request %d.%d on resource 0x%lx, met in the %s code\n", error,
                          (int) event->request_code, (int) event->minor_code, (unsigned long) event->resourceid,
                          isInPluginCode (frames, count) ? "plug-in's" : "host's");
            // As addresses, for addr2line: the plug-in's library keeps no symbol table.
            backtrace_symbols_fd (frames, count, STDERR_FILENO);
            std::fflush (stderr);
            return 0;
        }
    } // namespace

    void installXErrorLog()
    {
        XSetErrorHandler (logError);
    }
} // namespace aurelle_host
