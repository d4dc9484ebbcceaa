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
#if defined(__GLIBC__)
#include <link.h>
#endif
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

            // Keeps the module a function lies in loaded for the rest of the process, so that a
            // pointer to it stays callable: false when that cannot be done. The main program's
            // functions need nothing. Nothing can be done for one in no module at all (made at
            // run time, as a scripting host's are), which is taken to live as long as its maker.
            bool keepModuleOf (void* function)
            {
                Dl_info info{};
#if defined(__GLIBC__)
                link_map* module = nullptr;

                if (dladdr1 (function, &info, reinterpret_cast<void**> (&module), RTLD_DL_LINKMAP) == 0 || module == nullptr)
                    return true;
                if (module->l_name == nullptr || module->l_name[0] == '\0')
                    return true;

                const auto* name = module->l_name;
#else
                if (dladdr (function, &info) == 0 || info.dli_fname == nullptr)
                    return true;

                const auto* name = info.dli_fname;
#endif
                return dlopen (name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
            }

            // A host may keep the plug-in's handler after the last instance has gone, as one it
            // installed its own over and passes errors on to: the module stays loaded with it.
            void keepModuleLoaded (Routing& r)
            {
                if (!r.moduleKept)
                    r.moduleKept = keepModuleOf (reinterpret_cast<void*> (&handleError));
            }

            // Under the lock: the plug-in's handler in front, and whichever it found there
            // remembered beneath it. The handler found may be another library's, which puts back
            // the plug-in's when it is unloaded, and the plug-in goes on calling it: its module
            // stays loaded, and a handler whose module cannot be kept is not remembered (its
            // errors go on down the chain). Here, not in the error handler, so that meeting an
            // error asks the loader nothing.
            void putInFront (Routing& r, Xlib& x)
            {
                const auto found = x.setErrorHandler (handleError);

                if (found == handleError || found == nullptr || !keepModuleOf (reinterpret_cast<void*> (found)))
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
