#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include "tests/ui/XvfbDisplay.h"

// The processor's state tree and the editors need a message manager; the test thread is the
// message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    vt::test::prepareXvfbDisplay(); // desktop tests under a bare Xvfb: before JUCE opens the display
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
