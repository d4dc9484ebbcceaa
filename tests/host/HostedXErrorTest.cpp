// X errors in a host whose X error handler ends the program on any error it did not expect, as
// GTK 2's does: the built bundle's errors, on its own connections, never reach it, whether the
// host installed its handler before the plug-in was loaded or after; the host's own errors still
// do; and when the last instance goes, a handler the host installed after the plug-in's stays.
//
// The plug-in's JUCE 7.0.5 answers a focus message by asking the X server which window holds the
// keyboard and walking up from it, one request per level: a host window that closes between two
// of those requests makes the next one fail with BadWindow. The X server's RECORD extension shows
// the test every request and error of the plug-in's connection: the host's window closes as soon
// as the plug-in starts that walk, and the errors the server sends the plug-in are counted.

#include "host/HostedEditorFixture.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    using aurelle_host::EditorHostWindow;
    using aurelle_host::pumpHostMessagesUntil;

    // Long enough for anything but a fault, on the slowest build on two busy cores.
    constexpr int deadline = 20000;

    // The host's handler: notes each error with the connection it came on, and goes on (GTK 2's
    // would end the program here).
    struct HostErrors
    {
        struct Error
        {
            Display* display;
            int code;
            int request;
        };

        std::mutex lock;
        std::vector<Error> errors;

        static HostErrors& get()
        {
            static HostErrors e;
            return e;
        }

        static int handle (Display* display, XErrorEvent* event)
        {
            auto& e = get();
            const std::scoped_lock guard (e.lock);
            e.errors.push_back ({ display, (int) event->error_code, (int) event->request_code });
            return 0;
        }

        void clear()
        {
            const std::scoped_lock guard (lock);
            errors.clear();
        }

        std::vector<Error> all()
        {
            const std::scoped_lock guard (lock);
            return errors;
        }

        int countOn (Display* display)
        {
            const std::scoped_lock guard (lock);
            return (int) std::count_if (errors.begin(), errors.end(), [display] (const Error& error)
                                        { return error.display == display; });
        }
    };

    // The host's window that holds the keyboard, many windows deep (a toolkit's nested widgets):
    // walking up from its innermost window takes the plug-in one request per level.
    class HostFocusWindow
    {
    public:
        explicit HostFocusWindow (Display* displayToUse) :
            display (displayToUse)
        {
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;
            top = XCreateWindow (display, DefaultRootWindow (display), 600, 600, 64, 64, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect, &attributes);
            innermost = top;
            for (int level = 0; level < depth; ++level)
            {
                innermost = XCreateSimpleWindow (display, innermost, 0, 0, 64, 64, 0, 0, 0);
                XMapWindow (display, innermost);
            }
            XMapWindow (display, top);
            XSync (display, False);
            XSetInputFocus (display, innermost, RevertToParent, CurrentTime);
            XSync (display, False);
        }

        static constexpr int depth = 48;

        ::Window getTop() const noexcept { return top; }
        ::Window getInnermost() const noexcept { return innermost; }

    private:
        Display* display;
        ::Window top = 0, innermost = 0;
    };

    // Watches the requests and errors of one client (the connection that made a given window)
    // through the X server's RECORD extension, on a thread of its own with connections of its own,
    // and closes the host's window the moment that client asks which window holds the keyboard.
    class PluginConnectionWatch
    {
    public:
        explicit PluginConnectionWatch (::Window clientWindow) :
            control (XOpenDisplay (nullptr)), data (XOpenDisplay (nullptr)), closer (XOpenDisplay (nullptr))
        {
            int major = 0, minor = 0;
            if (control == nullptr || data == nullptr || closer == nullptr || !XRecordQueryVersion (control, &major, &minor))
                return;

            auto* range = XRecordAllocRange();
            range->core_requests.first = X_GetInputFocus;
            range->core_requests.last = X_GetInputFocus;
            range->errors.first = BadWindow;
            range->errors.last = BadWindow;
            XRecordClientSpec client = clientWindow;
            context = XRecordCreateContext (control, 0, &client, 1, &range, 1);
            XFree (range);
            XSync (control, False);

            if (context != 0)
                thread = std::thread ([this]
                                      { XRecordEnableContext (data, context, &PluginConnectionWatch::intercept,
                                                              reinterpret_cast<XPointer> (this)); });
        }

        ~PluginConnectionWatch()
        {
            if (thread.joinable())
            {
                XRecordDisableContext (control, context);
                XSync (control, False);
                thread.join();
            }
            if (context != 0)
                XRecordFreeContext (control, context);
            for (auto* display : { control, data, closer })
                if (display != nullptr)
                    XCloseDisplay (display);
        }

        bool isWatching() const { return thread.joinable(); }
        // Whether the server has begun to record (it says so before the first request it shows).
        bool hasStarted() const { return started.load(); }

        // Closes the window once the client next asks for the keyboard's window.
        void closeOnNextFocusQuery (::Window window)
        {
            queriesSinceArmed = 0;
            windowToClose = window;
        }

        int getQueriesSinceArmed() const { return queriesSinceArmed.load(); }
        bool hasClosed() const { return windowToClose.load() == 0; }
        // The BadWindow errors the server sent the client in answer to a QueryTree.
        int getQueryTreeErrors() const { return queryTreeErrors.load(); }

    private:
        static void intercept (XPointer closure, XRecordInterceptData* recorded)
        {
            auto& watch = *reinterpret_cast<PluginConnectionWatch*> (closure);

            if (recorded->category == XRecordStartOfData)
            {
                watch.started = true;
            }
            else if (recorded->category == XRecordFromClient && recorded->data != nullptr && recorded->data[0] == X_GetInputFocus)
            {
                ++watch.queriesSinceArmed;
                if (const auto window = watch.windowToClose.exchange (0); window != 0)
                {
                    XDestroyWindow (watch.closer, window);
                    XFlush (watch.closer);
                }
            }
            // An error packet: 0, the error's code, ..., the failed request's major opcode at 10.
            else if (recorded->category == XRecordFromServer && recorded->data != nullptr && recorded->data[0] == 0 && recorded->data[1] == BadWindow && recorded->data[10] == X_QueryTree)
            {
                ++watch.queryTreeErrors;
            }

            XRecordFreeData (recorded);
        }

        Display* control;
        Display* data;
        Display* closer;
        XRecordContext context = 0;
        std::atomic<::Window> windowToClose{ 0 };
        std::atomic<int> queriesSinceArmed{ 0 };
        std::atomic<int> queryTreeErrors{ 0 };
        std::atomic<bool> started{ false };
        std::thread thread;
    };

    // When the host installs its handler: before the plug-in is loaded (a toolkit set up first,
    // as Ardour's), or after the instance exists (a host that sets its toolkit up later).
    enum class Order
    {
        hostFirst,
        pluginFirst
    };

    class HostXErrors : public aurelle_host::HostedEditor, public ::testing::WithParamInterface<Order>
    {
    protected:
        void SetUp() override
        {
            host = XOpenDisplay (nullptr);
            ASSERT_NE (host, nullptr);
            HostErrors::get().clear();

            if (GetParam() == Order::hostFirst)
                installHostHandler();

            HostedEditor::SetUp();

            if (GetParam() == Order::pluginFirst)
                installHostHandler();
        }

        void TearDown() override
        {
            window.reset();
            HostedEditor::TearDown();
            loaded.instance.reset();
            plugin = nullptr;

            // The plug-in has gone with its last instance: the host's handler is in front.
            if (handlerInstalled)
                EXPECT_EQ (XSetErrorHandler (found), &HostErrors::handle) << "the host's handler is not in front";

            if (host != nullptr)
                XCloseDisplay (host);
        }

        void installHostHandler()
        {
            found = XSetErrorHandler (&HostErrors::handle);
            handlerInstalled = true;
        }

        void openTheEditor()
        {
            window = openEditor (*plugin);
            ASSERT_NE (window->getEditor(), nullptr);
            pluginWindow = screen.getWindowAt (window->getScreenArea().getCentre());
            ASSERT_NE (pluginWindow, 0u);
            ASSERT_NE (pluginWindow, (unsigned long) reinterpret_cast<juce::pointer_sized_uint> (window->getWindowHandle()));
        }

        void sendFocusIn (::Window to)
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = to;
            event.xclient.message_type = XInternAtom (host, "_XEMBED", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = CurrentTime;
            event.xclient.data.l[1] = 4; // XEMBED_FOCUS_IN
            XSendEvent (host, to, False, NoEventMask, &event);
        }

        Display* host = nullptr;
        XErrorHandler found = nullptr;
        bool handlerInstalled = false;
        std::unique_ptr<EditorHostWindow> window;
        unsigned long pluginWindow = 0;
    };

    TEST_P (HostXErrors, aHostWindowClosingWhileFocusMessagesAreOnTheirWayEndsNothing)
    {
        openTheEditor();
        PluginConnectionWatch watch (pluginWindow);
        ASSERT_TRUE (watch.isWatching()) << "the X server has no RECORD extension";
        ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                            { return watch.hasStarted(); },
                                            deadline))
            << "the X server did not start recording";

        constexpr int rounds = 40;
        constexpr int messagesPerRound = 4;

        for (int round = 0; round < rounds; ++round)
        {
            const HostFocusWindow focus (host);
            watch.closeOnNextFocusQuery (focus.getTop());

            for (int i = 0; i < messagesPerRound; ++i)
                sendFocusIn (pluginWindow);
            XSync (host, False);

            ASSERT_TRUE (pumpHostMessagesUntil ([&]
                                                { return watch.hasClosed() && watch.getQueriesSinceArmed() >= messagesPerRound; },
                                                deadline))
                << "round " << round << ": the plug-in handled " << watch.getQueriesSinceArmed() << " of the focus messages";
        }

        // The plug-in met the closed window (its failing path ran), and kept every error of it.
        EXPECT_GE (watch.getQueryTreeErrors(), rounds / 2) << "the window closed too late to be met";
        // The host itself meets none: every error its handler was given was the plug-in's.
        const auto reached = HostErrors::get().all();
        EXPECT_TRUE (reached.empty()) << reached.size() << " X errors reached the host's handler, the first "
                                      << (reached.empty() ? 0 : reached.front().code) << " for request "
                                      << (reached.empty() ? 0 : reached.front().request) << " on the host's own connection: "
                                      << (reached.empty() ? "-" : (reached.front().display == host ? "yes" : "no"));
    }

    TEST_P (HostXErrors, anErrorOnTheHostsOwnConnectionReachesTheHostsHandler)
    {
        openTheEditor();

        // A window that does not exist: the server answers with BadWindow.
        XWindowAttributes attributes{};
        EXPECT_EQ (XGetWindowAttributes (host, 0x3fffffff, &attributes), 0);
        EXPECT_EQ (HostErrors::get().countOn (host), 1);
    }

    TEST_P (HostXErrors, theLastInstanceGoingLeavesTheHostsHandlerInFront)
    {
        audio.reset();
        loaded.instance.reset();
        plugin = nullptr;

        const auto inFront = XSetErrorHandler (&HostErrors::handle);
        EXPECT_EQ (inFront, &HostErrors::handle);

        // And the host's own errors still reach it.
        XWindowAttributes attributes{};
        EXPECT_EQ (XGetWindowAttributes (host, 0x3fffffff, &attributes), 0);
        EXPECT_EQ (HostErrors::get().countOn (host), 1);
    }

    INSTANTIATE_TEST_SUITE_P (InstallOrders, HostXErrors, ::testing::Values (Order::hostFirst, Order::pluginFirst),
                              [] (const ::testing::TestParamInfo<Order>& info)
                              { return info.param == Order::hostFirst ? std::string ("hostFirst") : std::string ("pluginFirst"); });
} // namespace
