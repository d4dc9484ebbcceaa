/*
 * Opens a plug-in's editor view through the VST3 view interfaces themselves and answers its resize
 * requests in the way chosen by Answer. The constructor loads the module through Module, asks its
 * controller for an X11 editor view, gives the view the Frame and attaches it to the native handle
 * of a black top-level Window. The view then calls back into Frame::resizeView, which records each
 * request and either sizes the window at once, queues the size for a later message-loop turn or a
 * delay, holds it, or refuses it. Frame also serves the plug-in's run loop, passing descriptors to
 * JUCE's Linux event loop and timers to JUCE timers. Deferred answers hold only a weak pointer to
 * alive; the destructor resets alive first, then tears down the view before the frame and window
 * it refers to.
 */
#include "host/DirectViewHost.h"

#include "host/DirectPlugin.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>

namespace aurelle_host
{
    using namespace Steinberg;

    namespace
    {
        // Longer than the editor waits for an answer from a host it has not seen answer late and
        // settles a size together, many times over.
        constexpr int slowAnswerMilliseconds = 1200;

        // Drops the caller's reference and nulls the pointer, so a second call on the same pointer
        // does nothing; a null pointer is accepted.
        template <typename Interface>
        void releaseAndClear (Interface*& object)
        {
            if (object != nullptr)
                object->release();
            object = nullptr;
        }
    } // namespace

    // The host's window: black under the view, as a DAW's plug-in window is.
    struct DirectViewHost::Window final : juce::Component
    {
        Window() { setOpaque (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    // What the view talks back to: the host's frame, and on Linux the host's run loop, through
    // which the plug-in's windows and messages are serviced on the host's message thread.
    struct DirectViewHost::Frame final : public IPlugFrame, public Linux::IRunLoop
    {
        explicit Frame (DirectViewHost& hostToServe) :
            host (hostToServe) {}

        // Unregisters every descriptor still in the map, so JUCE's event loop cannot call into a
        // destroyed frame when the plug-in left handlers registered.
        ~Frame()
        {
            for (const auto& entry : handlers)
                juce::LinuxEventLoop::unregisterFdCallback (entry.first);
        }

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            // IPlugFrame is handed out for its own iid and for FUnknown's, and IRunLoop for its
            // own; with counting disabled no addRef is needed before returning.
            if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                *object = static_cast<IPlugFrame*> (this);
            else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
                *object = static_cast<Linux::IRunLoop*> (this);
            else
            {
                *object = nullptr;
                return kNoInterface;
            }
            return kResultOk;
        }

        // Owned by the host, not counted.
        uint32 PLUGIN_API addRef() override { return 1000; }
        uint32 PLUGIN_API release() override { return 1000; }

        tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
        {
            if (view == nullptr || newSize == nullptr)
                return kInvalidArgument;

            // The request is recorded before any answer, so getRequests also lists refused ones:
            // an 800 x 300 request under Answer::never is still in the list.
            const juce::Point<int> size (newSize->getWidth(), newSize->getHeight());
            host.requests.push_back (size);

            switch (host.answer)
            {
                case Answer::atOnce:
                    // The view's onSize arrives from inside its own resizeView call, before that
                    // call returns.
                    host.setWindowSize (size);
                    return kResultTrue;
                case Answer::later:
                    host.answerLater (size);
                    return kResultTrue;
                case Answer::slowly:
                    ++host.answersOnTheirWay;
                    // The host is captured by reference but used only while the weak copy of alive
                    // has not expired, so a timer firing after the host is destroyed does nothing.
                    juce::Timer::callAfterDelay (slowAnswerMilliseconds, [&hostToAnswer = host, alive = std::weak_ptr<bool> (host.alive), size]
                                                 {
                                                     if (!alive.expired())
                                                         hostToAnswer.takeAnswer (size); });
                    return kResultTrue;
                case Answer::lateOnceThenNever:
                    // Before the user has resized the window, and after the one late answer,
                    // requests fall through to refusal as under never.
                    if (!host.resizedByItsUser || host.answeredLate)
                        break;

                    // The first request after a user resize is held and reported as accepted,
                    // though the window does not change yet.
                    if (!host.held)
                    {
                        host.held = size;
                        return kResultTrue;
                    }

                    // Both sizes are queued in order, so the window ends at the newer one: held
                    // 600 x 200, then 700 x 250, gives 600 x 200 and then 700 x 250 on later
                    // turns; answeredLate then refuses every request after.
                    host.answeredLate = true;
                    host.answerLater (*std::exchange (host.held, std::nullopt));
                    host.answerLater (size);
                    return kResultTrue;
                case Answer::never:
                    break;
            }

            return kResultFalse;
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            if (handler == nullptr)
                return kInvalidArgument;

            // Indexing creates an empty list for a new descriptor; only its first handler
            // registers the JUCE callback, and later handlers join the same list, a handler
            // registered twice being called twice.
            auto& list = handlers[fd];

            if (list.empty())
                juce::LinuxEventLoop::registerFdCallback (fd, [this] (int ready)
                                                          {
                                                              // While wakes are off, readiness on the X server
                                                              // connection is ignored, but other descriptors, such
                                                              // as the plug-in's message socket, are still
                                                              // serviced.
                                                              if (!wakesForWindowEvents && isWindowSystemConnection (ready))
                                                                  return;

                                                              // A handler may change the registrations while it runs.
                                                              const auto now = handlers[ready];
                                                              for (auto* h : now)
                                                                  h->onFDIsSet (ready); });

            list.push_back (handler);
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            // A handler may sit on several descriptors, so every list is searched; a descriptor
            // left with no handler is unregistered from JUCE and erased, erase returning the next
            // entry so the loop continues. An unknown handler still gives kResultTrue.
            for (auto entry = handlers.begin(); entry != handlers.end();)
            {
                auto& list = entry->second;
                list.erase (std::remove (list.begin(), list.end(), handler), list.end());

                if (list.empty())
                {
                    juce::LinuxEventLoop::unregisterFdCallback (entry->first);
                    entry = handlers.erase (entry);
                }
                else
                {
                    ++entry;
                }
            }

            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
        {
            // A zero interval is refused; the interval is narrowed to int for juce::Timer.
            if (handler == nullptr || milliseconds == 0)
                return kInvalidArgument;

            // A std::list keeps each TimerCall at a fixed address while its timer runs;
            // registering one handler twice gives it two timers.
            timers.emplace_back (handler, (int) milliseconds);
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
        {
            // Every timer of that handler goes, and destroying a TimerCall stops its timer.
            timers.remove_if ([handler] (const TimerCall& call)
                              { return call.handler == handler; });
            return kResultTrue;
        }

        struct TimerCall final : private juce::Timer
        {
            // The timer starts at construction, so the first onTimer comes one interval later on
            // the message thread.
            TimerCall (Linux::ITimerHandler* h, int interval) :
                handler (h) { startTimer (interval); }
            ~TimerCall() override { stopTimer(); }
            void timerCallback() override { handler->onTimer(); }

            Linux::ITimerHandler* handler;
        };

        // A connection to the X server is a local socket whose peer is the server's (its path
        // names .X11-unix); the plug-in's message queue is a socket pair, whose peer has no name.
        static bool isWindowSystemConnection (int fd)
        {
            sockaddr_un peer{};
            socklen_t length = sizeof (peer);

            // getpeername fails on descriptors that are not connected sockets, such as pipes, and
            // those count as not the window system.
            if (getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) != 0 || peer.sun_family != AF_UNIX)
                return false;

            const auto offset = offsetof (sockaddr_un, sun_path);
            // The path is cut at the length the call filled in past the family field; an unnamed
            // peer gives an empty path, which never matches.
            const std::string path (peer.sun_path, length > offset ? length - offset : 0);
            return path.find (".X11-unix") != std::string::npos;
        }

        DirectViewHost& host;
        // Starts true: every registered descriptor is serviced until a test turns this off.
        bool wakesForWindowEvents = true;
        std::map<Linux::FileDescriptor, std::vector<Linux::IEventHandler*>> handlers;
        std::list<TimerCall> timers;
    };

    // The instance and its view, which goes first.
    struct DirectViewHost::Module
    {
        explicit Module (const juce::File& file) :
            plugin (file) {}

        // The view is told it is removed only if attaching succeeded, then loses its frame, then
        // is released, so it can still reach the frame while being removed.
        ~Module()
        {
            if (view != nullptr)
            {
                if (attached)
                    view->removed();
                view->setFrame (nullptr);
            }
            releaseAndClear (view);
        }

        // The view is released in the destructor body, before this member is destroyed.
        DirectPlugin plugin;
        IPlugView* view = nullptr;
        bool attached = false;
    };

    DirectViewHost::DirectViewHost (const juce::File& moduleFile, Answer howToAnswer, juce::Point<int> topLeft) :
        answer (howToAnswer),
        window (std::make_unique<Window>()),
        frame (std::make_unique<Frame> (*this)),
        module (std::make_unique<Module> (moduleFile))
    {
        auto& m = *module;
        // A load error ends construction early: no view exists, isOpen is false and getError gives
        // the reason.
        error = m.plugin.getError();

        if (error.isNotEmpty())
            return;

        m.view = m.plugin.getController()->createView (Vst::ViewType::kEditor);

        if (m.view == nullptr || m.view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        {
            error = "the controller gives no X11 view";
            return;
        }

        // The frame is set before getSize and attached, so requests the view makes while attaching
        // already reach resizeView.
        m.view->setFrame (frame.get());

        ViewRect size;
        m.view->getSize (&size);
        // jmax keeps a view reporting a zero or negative size from giving the window an empty one.
        window->setSize (juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()));
        window->setTopLeftPosition (topLeft);
        // Adding to the desktop creates the native peer whose handle the view embeds into; without
        // a peer attaching is not tried and fails.
        window->addToDesktop (0);
        window->setVisible (true);

        auto* peer = window->getPeer();
        m.attached = peer != nullptr && m.view->attached (peer->getNativeHandle(), kPlatformTypeX11EmbedWindowID) == kResultOk;

        if (!m.attached)
            error = "the view did not attach to the window";
    }

    DirectViewHost::~DirectViewHost()
    {
        // Expiring alive first makes every queued or timed answer skip once it runs.
        alive.reset();
        module.reset(); // the view goes while its frame and window still exist
        frame.reset();
        window.reset();
    }

    bool DirectViewHost::isOpen() const noexcept
    {
        return module != nullptr && module->attached;
    }

    void DirectViewHost::setWakesForWindowEvents (bool wakes) noexcept
    {
        if (frame != nullptr)
            frame->wakesForWindowEvents = wakes;
    }

    DirectPlugin* DirectViewHost::getPlugin() const noexcept
    {
        return module != nullptr ? &module->plugin : nullptr;
    }

    Vst::IEditController* DirectViewHost::getController() const noexcept
    {
        return module != nullptr ? module->plugin.getController() : nullptr;
    }

    void DirectViewHost::resizeWindow (juce::Point<int> size)
    {
        // Marks the user resize, which lets lateOnceThenNever hold and answer once.
        resizedByItsUser = true;
        setWindowSize (size);
    }

    void DirectViewHost::answerLater (juce::Point<int> size)
    {
        // The count falls only in takeAnswer, so hasAnswersOnTheirWay stays true until each queued
        // answer has run.
        ++answersOnTheirWay;
        juce::MessageManager::callAsync ([this, living = std::weak_ptr<bool> (alive), size]
                                         {
                                             if (!living.expired())
                                                 takeAnswer (size); });
    }

    void DirectViewHost::setWindowSize (juce::Point<int> size)
    {
        // The window is resized first and the view then told through onSize without
        // checkSizeConstraint, and only while it is attached.
        window->setSize (size.x, size.y);

        if (isOpen())
        {
            ViewRect rect (0, 0, size.x, size.y);
            module->view->onSize (&rect);
        }
    }

    void DirectViewHost::takeAnswer (juce::Point<int> size)
    {
        --answersOnTheirWay;
        setWindowSize (size);
    }

    juce::Rectangle<int> DirectViewHost::getScreenArea() const
    {
        return window->getScreenBounds();
    }

    juce::Point<int> DirectViewHost::getWindowSize() const
    {
        return { window->getWidth(), window->getHeight() };
    }
} // namespace aurelle_host
