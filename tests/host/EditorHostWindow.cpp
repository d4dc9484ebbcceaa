#include "host/EditorHostWindow.h"

#include <chrono>

namespace juce
{
    // JUCE's own dispatch of one queued message (declared only inside its platform message loops).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace aurelle_host
{
    // A bare top-level window (no title bar: the test display has no window manager), always as large
    // as the editor it holds, the way a DAW's plug-in window follows its plug-in.
    struct EditorHostWindow::Window final : juce::Component, private juce::ComponentListener
    {
        explicit Window (juce::AudioProcessorEditor& editorToHold) :
            editor (&editorToHold)
        {
            setOpaque (true);
            setWantsKeyboardFocus (true);
            addAndMakeVisible (editor);
            editor->addComponentListener (this);
            setSize (editor->getWidth(), editor->getHeight());
        }

        ~Window() override
        {
            jassert (editor == nullptr); // the editor is let go of before it is deleted
        }

        // Lets go of the editor before the host deletes it: the window outlives it.
        void release()
        {
            if (editor == nullptr)
                return;

            editor->removeComponentListener (this);
            removeChildComponent (editor);
            editor = nullptr;
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.add (key);
            return true;
        }

        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized && editor != nullptr)
                setSize (editor->getWidth(), editor->getHeight());
        }

        juce::AudioProcessorEditor* editor = nullptr;
        juce::Array<juce::KeyPress> keys;
    };

    EditorHostWindow::EditorHostWindow (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft)
    {
        editor.reset (plugin.createEditorIfNeeded());

        if (editor == nullptr)
            return;

        window = std::make_unique<Window> (*editor);
        window->setTopLeftPosition (topLeft);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    EditorHostWindow::~EditorHostWindow()
    {
        // JUCE 7.0.5's XEmbedComponent (the host side of the embedding) answers a ConfigureNotify of
        // the embedded window by posting a message holding its raw this; a view closed while such a
        // message is on its way crashes the host when it arrives. So the host hides the window first,
        // lets the X server's answers to earlier resizes arrive and be handled while the embedding
        // still exists, runs everything then queued, and only then closes the view without returning
        // to the loop in between.
        if (window != nullptr)
        {
            window->setVisible (false);
            pumpHostMessages (60);
        }

        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }

        // The editor goes first: its view is removed from the plug-in while the window still exists.
        if (window != nullptr)
            window->release();
        editor.reset();
        window.reset();
    }

    juce::Rectangle<int> EditorHostWindow::getScreenArea() const
    {
        return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>();
    }

    void* EditorHostWindow::getWindowHandle() const
    {
        return window != nullptr ? window->getWindowHandle() : nullptr;
    }

    const juce::Array<juce::KeyPress>& EditorHostWindow::getKeysReceived() const
    {
        static const juce::Array<juce::KeyPress> none;
        return window != nullptr ? window->keys : none;
    }

    void EditorHostWindow::clearKeysReceived()
    {
        if (window != nullptr)
            window->keys.clear();
    }

    void EditorHostWindow::takeKeyboard()
    {
        if (window != nullptr)
        {
            window->toFront (true);
            window->grabKeyboardFocus();
        }
    }

    void EditorHostWindow::resizeTo (int width, int height)
    {
        if (editor != nullptr)
            editor->setSize (width, height);
    }

    void EditorHostWindow::setContentScale (float scale)
    {
        if (editor != nullptr)
            editor->setScaleFactor (scale);
    }

    AudioThread::AudioThread (juce::AudioPluginInstance& pluginToRun, double rate, int size) :
        plugin (pluginToRun), sampleRate (rate), blockSize (size), thread ([this]
                                                                           { run(); })
    {
    }

    AudioThread::~AudioThread()
    {
        running = false;
        thread.join();
    }

    void AudioThread::run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (7);
        const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, (noise.nextFloat() * 2.0f - 1.0f) * 0.25f);

            plugin.processBlock (buffer, midi);
            ++blocks;

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
            std::this_thread::sleep_until (next);
        }
    }

    void pumpHostMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
} // namespace aurelle_host
