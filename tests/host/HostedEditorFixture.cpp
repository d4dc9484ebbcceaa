/*
 * Counts, under one mutex, what a plug-in reports to the host's listeners, and gives gtest cases a
 * prepared plug-in with audio running plus helpers that open its editor in a host window and read
 * the real screen. SetUp skips without a display, loads and prepares an instance, then starts its
 * audio thread; TearDown stops that thread before releasing resources. Every screen read goes
 * through grabArea, which on Windows first makes the window system paint. openEditor waits for a
 * painted editor and then for waitForStableScreen, which polls grabs until they stop changing.
 */
#include "host/HostedEditorFixture.h"

#include "host/EditorDesign.h"

namespace aurelle_host
{
    HostListener::HostListener (juce::AudioPluginInstance& pluginToWatch) :
        plugin (pluginToWatch)
    {
        // The listener is added to every parameter and to the processor; the destructor removes it
        // from each of them, in reverse order.
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
        plugin.addListener (this);
    }

    HostListener::~HostListener()
    {
        plugin.removeListener (this);
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }

    namespace
    {
        // Gives -1 when no parameter has that name, 0 when the parameter exists but nothing was
        // counted for its index, and otherwise the count.
        int countFor (const std::map<int, int>& counts, juce::AudioPluginInstance& plugin, const juce::String& name)
        {
            if (auto* parameter = findParameterByName (plugin, name))
            {
                const auto found = counts.find (parameter->getParameterIndex());
                return found != counts.end() ? found->second : 0;
            }
            return -1;
        }
    } // namespace

    int HostListener::changesOf (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return countFor (changes, plugin, name);
    }

    int HostListener::gestureStartsOf (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return countFor (starts, plugin, name);
    }

    int HostListener::gestureEndsOf (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return countFor (ends, plugin, name);
    }

    int HostListener::programChanges() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return programs;
    }

    void HostListener::clear()
    {
        const std::lock_guard<std::mutex> guard (lock);
        changes.clear();
        starts.clear();
        ends.clear();
        programs = 0;
    }

    void HostListener::parameterValueChanged (int parameterIndex, float)
    {
        // Parameter edits may arrive on any thread, so every update and read takes the same lock;
        // operator[] starts an unseen index at 0 before the increment.
        const std::lock_guard<std::mutex> guard (lock);
        ++changes[parameterIndex];
    }

    void HostListener::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The direction of the gesture picks the map, so a full gesture adds one to starts and one
        // to ends.
        ++(gestureIsStarting ? starts : ends)[parameterIndex];
    }

    void HostListener::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Only program changes are counted; other change details are ignored.
        programs += details.programChanged ? 1 : 0;
    }

    void HostedEditor::SetUp()
    {
        if (!screen.isOpen())
            GTEST_SKIP() << "needs a display (run under xvfb-run -s \"-screen 0 2560x1600x24\")";

        // loaded owns the instance and plugin only points into it; if the ASSERT fails SetUp
        // returns early and audio stays null, which TearDown's reset tolerates.
        loaded = loadPrepared();
        plugin = loaded.instance.get();
        ASSERT_NE (plugin, nullptr) << loaded.error;
        audio = std::make_unique<AudioThread> (*plugin, sampleRate, blockSize);
    }

    void HostedEditor::TearDown()
    {
        // The audio thread is stopped first, so no block is processed after releaseResources.
        audio.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    LoadedPlugin HostedEditor::loadPrepared()
    {
        auto result = loadBuiltPlugin (sampleRate, blockSize);

        if (result.instance != nullptr)
        {
            // Two inputs and two outputs at the fixture's rate and block size are set before
            // prepareToPlay, as the audio thread expects them.
            result.instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            result.instance->prepareToPlay (sampleRate, blockSize);
        }

        return result;
    }

    std::unique_ptr<EditorHostWindow> HostedEditor::openEditor (juce::AudioPluginInstance& instance, juce::Point<int> topLeft)
    {
        auto window = std::make_unique<EditorHostWindow> (instance, topLeft);
        // Up to 4000 ms for the first painted pixel; the settled picture is waited for separately.
        pumpHostMessagesUntil ([&]
                               { return countPainted (grabEditor (*window)) > 0; },
                               4000);
        waitForStableScreen (*window);
        return window;
    }

#if !JUCE_WINDOWS
    void HostedEditor::clickAtDesign (juce::Rectangle<int> editorArea, float x, float y) const
    {
        screen.moveTo (atDesign (editorArea, x, y));
        // The pauses let the host handle the move before the press and the press before the
        // release.
        pumpHostMessages (60);
        screen.press();
        pumpHostMessages (60);
        screen.release();
    }
#endif

    juce::Image HostedEditor::waitForStableScreen (const EditorHostWindow& window, int timeoutMs)
    {
        return waitForStableScreen ([&window]
                                    { return window.getScreenArea(); },
                                    timeoutMs);
    }

    juce::Image HostedEditor::waitForStableScreen (const std::function<juce::Rectangle<int>()>& area, int timeoutMs)
    {
        auto previous = grabArea (area());
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        int calmGrabs = 0;

        // Three grabs in a row, 150 ms apart, that change less than 2 % of the pixels (the meters
        // keep the echogram moving, so its area may change): a first paint that takes long on a
        // busy machine is not taken for the settled picture.
        while (juce::Time::getMillisecondCounter() < end)
        {
            pumpHostMessages (150);
            auto current = grabArea (area());
            // An invalid grab is never calm. For an 800 by 300 area the limit is 240000 / 50 =
            // 4800 differing pixels; 4800 or more resets the count.
            const auto calm = current.isValid() && differingPixels (current, previous) < current.getWidth() * current.getHeight() / 50;
            calmGrabs = calm ? calmGrabs + 1 : 0;
            previous = current;

            if (calmGrabs >= 2)
                return current;
        }

        // On timeout the latest grab is returned even if it never settled.
        return previous;
    }

    juce::Image HostedEditor::screenshot (const EditorHostWindow& window, const juce::String& label)
    {
        return screenshot (window.getScreenArea(), label);
    }

    juce::Image HostedEditor::screenshot (juce::Rectangle<int> area, const juce::String& label)
    {
        auto image = grabArea (area);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Outside a running test the name falls back to "editor.screen-" plus the label.
        const auto name = juce::String (info != nullptr ? info->test_suite_name() : "editor") + "." + (info != nullptr ? info->name() : "screen") + "-" + label + ".png";
        const auto file = getArtefactFolder().getChildFile (name);

        // The path is printed only when the PNG was written; the image is returned either way.
        if (savePng (image, file))
            std::cout << "screenshot: " << file.getFullPathName() << std::endl;

        return image;
    }

    juce::Image HostedEditor::grabEditor (const EditorHostWindow& window) const
    {
        return grabArea (window.getScreenArea());
    }

    juce::Image HostedEditor::grabArea (juce::Rectangle<int> area) const
    {
#if JUCE_WINDOWS
        // The window system is asked to paint first: JUCE 7.0.5 hands its repaints to it only on a
        // vertical blank, which Wine under Xvfb never reports, so without this the screen would
        // keep the editor's first paint (see GdiScreen).
        screen.paintWindowsOfThisThread();
#endif
        return screen.grab (area);
    }

    juce::File HostedEditor::getArtefactFolder()
    {
        // The folder comes from the AURELLE_EDITOR_SCREENSHOTS build definition.
        return juce::File (AURELLE_EDITOR_SCREENSHOTS);
    }
} // namespace aurelle_host
