#pragma once

#include "tests/support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Helpers for editor tests on a real window under Xvfb: mouse events sent through the window's
// peer, as the windowing system delivers them, so enter, exit, drags and clicks take the same
// path as in a host; the keyboard modifiers the peer would record; counters for host gestures
// and change messages. (A namespace of their own: the processor tests have helpers of the same
// names, and two inline classes of one name would be one class to the linker.)
namespace aurelle_test::editor_support
{
    // The last-known keyboard modifiers, as the peer records them from the windowing system;
    // restored when the scope ends.
    class ScopedKeyboardModifiers
    {
    public:
        explicit ScopedKeyboardModifiers (juce::ModifierKeys keys) :
            previous (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers = keys;
        }

        ~ScopedKeyboardModifiers() { juce::ModifierKeys::currentModifiers = previous; }

        ScopedKeyboardModifiers (const ScopedKeyboardModifiers&) = delete;
        ScopedKeyboardModifiers& operator= (const ScopedKeyboardModifiers&) = delete;

    private:
        juce::ModifierKeys previous;
    };

    // Drives the main mouse source through the peer of a window on the desktop. Positions are
    // in the window's coordinates; keyboard modifiers are those currently recorded.
    class PeerMouse
    {
    public:
        explicit PeerMouse (juce::Component& windowToDrive) :
            window (windowToDrive) {}

        void move (juce::Point<float> position) { send (position, {}); }
        void press (juce::Point<float> position) { send (position, juce::ModifierKeys::leftButtonModifier); }
        void drag (juce::Point<float> position) { send (position, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> position) { send (position, {}); }

        void click (juce::Point<float> position)
        {
            move (position);
            press (position);
            release (position);
        }

        // Two clicks in quick succession at one place.
        void doubleClick (juce::Point<float> position)
        {
            move (position);
            for (int i = 0; i < 2; ++i)
            {
                send (position, juce::ModifierKeys::leftButtonModifier, 20);
                send (position, {}, 20);
            }
        }

        // Press, move in steps to the end point, release there.
        void dragFromTo (juce::Point<float> from, juce::Point<float> to, int steps = 8)
        {
            move (from);
            press (from);
            for (int i = 1; i <= steps; ++i)
                drag (from + (to - from) * ((float) i / (float) steps));
            release (to);
        }

        // Somewhere outside the window, so the next move into it is an enter.
        void leave() { move ({ -50.0f, -50.0f }); }

    private:
        void send (juce::Point<float> position, juce::ModifierKeys buttons, int millisecondsAfterLast = 1000)
        {
            auto* peer = window.getPeer();
            ASSERT_NE (peer, nullptr) << "the window must be on the desktop";
            // By default far apart in time, so that separate clicks never make a double click.
            time += millisecondsAfterLast;
            const auto keys = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                    keys.withFlags (buttons.getRawFlags()), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
        }

        juce::Component& window;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    // Counts the host gestures of one parameter as the edit controller would see them.
    class GestureCounter : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureCounter (juce::AudioProcessorParameter& parameterToWatch) :
            parameter (parameterToWatch)
        {
            parameter.addListener (this);
        }

        ~GestureCounter() override { parameter.removeListener (this); }

        int begins = 0;
        int ends = 0;
        int valueChanges = 0;

    private:
        void parameterValueChanged (int, float) override { ++valueChanges; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        juce::AudioProcessorParameter& parameter;
    };

    // Counts the change messages a broadcaster delivers (they arrive asynchronously).
    class ChangeCounter : private juce::ChangeListener
    {
    public:
        explicit ChangeCounter (juce::ChangeBroadcaster& broadcasterToWatch) :
            broadcaster (broadcasterToWatch)
        {
            broadcaster.addChangeListener (this);
        }

        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }

        int count = 0;

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        juce::ChangeBroadcaster& broadcaster;
    };
} // namespace aurelle_test::editor_support
