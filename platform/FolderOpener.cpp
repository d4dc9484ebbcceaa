#include "platform/FolderOpener.h"

#if !JUCE_WINDOWS
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>
#include <utility>
#include <vector>

namespace platform
{
    namespace
    {
        ScopedFolderOpenerOverride::Opener& currentOverride()
        {
            static ScopedFolderOpenerOverride::Opener opener;
            return opener;
        }

#if !JUCE_WINDOWS
        // The first executable file called name in the folders of PATH. Empty entries (which
        // would mean the current folder) are skipped: the working folder of a host is no place
        // to pick programs from.
        juce::File findProgramOnPath (const juce::String& name)
        {
            juce::StringArray folders;
            folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});

            for (const auto& folder : folders)
            {
                if (!folder.startsWithChar ('/'))
                    continue;

                const juce::File candidate (folder + "/" + name);

                if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                    return candidate;
            }

            return {};
        }

        // Starts program with the one argument as a grandchild whose standard streams are
        // /dev/null. Everything the children need is prepared here, because between fork and
        // exec a process that may have many threads can only call async-signal-safe functions.
        juce::Result startDetached (const juce::File& program, const juce::String& argument)
        {
            const std::string programPath = program.getFullPathName().toStdString();
            const std::string argumentText = argument.toStdString();
            std::vector<char*> argv{ const_cast<char*> (programPath.c_str()),
                                     const_cast<char*> (argumentText.c_str()),
                                     nullptr };

            const int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);

            if (devNull < 0)
                return juce::Result::fail ("Cannot open /dev/null: " + juce::String (std::strerror (errno)));

            // The grandchild reports a failed exec through this pipe; a successful exec closes
            // it (close-on-exec), which the read below sees as the end of the pipe.
            int report[2] = { -1, -1 };

            if (::pipe2 (report, O_CLOEXEC) != 0)
            {
                const auto error = errno;
                ::close (devNull);
                return juce::Result::fail ("Cannot start the file browser: " + juce::String (std::strerror (error)));
            }

            // Everything else the host has open stays out of the file browser, which can live far
            // longer than the plug-in. sysconf is not safe after fork, so it is asked here.
            const auto openMax = ::sysconf (_SC_OPEN_MAX);
            const int highestDescriptor = openMax > 0 && openMax < 65536 ? static_cast<int> (openMax) - 1 : 65535;

            const pid_t child = ::fork();

            if (child == 0)
            {
                const pid_t grandchild = ::fork();

                if (grandchild == 0)
                {
                    ::dup2 (devNull, STDIN_FILENO);
                    ::dup2 (devNull, STDOUT_FILENO);
                    ::dup2 (devNull, STDERR_FILENO);
                    ::setsid();

                    for (int fd = STDERR_FILENO + 1; fd <= highestDescriptor; ++fd)
                        if (fd != report[1])
                            ::close (fd);

                    ::execv (argv[0], argv.data());

                    const int error = errno;
                    [[maybe_unused]] const auto written = ::write (report[1], &error, sizeof (error));
                    ::_exit (127);
                }

                ::_exit (grandchild < 0 ? 1 : 0);
            }

            const auto forkError = errno;
            ::close (report[1]);
            ::close (devNull);

            if (child < 0)
            {
                ::close (report[0]);
                return juce::Result::fail ("Cannot start the file browser: " + juce::String (std::strerror (forkError)));
            }

            // The middle child exits at once; reaping it leaves the opener to init.
            int status = 0;
            while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
            {
            }

            int execError = 0;
            ssize_t got = 0;
            while ((got = ::read (report[0], &execError, sizeof (execError))) < 0 && errno == EINTR)
            {
            }
            ::close (report[0]);

            if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
                return juce::Result::fail ("Cannot start the file browser");

            if (got == static_cast<ssize_t> (sizeof (execError)))
                return juce::Result::fail ("Cannot run " + program.getFullPathName() + ": " + juce::String (std::strerror (execError)));

            return juce::Result::ok();
        }
#endif

        juce::Result openWithSystem (const juce::File& folder)
        {
            if (!folder.isDirectory())
                return juce::Result::fail ("The folder " + folder.getFullPathName() + " does not exist");

#if JUCE_WINDOWS
            // ShellExecute: no command line is parsed, the shell opens the folder itself.
            if (folder.startAsProcess())
                return juce::Result::ok();

            return juce::Result::fail ("Windows could not open " + folder.getFullPathName());
#else
            const auto opener = findProgramOnPath ("xdg-open");

            if (opener == juce::File())
                return juce::Result::fail ("No program to open folders was found (xdg-open is missing)");

            return startDetached (opener, folder.getFullPathName());
#endif
        }
    }

    juce::Result openFolderInFileBrowser (const juce::File& folder)
    {
        if (const auto& opener = currentOverride())
            return opener (folder);

        return openWithSystem (folder);
    }

    ScopedFolderOpenerOverride::ScopedFolderOpenerOverride (Opener opener) :
        previous (std::exchange (currentOverride(), std::move (opener)))
    {
    }

    ScopedFolderOpenerOverride::~ScopedFolderOpenerOverride()
    {
        currentOverride() = std::move (previous);
    }
}
