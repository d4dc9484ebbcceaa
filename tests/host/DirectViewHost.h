#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

namespace Steinberg::Vst
{
    class IEditController;
}

// A host that drives the plug-in's view through the VST3 interfaces themselves, the way the DAWs
// do that size a plug-in's view to whatever their window has become: it loads the module, makes
// the audio component and the edit controller and connects them, embeds the controller's view
// in a window of its own, and tells the view its window's new size (onSize) without asking the
// view first (checkSizeConstraint). JUCE's own hosting always asks first, so it cannot show what
// the editor does in such a host. X11 only.
namespace aurelle_host
{
    class DirectPlugin;

    class DirectViewHost
    {
    public:
        // How the host answers the view's requests to be resized.
        enum class Answer
        {
            atOnce, // resizes its window and tells the view before the request returns
            later, // does both on its next turn of the message loop
            slowly, // does both after longer than the editor waits for a host not seen late
            never, // keeps its window as it is
            // Keeps its window as it is, except once its user has resized it: holds the view's
            // first request until the view makes another, answers both on its next turn, and
            // keeps its window as it is for every request after (slower than the editor's
            // patience with a host not seen late, on any machine, once).
            lateOnceThenNever
        };

        // Opens the view of a new instance of the module in a window at that screen point.
        DirectViewHost (const juce::File& module, Answer answer, juce::Point<int> topLeft);
        ~DirectViewHost();

        DirectViewHost (const DirectViewHost&) = delete;
        DirectViewHost& operator= (const DirectViewHost&) = delete;

        bool isOpen() const noexcept;
        const juce::String& getError() const noexcept { return error; }

        // What the host does when its user drags the window's edge: the window takes the size
        // and the view is told.
        void resizeWindow (juce::Point<int> size);

        // The window's area on the screen, where the view fills it.
        juce::Rectangle<int> getScreenArea() const;
        juce::Point<int> getWindowSize() const;

        // Whether answers to requests are still to come (a host answering later or slowly).
        bool hasAnswersOnTheirWay() const noexcept { return answersOnTheirWay > 0; }

        // The instance's edit controller, for a test that calls it the way a host does (nullptr
        // when the module did not load).
        Steinberg::Vst::IEditController* getController() const noexcept;
        // The instance itself, for a test that also runs its audio component.
        DirectPlugin* getPlugin() const noexcept;

        // Whether the host's run loop wakes the plug-in for its X connection's socket; while it
        // does not, only the plug-in's messages and timers are serviced (as in a host whose loop
        // is never woken for that socket, once a read elsewhere has emptied it).
        void setWakesForWindowEvents (bool wakes) noexcept;

        // The sizes the view asked for, in order.
        const std::vector<juce::Point<int>>& getRequests() const noexcept { return requests; }

    private:
        struct Module;
        struct Frame;
        struct Window;

        void setWindowSize (juce::Point<int> size);
        void answerLater (juce::Point<int> size);
        void takeAnswer (juce::Point<int> size);

        const Answer answer;
        juce::String error;
        std::vector<juce::Point<int>> requests;
        int answersOnTheirWay = 0;
        bool resizedByItsUser = false;
        std::optional<juce::Point<int>> held;
        bool answeredLate = false;
        std::unique_ptr<Window> window;
        std::unique_ptr<Frame> frame;
        std::unique_ptr<Module> module;
        std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    };
} // namespace aurelle_host
