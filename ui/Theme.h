#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's colours: a dark, warm interface of near-black blue-grey surfaces, cream and
// parchment text and copper accents. They are constants: nothing computes or changes them
// at run time. Painters use them at a lower alpha with juce::Colour::withAlpha, which keeps
// red, green and blue and rounds alpha × 255 to the nearest byte.
namespace vt::theme
{
    // Surfaces, darkest first.
    inline const juce::Colour inkDark{ 0xff0b0c0fu };
    inline const juce::Colour background{ 0xff0c0d10u };
    inline const juce::Colour displayTop{ 0xff0d1013u };
    inline const juce::Colour well{ 0xff0f1013u };
    inline const juce::Colour wellShadow{ 0xff111215u };
    inline const juce::Colour recess{ 0xff131417u };
    inline const juce::Colour tooltipBackground{ 0xff131418u };
    inline const juce::Colour pillPressedTop{ 0xff141519u };
    inline const juce::Colour panelBottom{ 0xff151417u };
    inline const juce::Colour buttonShade{ 0xff15161au };
    inline const juce::Colour surface{ 0xff17181cu };
    inline const juce::Colour menuBackground{ 0xff18191du };
    inline const juce::Colour comboShade{ 0xff1a1b1fu };
    inline const juce::Colour pillBottom{ 0xff1a1b20u };
    inline const juce::Colour readoutShade{ 0xff1c1510u };
    inline const juce::Colour knobShade{ 0xff1c1d21u };
    inline const juce::Colour buttonFace{ 0xff1c1d22u };
    inline const juce::Colour panelTop{ 0xff1d1c1fu };
    inline const juce::Colour pillPressedBottom{ 0xff1d1e22u };
    inline const juce::Colour highlightedFill{ 0xff1d1e23u };
    inline const juce::Colour raised{ 0xff24252bu };
    inline const juce::Colour readoutWarm{ 0xff2a1d14u };
    inline const juce::Colour pillTop{ 0xff2a2b31u };
    inline const juce::Colour raisedShade{ 0xff2b2c31u };

    // Outlines and tracks.
    inline const juce::Colour outline{ 0xff2d2e33u };
    inline const juce::Colour knobTrack{ 0xff363840u };
    inline const juce::Colour outlineLight{ 0xff3a3a3du };
    inline const juce::Colour toggleOutline{ 0xff3e3d3cu };
    inline const juce::Colour knobHighlight{ 0xff4a4a4fu };
    inline const juce::Colour sliderOutline{ 0xff55504au };
    inline const juce::Colour outlineHover{ 0xff6a5d50u };

    // Text, dimmest first.
    inline const juce::Colour textDim{ 0xff6d665eu };
    inline const juce::Colour textMuted{ 0xffa09689u };
    inline const juce::Colour textSubtle{ 0xffa29684u };
    inline const juce::Colour title{ 0xffcbb89fu };
    inline const juce::Colour text{ 0xffd0bfa6u };
    inline const juce::Colour textBright{ 0xffebd9c3u };
    inline const juce::Colour accentPale{ 0xffeccfa6u };
    inline const juce::Colour textStrong{ 0xfff3e7d8u };

    // Copper accents.
    inline const juce::Colour accentDeep{ 0xffb0602cu };
    inline const juce::Colour accent{ 0xffc9783fu };
    inline const juce::Colour accentWarm{ 0xffd4874bu };
    inline const juce::Colour logo{ 0xffd9a679u };
    inline const juce::Colour accentLight{ 0xffe6a56eu };

    inline const juce::Colour black{ 0xff000000u };
    inline const juce::Colour white{ 0xffffffffu };
    inline const juce::Colour transparent{ 0x00000000u };

    // The six soft colours that tell the editor's sections apart, in palette order.
    inline const juce::Colour lavender{ 0xffa596d6u };
    inline const juce::Colour steelBlue{ 0xff79a8b8u };
    inline const juce::Colour sageGreen{ 0xff8fb88du };
    inline const juce::Colour amber{ 0xffeaa964u };
    inline const juce::Colour rose{ 0xffdc8a88u };
    inline const juce::Colour sand{ 0xffd2c08au };
} // namespace vt::theme
