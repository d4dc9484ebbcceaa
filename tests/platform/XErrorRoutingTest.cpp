// Before X11's macros (None, Bool) come in with JUCE's X11 declarations.
#include <gtest/gtest.h>

// JUCE's own X11 declarations, for the connection JUCE opens for the plug-in's windows.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/KeyboardFocus.h"
#include "platform/XErrorRouting.h"

#if JUCE_LINUX || JUCE_BSD
#include "platform/XlibCalls.h"

#include <dlfcn.h>
#include <functional>
#include <optional>
#include <vector>

namespace
{
    using platform::x11::Xlib;

    // A window id no client has made: the server answers a request naming it with BadWindow.
    constexpr ::Window missingWindow = 0x3ffffff0;

    // The host's error handler, as a GTK 2 host has one: it notes every error it is given with
    // the connection it came on (GTK 2's would end the program). It passes nothing on.
    struct HostHandler
    {
        static std::vector<Display*>& seen()
        {
            static std::vector<Display*> displays;
            return displays;
        }

        static int handle (Display* display, XErrorEvent*)
        {
            seen().push_back (display);
            return 0;
        }

        // A second host handler, installed over the first, that passes each error on to the one
        // it found, as a logging layer of a host's does.
        static XErrorHandler& passedTo()
        {
            static XErrorHandler next = nullptr;
            return next;
        }

        static int handleAndPassOn (Display* display, XErrorEvent* event)
        {
            seen().push_back (display);
            return passedTo() != nullptr ? passedTo() (display, event) : 0;
        }
    };

    class XErrorRouting : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!x.isComplete() || (host = x.xOpenDisplay (nullptr)) == nullptr)
                GTEST_SKIP() << "needs an X display";
            HostHandler::seen().clear();
        }

        void TearDown() override
        {
            instance.reset();
            for (auto it = installed.rbegin(); it != installed.rend(); ++it)
                x.setErrorHandler (*it);
            if (host != nullptr)
                x.xCloseDisplay (host);
        }

        // Installs a handler of the host's, and puts back the one it found when the test ends.
        void installHost (XErrorHandler handler)
        {
            installed.push_back (x.setErrorHandler (handler));
        }

        // A request that meets an error on the host's own connection.
        void failOnHostConnection()
        {
            XWindowAttributes attributes{};
            EXPECT_EQ (x.getWindowAttributes (host, missingWindow, &attributes), 0);
        }

        int seenOn (Display* display) const
        {
            const auto& seen = HostHandler::seen();
            return (int) std::count (seen.begin(), seen.end(), display);
        }

        int seenElsewhere() const
        {
            return (int) HostHandler::seen().size() - seenOn (host);
        }

        // The handler in front now (Xlib tells it only by replacing it).
        XErrorHandler inFront()
        {
            const auto current = x.setErrorHandler (&HostHandler::handle);
            x.setErrorHandler (current);
            return current;
        }

        Xlib x;
        Display* host = nullptr;
        std::vector<XErrorHandler> installed;
        std::optional<platform::XErrorRouting> instance;
    };

    // The plug-in's connections: the keyboard keeper's own, and JUCE's for its windows (the
    // editor includes it as it opens).
    struct PluginConnection
    {
        const char* name;
        std::function<void()> failOnIt;
    };

    const PluginConnection pluginConnections[]{
        { "the keyboard keeper's",
          []
          {
              platform::KeyboardFocus focus;
              EXPECT_FALSE (focus.isWithin (reinterpret_cast<void*> (missingWindow), reinterpret_cast<void*> (missingWindow + 1)));
          } },
        { "JUCE's",
          []
          {
              platform::XErrorRouting::includeWindowConnection();
              auto* display = juce::XWindowSystem::getInstance()->getDisplay();
              ASSERT_NE (display, nullptr);
              ::Window root = 0, parent = 0, *children = nullptr;
              unsigned int count = 0;
              EXPECT_EQ (juce::X11Symbols::getInstance()->xQueryTree (display, missingWindow, &root, &parent, &children, &count), 0);
          } },
    };

    TEST_F (XErrorRouting, thePluginsErrorsStayWithItAndTheHostsReachTheHostInEitherInstallOrder)
    {
        for (const auto hostFirst : { true, false })
            for (const auto& connection : pluginConnections)
            {
                SCOPED_TRACE (juce::String (hostFirst ? "host's handler first, " : "plug-in's first, ") + connection.name);
                HostHandler::seen().clear();

                if (hostFirst)
                    installHost (&HostHandler::handle);
                instance.emplace();
                if (!hostFirst)
                    installHost (&HostHandler::handle);

                connection.failOnIt();
                EXPECT_EQ (seenElsewhere(), 0) << "the plug-in's error reached the host's handler";

                failOnHostConnection();
                EXPECT_EQ (seenOn (host), 1) << "the host's own error did not reach its handler";

                instance.reset();
                EXPECT_EQ (inFront(), &HostHandler::handle) << "the host's handler is not in front after the last instance";

                for (auto it = installed.rbegin(); it != installed.rend(); ++it)
                    x.setErrorHandler (*it);
                installed.clear();
            }
    }

    TEST_F (XErrorRouting, aHostHandlerInstalledAfterThePluginsStaysInFrontWhenTheLastInstanceGoes)
    {
        instance.emplace();
        installHost (&HostHandler::handle);
        instance.reset();
        EXPECT_EQ (inFront(), &HostHandler::handle);

        failOnHostConnection();
        EXPECT_EQ (seenOn (host), 1);
    }

    TEST_F (XErrorRouting, aHostHandlerThatPassesErrorsOnGivesEachHostErrorOnceAlsoAfterTheLastInstance)
    {
        installHost (&HostHandler::handle);
        instance.emplace();
        HostHandler::passedTo() = x.setErrorHandler (&HostHandler::handleAndPassOn);
        installed.push_back (HostHandler::passedTo());

        pluginConnections[0].failOnIt();
        EXPECT_EQ (seenElsewhere(), 0);

        failOnHostConnection();
        EXPECT_EQ (seenOn (host), 2) << "each of the two host handlers sees the host's error once";

        instance.reset();
        EXPECT_EQ (inFront(), &HostHandler::handleAndPassOn);
        HostHandler::seen().clear();
        failOnHostConnection();
        EXPECT_EQ (seenOn (host), 2) << "the plug-in's handler the host passes errors to still passes them on";
        HostHandler::passedTo() = nullptr;
    }

#ifdef AURELLE_OTHER_X_ERROR_LIBRARY
    // Another maker's library installs its handler over the plug-in's, the plug-in's next request
    // puts its own back in front (and so remembers the library's beneath it), and the library
    // puts back what it found, the plug-in's, before the host unloads it. Should the plug-in
    // then call the library's handler where its code was, the host's next error ends the host.
    TEST_F (XErrorRouting, theHostsErrorsReachItsHandlerAfterALibraryThatInstalledOneOverThePluginsIsUnloaded)
    {
        installHost (&HostHandler::handle);
        instance.emplace();

        auto* library = dlopen (AURELLE_OTHER_X_ERROR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (library, nullptr) << dlerror();
        using SetErrorHandler = XErrorHandler (*) (XErrorHandler);
        const auto install = reinterpret_cast<void (*) (SetErrorHandler)> (dlsym (library, "otherLibraryInstallErrorHandler"));
        const auto restore = reinterpret_cast<void (*)()> (dlsym (library, "otherLibraryRestoreErrorHandler"));
        ASSERT_NE (install, nullptr);
        ASSERT_NE (restore, nullptr);

        install (x.setErrorHandler);
        pluginConnections[0].failOnIt();
        EXPECT_EQ (seenElsewhere(), 0) << "the plug-in's error reached the host's handler";
        restore();
        ASSERT_EQ (dlclose (library), 0);

        failOnHostConnection();
        EXPECT_EQ (seenOn (host), 1) << "the host's error did not reach its handler once the library was unloaded";
        pluginConnections[0].failOnIt();
        EXPECT_EQ (seenElsewhere(), 0) << "the plug-in's error reached the host's handler";

        // The last instance puts back the handler it found last, the library's.
        instance.reset();
        failOnHostConnection();
        EXPECT_EQ (seenOn (host), 2) << "the host's error did not reach its handler after the last instance";
    }
#endif
} // namespace
#endif
