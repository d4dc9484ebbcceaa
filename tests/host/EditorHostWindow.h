#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <thread>

// The host side of an open plug-in editor, as a DAW has it: a top-level window on the display
// holding the editor that the plug-in instance hands out (for a VST3 plug-in JUCE's host window,
// which asks the plug-in for its view through the VST3 view interface and embeds the plug-in's
// own window into it: an X window through XEmbed on Linux, a child window on Windows), and an
// audio thread that keeps processing blocks meanwhile.
namespace aurelle_host
{
    class EditorHostWindow
    {
    public:
        // Opens the plug-in's editor in a window whose top-left corner is at the given screen point.
        EditorHostWindow (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft);

        // Closes the view: the editor is deleted and the window leaves the desktop.
        ~EditorHostWindow();

        EditorHostWindow (const EditorHostWindow&) = delete;
        EditorHostWindow& operator= (const EditorHostWindow&) = delete;

        juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

        // The editor's area on the screen, in screen pixels.
        juce::Rectangle<int> getScreenArea() const;

        // The host window's own native window (an X window id on Linux, an HWND on Windows).
        void* getWindowHandle() const;

        // The keys the host window has received since it opened (or since the last clear): what
        // reaches a DAW's shortcuts, the space bar starting its transport.
        const juce::Array<juce::KeyPress>& getKeysReceived() const;
        void clearKeysReceived();

        // What a click on the host's own window does: its window comes forward with the keyboard.
        void takeKeyboard();

        // A host resize of the view: the window is given that size and the plug-in may constrain it.
        void resizeTo (int width, int height);

        // The host's content scale factor for the view (a display with that many pixels per point).
        void setContentScale (float scale);

    private:
        struct Window;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<Window> window;
    };

    // Processes blocks of a quiet noise on its own thread, at about the pace of real time, until
    // destroyed: the audio a host keeps running while its user opens and closes editors.
    class AudioThread
    {
    public:
        AudioThread (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);
        ~AudioThread();

        AudioThread (const AudioThread&) = delete;
        AudioThread& operator= (const AudioThread&) = delete;

        int getBlocksProcessed() const noexcept { return blocks.load(); }

    private:
        void run();

        juce::AudioPluginInstance& plugin;
        const double sampleRate;
        const int blockSize;
        std::atomic<bool> running{ true };
        std::atomic<int> blocks{ 0 };
        std::thread thread;
    };

    // Pumps the host's message loop: the only time JUCE's VST3 hosting on Linux services the plug-in's
    // X window and run-loop handlers.
    void pumpHostMessages (int milliseconds);

    template <typename Condition>
    bool pumpHostMessagesUntil (Condition&& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return condition();
            pumpHostMessages (10);
        }

        return true;
    }
} // namespace aurelle_host
