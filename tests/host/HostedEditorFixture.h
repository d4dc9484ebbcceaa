#pragma once

#include "host/EditorHostWindow.h"
#include "host/PluginHost.h"
#include "host/ScreenPictures.h"

#if JUCE_WINDOWS
#include "host/GdiScreen.h"
#else
#include "host/XScreen.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// A loaded plug-in with audio running and the screen at hand, for tests that open its editor
// the way a DAW does and look at and touch it the way its user does.
namespace aurelle_host
{
#if JUCE_WINDOWS
    using HostScreen = GdiScreen;
#else
    using HostScreen = XScreen;
#endif

    // What the host hears from the plug-in through its own listeners: parameter edits (from any
    // thread), gesture starts and ends, and program or other processor changes.
    class HostListener final : private juce::AudioProcessorParameter::Listener, private juce::AudioProcessorListener
    {
    public:
        explicit HostListener (juce::AudioPluginInstance& plugin);
        ~HostListener() override;

        int changesOf (const juce::String& parameterName) const;
        int gestureStartsOf (const juce::String& parameterName) const;
        int gestureEndsOf (const juce::String& parameterName) const;
        int programChanges() const;
        void clear();

    private:
        void parameterValueChanged (int parameterIndex, float newValue) override;
        void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

        juce::AudioPluginInstance& plugin;
        mutable std::mutex lock;
        std::map<int, int> changes, starts, ends;
        int programs = 0;
    };

    class HostedEditor : public ::testing::Test
    {
    protected:
        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 512;

        void SetUp() override;
        void TearDown() override;

        // A second (or further) instance, prepared like the first.
        static LoadedPlugin loadPrepared();

        // Opens the editor at that screen point and waits until the screen shows it painted.
        std::unique_ptr<EditorHostWindow> openEditor (juce::AudioPluginInstance& instance, juce::Point<int> topLeft = { 16, 16 });

        // Waits until the editor's area on the screen has stopped changing (painted and settled).
        juce::Image waitForStableScreen (const EditorHostWindow& window, int timeoutMs = 4000);
        // The same for whatever area the function gives at each look (a window the host resizes).
        juce::Image waitForStableScreen (const std::function<juce::Rectangle<int>()>& area, int timeoutMs = 4000);

        // Grabs the editor's area of the screen and keeps it as a PNG artefact named after the test.
        juce::Image screenshot (const EditorHostWindow& window, const juce::String& label);
        juce::Image screenshot (juce::Rectangle<int> area, const juce::String& label);

        // The editor's area of the screen as it is now.
        juce::Image grabEditor (const EditorHostWindow& window) const;
        juce::Image grabArea (juce::Rectangle<int> area) const;

        static juce::File getArtefactFolder();

#if !JUCE_WINDOWS
        // A user's click at a point of the design in the editor's area of the screen: the pointer
        // moves there, presses and lets go, with the host's messages handled in between.
        void clickAtDesign (juce::Rectangle<int> editorArea, float x, float y) const;
#endif

        HostScreen screen;
        LoadedPlugin loaded;
        juce::AudioPluginInstance* plugin = nullptr;
        std::unique_ptr<AudioThread> audio;
    };
} // namespace aurelle_host
