/*
 * Tests the component property helpers. isOnDark walks up from a component through its ancestors.
 * The nearest "vtOnDark" mark decides, and an ancestor's "vtDarkTop" band covers descendants whose
 * bottom lies within it. setOnDark and setHelp store their marks as properties. The key table is
 * checked against the exact spellings that widgets read.
 */
#include "ui/ComponentProperties.h"

#include <gtest/gtest.h>

namespace
{
    // A bar with a dark band along its top, holding a child whose bottom edge lies at the
    // given y in the bar's coordinates (through one intermediate panel, to check the offsets add up).
    struct DarkBandFixture
    {
        explicit DarkBandFixture (int childBottom)
        {
            bar.setBounds (0, 0, 400, 200);
            panel.setBounds (0, 10, 400, 100);
            // The child's bottom in the bar is panel y 10 + child y + height 20. Setting child y
            // to childBottom − 30 makes it land on childBottom; for 37 that gives 10 + 7 + 20 =
            // 37.
            child.setBounds (5, childBottom - 10 - 20, 50, 20);
            bar.addAndMakeVisible (panel);
            panel.addAndMakeVisible (child);
            // The band covers the bar's top 36 pixels.
            bar.getProperties().set ("vtDarkTop", 36);
        }

        juce::Component bar, panel, child;
    };

    TEST (OnDark, DarkTopBandCoversDescendantsWhoseBottomLiesWithinItPlusOnePixel)
    {
        struct Case
        {
            int childBottom;
            bool onDark;
        };
        // A bottom at 37 is still on dark (36 plus the one-pixel allowance); 38 is not.
        for (const auto& c : { Case{ 30, true }, Case{ 36, true }, Case{ 37, true }, Case{ 38, false }, Case{ 120, false } })
        {
            DarkBandFixture f (c.childBottom);
            EXPECT_EQ (vt::isOnDark (&f.child), c.onDark) << "bottom at " << c.childBottom;
        }
    }

    TEST (OnDark, NearestOnDarkMarkWinsAndFalseEndsTheSearch)
    {
        DarkBandFixture f (30);
        f.bar.getProperties().set ("vtOnDark", true);
        // The panel's false is nearer the child than the bar's true and ends the search there,
        // even though the bar's band would also cover the child.
        f.panel.getProperties().set ("vtOnDark", false);
        EXPECT_FALSE (vt::isOnDark (&f.child));

        f.panel.getProperties().remove ("vtOnDark");
        f.bar.getProperties().remove ("vtDarkTop");
        // With the band and the panel's mark gone, the bar's true mark alone reaches the child.
        EXPECT_TRUE (vt::isOnDark (&f.child));

        // A mark on the component itself is the nearest of all.
        f.child.getProperties().set ("vtOnDark", false);
        EXPECT_FALSE (vt::isOnDark (&f.child));
    }

    TEST (OnDark, UnmarkedNullAndSelfBandedComponentsAreNotOnDark)
    {
        juce::Component parent, child;
        parent.addAndMakeVisible (child);
        child.setBounds (0, 0, 10, 10);

        // Null is not on dark.
        EXPECT_FALSE (vt::isOnDark (nullptr));
        EXPECT_FALSE (vt::isOnDark (&child));

        child.getProperties().set ("vtDarkTop", 100); // a band on the component itself does not count
        EXPECT_FALSE (vt::isOnDark (&child));
    }

    TEST (OnDark, SetOnDarkMarksTheComponent)
    {
        juce::Component component;
        vt::setOnDark (component);

        EXPECT_TRUE ((bool) component.getProperties()["vtOnDark"]);
        EXPECT_TRUE (vt::isOnDark (&component));
    }

    TEST (Help, SetHelpStoresNameAndTextAsStrings)
    {
        juce::Component component;
        vt::setHelp (component, "Decay", "How long the tail rings.");

        EXPECT_TRUE (component.getProperties()["vtHelpName"].isString());
        EXPECT_EQ (component.getProperties()["vtHelpName"].toString(), "Decay");
        EXPECT_EQ (component.getProperties()["vtHelpText"].toString(), "How long the tail rings.");
    }

    TEST (PropertyKeys, KeysAreSpelledAsTheWidgetsReadThem)
    {
        // A misspelt key would have a widget read a different property from the one that was set.
        // The keys without the "vt" prefix are checked exactly as written.
        const auto& keys = vt::getPropertyKeys();
        const std::pair<juce::Identifier, const char*> cases[]{
            { keys.helpName, "vtHelpName" },
            { keys.helpText, "vtHelpText" },
            { keys.onDark, "vtOnDark" },
            { keys.darkTop, "vtDarkTop" },
            { keys.iconPill, "vtIconPill" },
            { keys.knobRole, "vtKnobRole" },
            { keys.knobPreviewState, "vtKnobPreviewState" },
            { keys.bipolar, "bipolar" },
            { keys.modDepth, "modDepth" },
            { keys.modValue, "modValue" },
            { keys.modColour, "modColour" },
            { keys.readableModulation, "vtReadableModulation" },
            { keys.varyRange, "vtVaryRange" },
            { keys.varyLive, "vtVaryLive" },
            { keys.arcColour, "arcColour" },
            { keys.bypassed, "vtBypassed" },
            { keys.compactChoice, "vtCompactChoice" },
            { keys.lit, "lit" },
            { keys.boxed, "vtBoxed" },
            { keys.choiceValue, "vtChoiceValue" },
            { keys.secondaryView, "vtSecondaryView" },
            { keys.parameterId, "vtParameterID" },
            { keys.parameterIds, "vtParameterIDs" },
            { keys.layoutCell, "vtLayoutCell" },
        };

        for (const auto& [key, name] : cases)
            EXPECT_EQ (key.toString(), juce::String (name));
    }
} // namespace
