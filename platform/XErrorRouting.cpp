// JUCE's own X11 declarations, for the connection through which JUCE shows the plug-in's windows.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/XErrorRouting.h"

#if JUCE_LINUX || JUCE_BSD
#include "platform/XlibCalls.h"

#include <array>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <type_traits>

namespace platform
{
    namespace x11
    {
        namespace
        {
            // More connections than a session opens editors at once: one per open editor.
            constexpr size_t ownCapacity = 256;
            // Handlers the host installs over the plug-in's while an instance lives: one, in
            // practice (a host that makes its toolkit's after creating plug-ins).
            constexpr size_t beneathCapacity = 16;

            // What the handler reads, from whichever thread meets an error, without a lock. Its
            // destructor does nothing, so the handler keeps working while the program exits,
            // after the statics of a module kept loaded for it have gone.
            struct Routing
            {
                std::mutex changes; // installing, letting go, the lists below
                int references = 0;
                bool moduleKept = false;
                std::atomic<Display*> windowConnection{ nullptr };
                std::array<std::atomic<Display*>, ownCapacity> own{};
                // The handlers found in front whenever the plug-in's went in front of them,
                // oldest first: the host's, then any installed over the plug-in's since.
                std::array<std::atomic<XErrorHandler>, beneathCapacity> beneath{};
                std::atomic<int> beneathCount{ 0 };

                bool isOwn (Display* display) const noexcept
                {
                    if (display == nullptr)
                        return false;
                    if (windowConnection.load() == display)
                        return true;
                    for (const auto& connection : own)
                        if (connection.load() == display)
                            return true;
                    return false;
                }
            };

            static_assert (std::is_trivially_destructible_v<Routing>);

            Routing& routing()
            {
                static Routing r;
                return r;
            }

            // The library the host's and JUCE's Xlib calls go to (loaded once per process).
            Xlib& library()
            {
                static Xlib x;
                return x;
            }

            int handleError (Display* display, XErrorEvent* event)
            {
                auto& r = routing();

                if (r.isOwn (display))
                    return 0;

                // A handler installed over the plug-in's may pass the error back to the handler it
                // found, the plug-in's: each time round it goes one handler further down, in the
                // order they were installed, and the chain ends with the one found first.
                thread_local int depth = 0;
                const auto index = r.beneathCount.load() - 1 - depth;

                if (index < 0)
                    return 0;

                const auto next = r.beneath[(size_t) index].load();

                if (next == nullptr)
                    return 0;

                ++depth;
                const auto result = next (display, event);
                --depth;
                return result;
            }

            // A host may keep the plug-in's handler after the last instance has gone, as one it
            // installed its own over and passes errors on to: the module stays loaded with it.
            void keepModuleLoaded (Routing& r)
            {
                if (r.moduleKept)
                    return;

                Dl_info info{};

                if (dladdr (reinterpret_cast<void*> (&handleError), &info) != 0 && info.dli_fname != nullptr)
                    r.moduleKept = dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
            }

            // Under the lock: the plug-in's handler in front, and whichever it found there
            // remembered beneath it.
            void putInFront (Routing& r, Xlib& x)
            {
                const auto found = x.setErrorHandler (handleError);

                if (found == handleError || found == nullptr)
                    return;

                const auto count = r.beneathCount.load();

                if ((size_t) count < beneathCapacity)
                {
                    r.beneath[(size_t) count].store (found);
                    r.beneathCount.store (count + 1);
                }
                else
                {
                    r.beneath[beneathCapacity - 1].store (found);
                }

                // A handler installed over the plug-in's may pass errors back to it.
                if (count > 0)
                    keepModuleLoaded (r);
            }

            // The server's answers to everything JUCE has sent, so that an error of its on its
            // way arrives while the plug-in's handler is still in front. Only where JUCE's
            // connection cannot be in use on another thread.
            void answerWindowConnection (Routing& r)
            {
                auto* display = r.windowConnection.load();

                if (display == nullptr || !juce::MessageManager::existsAndIsLockedByCurrentThread())
                    return;

                if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating(); system != nullptr && system->getDisplay() == display)
                    juce::X11Symbols::getInstance()->xSync (display, False);
            }

            void acquire()
            {
                auto& r = routing();
                auto& x = library();
                const std::scoped_lock lock (r.changes);

                if (x.setErrorHandler != nullptr && r.references++ == 0)
                    putInFront (r, x);
            }

            void release()
            {
                auto& r = routing();
                auto& x = library();
                const std::scoped_lock lock (r.changes);

                if (x.setErrorHandler == nullptr || r.references == 0 || --r.references > 0)
                    return;

                answerWindowConnection (r);
                r.windowConnection.store (nullptr);

                const auto count = r.beneathCount.load();

                if (count == 0)
                    return;

                // Xlib tells which handler is in front only by replacing it: a host's own, put
                // in front since, goes back at once.
                const auto inFront = x.setErrorHandler (r.beneath[(size_t) count - 1].load());

                if (inFront == handleError)
                {
                    r.beneathCount.store (count - 1);

                    if (count - 1 > 0)
                        keepModuleLoaded (r);
                }
                else
                {
                    x.setErrorHandler (inFront);
                    keepModuleLoaded (r);
                }
            }
            // The first slot holding one connection (nullptr: a free slot) takes the other.
            void replaceOwnConnection (Display* from, Display* to)
            {
                auto& r = routing();
                const std::scoped_lock lock (r.changes);

                for (auto& connection : r.own)
                {
                    auto* expected = from;

                    if (connection.compare_exchange_strong (expected, to))
                        return;
                }
            }
        } // namespace

        void addOwnConnection (Display* display)
        {
            replaceOwnConnection (nullptr, display);
            acquire();
        }

        void removeOwnConnection (Display* display)
        {
            replaceOwnConnection (display, nullptr);
            release();
        }

        bool isOwnConnection (Display* display)
        {
            return routing().isOwn (display);
        }

        void putErrorRoutingInFront()
        {
            auto& r = routing();
            auto& x = library();
            const std::scoped_lock lock (r.changes);

            if (x.setErrorHandler != nullptr && r.references > 0)
                putInFront (r, x);
        }
    } // namespace x11

    XErrorRouting::XErrorRouting()
    {
        x11::acquire();

        // JUCE's connection, when it is already open and can be asked for here.
        if (juce::MessageManager::existsAndIsLockedByCurrentThread())
            if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating(); system != nullptr && system->getDisplay() != nullptr)
                x11::routing().windowConnection.store (system->getDisplay());
    }

    XErrorRouting::~XErrorRouting()
    {
        x11::release();
    }

    void XErrorRouting::includeWindowConnection()
    {
        // Until a host's run loop drives the plug-in's messages, JUCE's message thread is one of
        // its own, and the editor is made on the host's thread while that one waits.
        jassert (juce::MessageManager::existsAndIsLockedByCurrentThread());

        if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
            x11::routing().windowConnection.store (display);

        x11::putErrorRoutingInFront();
    }
} // namespace platform
#else
namespace platform
{
    XErrorRouting::XErrorRouting() = default;
    XErrorRouting::~XErrorRouting() = default;
    void XErrorRouting::includeWindowConnection() {}
} // namespace platform
#endif
