// Window events that arrive while code outside JUCE's own handling of them waits for an answer on
// JUCE's X connection: such a wait reads them into Xlib's queue, and JUCE, which looks for events
// only once the connection's socket turns readable, leaves them there until other X traffic comes.
// The race is made certain, not likely: the pointer's press and release are on JUCE's socket,
// unread, before the code under test runs (the test waits for the socket to turn readable), and
// JUCE's event handling gets no turn until the code has run.

// Before X11's macros (None, Bool) come in with JUCE's X11 declarations.
#include <gtest/gtest.h>

// JUCE's own X11 declarations, for its connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

#include "editors/EditorBase.h"
#include "editors/HostKeyboard.h"
#include "tests/editors/TestProcessors.h"
#include "tests/support/HostWindowWithPluginWindow.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/RenderHarness.h"
#include "ui/KeyedComponentImage.h"
#include "ui/LookAndFeel.h"

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <dlfcn.h>
#include <poll.h>

namespace
{
    using juce::X11Symbols;

    // JUCE's connection and the loop that hands its socket's events to JUCE.
    struct JuceConnection
    {
        Display* const display = juce::XWindowSystem::getInstance()->getDisplay();

        int getSocket() const { return X11Symbols::getInstance()->xConnectionNumber (display); }

        // The events Xlib has read from the socket and JUCE has not handled.
        int getQueuedEvents() const
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            return X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
        }

        static bool isReadable (int fd, int timeoutMilliseconds)
        {
            pollfd descriptor{ fd, POLLIN, 0 };
            return poll (&descriptor, 1, timeoutMilliseconds) > 0;
        }

        bool socketTurnsReadable() const { return isReadable (getSocket(), 10000); }

        // A request that waits for its answer, made on JUCE's connection outside JUCE's handling
        // of its events, as JUCE's own code makes them when a window is made or given the focus.
        void askAboutWindow (void* window) const
        {
            XWindowAttributes attributes{};
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) reinterpret_cast<juce::pointer_sized_uint> (window), &attributes);
        }

        // JUCE's handling of the events on its connection, as its loop runs it.
        void handleWindowEvents() const { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (getSocket()); }

        // One turn of a loop that hands JUCE its messages and timers whenever they come, as a
        // host's run loop does, but never its X socket: only what the plug-in hands JUCE itself
        // can then handle a window event.
        void handleMessagesOnly() const
        {
            for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                if (fd != getSocket() && isReadable (fd, 0))
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
        }

        template <typename Condition>
        bool handleMessagesOnlyUntil (Condition&& condition) const
        {
            const auto end = juce::Time::getMillisecondCounter() + 10000;

            while (!condition() && juce::Time::getMillisecondCounter() < end)
            {
                handleMessagesOnly();
                juce::Thread::sleep (1);
            }

            return condition();
        }

        // Everything on the screen handled: no event on the socket or in Xlib's queue.
        bool settle() const
        {
            return aurelle_test::pumpMessagesUntil ([this]
                                                    {
                                                        aurelle_test::pumpMessagesFor (20);
                                                        return getQueuedEvents() == 0 && !isReadable (getSocket(), 0); },
                                                    10000);
        }
    };

    // The user's pointer, through the XTest extension on a connection of the test's own, so the
    // X server sends JUCE's window the events a real pointer would. It goes back where it was
    // found, out of the way of the windows of the tests that come after.
    class FakePointer
    {
    public:
        FakePointer() :
            library (dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)),
            display (X11Symbols::getInstance()->xOpenDisplay (nullptr))
        {
            if (library != nullptr)
            {
                fakeMotion = reinterpret_cast<FakeMotion> (dlsym (library, "XTestFakeMotionEvent"));
                fakeButton = reinterpret_cast<FakeButton> (dlsym (library, "XTestFakeButtonEvent"));
            }

            if (display != nullptr)
            {
                ::Window root = 0, child = 0;
                int x = 0, y = 0;
                unsigned int buttons = 0;
                X11Symbols::getInstance()->xQueryPointer (display, X11Symbols::getInstance()->xDefaultRootWindow (display),
                                                          &root, &child, &found.x, &found.y, &x, &y, &buttons);
            }
        }

        ~FakePointer()
        {
            if (isReady())
                moveTo (found);
            if (display != nullptr)
                X11Symbols::getInstance()->xCloseDisplay (display);
            if (library != nullptr)
                dlclose (library);
        }

        bool isReady() const { return display != nullptr && fakeMotion != nullptr && fakeButton != nullptr; }

        void moveTo (juce::Point<int> onScreen)
        {
            fakeMotion (display, -1, onScreen.x, onScreen.y, CurrentTime);
            X11Symbols::getInstance()->xSync (display, False);
        }

        // Once this returns, the server has sent the press and release to the window under the
        // pointer.
        void clickAt (juce::Point<int> onScreen)
        {
            fakeMotion (display, -1, onScreen.x, onScreen.y, CurrentTime);
            fakeButton (display, 1, True, CurrentTime);
            fakeButton (display, 1, False, CurrentTime);
            X11Symbols::getInstance()->xSync (display, False);
        }

    private:
        using FakeMotion = int (*) (Display*, int, int, int, unsigned long);
        using FakeButton = int (*) (Display*, unsigned int, int, unsigned long);

        void* library;
        Display* display;
        FakeMotion fakeMotion = nullptr;
        FakeButton fakeButton = nullptr;
        juce::Point<int> found;

        JUCE_DECLARE_NON_COPYABLE (FakePointer)
    };

    juce::Point<int> centreOnScreen (const juce::Component& component)
    {
        return component.getScreenBounds().getCentre();
    }

    // The smallest editor of the framework's. It hands JUCE what JUCE's own requests leave in
    // Xlib's queue, as the plug-in's does, so that only the work under test can leave any there.
    class PlainEditor : public ambient::EditorBase
    {
    public:
        explicit PlainEditor (ambient::BaseProcessor& p) :
            ambient::EditorBase (p)
        {
            setSize (500, 300);
        }

        void layoutBody (juce::Rectangle<int>) override {}
    };

    // A host's window with the plug-in's window embedded in it and the editor inside that, as
    // JUCE's wrapper puts it in a host, with a button to click, a knob drawn from a kept picture
    // and the type box drawn by the kit's look.
    struct EditorInHost : aurelle_test::HostWindowWithPluginWindow
    {
        EditorInHost() :
            HostWindowWithPluginWindow ({ 40, 40, 500, 300 })
        {
            pluginWindow.addAndMakeVisible (editor);

            editor.addAndMakeVisible (freeze);
            freeze.setBounds (10, 100, 100, 30);
            freeze.onClick = [this]
            { ++clicks; };

            editor.addAndMakeVisible (knob);
            knob.setBounds (130, 100, 60, 60);
            vt::KeyedComponentImage::attachFollowingRepaints (knob);

            editor.addAndMakeVisible (type);
            type.setBounds (210, 100, 110, 24);
            type.addItem ("Chamber", 1);
            type.setSelectedId (1, juce::dontSendNotification);
        }

        aurelle_test::editor_support::ParameterSetProcessor processor{ { aurelle_test::editor_support::ParameterKind::continuous } };
        PlainEditor editor{ processor };
        juce::TextButton freeze{ "Freeze" };
        juce::Slider knob{ juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
        juce::ComboBox type;
        int clicks = 0;
    };

    void paintInto (juce::Component& component, const std::function<void (juce::Graphics&)>& painter)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        painter (g);
    }

    // What the plug-in's code does outside JUCE's handling of window events while the press and
    // release wait on the socket, with the pointer over a component first (JUCE knows it is).
    struct Work
    {
        const char* name;
        std::function<juce::Component&(EditorInHost&)> pointerOver;
        std::function<void (EditorInHost&)> postBeforeTheClick;
        std::function<void (EditorInHost&)> run;
    };

    void PrintTo (const Work& work, std::ostream* out) { *out << work.name; }

    class WorkOutsideJucesEventHandling : public ::testing::TestWithParam<Work>
    {
    };

    const Work works[]{
        { "the knob's kept picture painted with the pointer over it",
          [] (EditorInHost& shown) -> juce::Component&
          { return shown.knob; },
          nullptr,
          [] (EditorInHost& shown)
          {
              paintInto (shown.knob, [&] (juce::Graphics& g)
                         { shown.knob.getCachedComponentImage()->paint (g); });
          } },
        { "the type box drawn by the kit's look with the pointer over it",
          [] (EditorInHost& shown) -> juce::Component&
          { return shown.type; },
          nullptr,
          [] (EditorInHost& shown)
          {
              paintInto (shown.type, [&] (juce::Graphics& g)
                         { shown.type.paintEntireComponent (g, false); });
          } },
        // The editor's keyboard keeping, run from the message that JUCE's change of focus posts.
        { "the keyboard settled after the editor took JUCE's focus",
          [] (EditorInHost& shown) -> juce::Component&
          { return shown.editor; },
          [] (EditorInHost& shown)
          { shown.editor.grabKeyboardFocus(); },
          [] (EditorInHost&)
          { JuceConnection().handleMessagesOnly(); } },
    };

    TEST_P (WorkOutsideJucesEventHandling, leavesNoWindowEventUnhandled)
    {
        AURELLE_REQUIRE_DISPLAY();
        FakePointer pointer;
        ASSERT_TRUE (pointer.isReady()) << "no XTest extension on this display";
        const auto& work = GetParam();
        EditorInHost shown;
        const JuceConnection connection;
        ASSERT_TRUE (connection.settle());

        // JUCE knows the pointer is over the component the work draws.
        auto& over = work.pointerOver (shown);
        const auto clickAt = centreOnScreen (shown.freeze);
        pointer.moveTo (centreOnScreen (over));
        ASSERT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return over.isMouseOverOrDragging (true); },
                                                      10000))
            << "JUCE never saw the pointer over " << over.getName();
        ASSERT_TRUE (connection.settle());

        // What JUCE's own requests of the posting leave in Xlib's queue is handled, not the
        // messages posted.
        if (work.postBeforeTheClick != nullptr)
        {
            work.postBeforeTheClick (shown);
            connection.handleWindowEvents();
        }

        // The press and release wait on JUCE's socket, unread, as the work runs.
        pointer.clickAt (clickAt);
        ASSERT_TRUE (connection.socketTurnsReadable()) << "the click never reached JUCE's connection";
        ASSERT_EQ (connection.getQueuedEvents(), 0);
        work.run (shown);

        EXPECT_EQ (connection.getQueuedEvents(), 0)
            << "the work read window events into Xlib's queue and left them there, the socket quiet";
        EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                      { return shown.clicks > 0; },
                                                      10000))
            << "the click on Freeze was never handled";
    }

    INSTANTIATE_TEST_SUITE_P (PluginsCode, WorkOutsideJucesEventHandling, ::testing::ValuesIn (works));

    struct PressCounter : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    };

    // JUCE's own code waits for answers on its connection outside its handling of events too; the
    // editor hands what that leaves in Xlib's queue to JUCE itself, in a loop that never looks at
    // the socket again.
    TEST (QueuedWindowEvents, eventsLeftInXlibsQueueAreHandledWhileAnEditorIsOpen)
    {
        AURELLE_REQUIRE_DISPLAY();
        FakePointer pointer;
        ASSERT_TRUE (pointer.isReady()) << "no XTest extension on this display";
        aurelle_test::editor_support::ParameterSetProcessor processor ({ aurelle_test::editor_support::ParameterKind::continuous });
        PlainEditor editor (processor);
        editor.setTopLeftPosition (40, 40);
        editor.addToDesktop (0);
        editor.setVisible (true);
        PressCounter counter;
        editor.addMouseListener (&counter, true);
        const JuceConnection connection;
        ASSERT_TRUE (connection.settle());

        pointer.clickAt (editor.getScreenBounds().getCentre());
        ASSERT_TRUE (connection.socketTurnsReadable()) << "the click never reached JUCE's connection";
        connection.askAboutWindow (editor.getWindowHandle());
        ASSERT_GT (connection.getQueuedEvents(), 0) << "the request read nothing into Xlib's queue";

        EXPECT_TRUE (connection.handleMessagesOnlyUntil ([&]
                                                         { return counter.presses > 0; }))
            << connection.getQueuedEvents() << " events still wait in Xlib's queue";
        editor.removeMouseListener (&counter);
    }
} // namespace
#endif
