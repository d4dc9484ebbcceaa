#include "ui/Fonts.h"
#include "ui/JuceCompat.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
TEST (RoundHalfToEven, HalvesGoToTheEvenNeighbourAndEverythingElseToTheNearest)
{
    struct Case { double value; int expected; };
    const std::array<Case, 12> cases { {
        { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 3.5, 4 }, { -0.5, 0 }, { -1.5, -2 }, { -2.5, -2 },
        { 2.4999, 2 }, { 2.5001, 3 }, { -2.5001, -3 }, { 7.0, 7 }, { 0.0, 0 } } };

    for (const auto& c : cases)
        EXPECT_EQ (vt::roundHalfToEven (c.value), c.expected) << c.value;
}

TEST (StringWidth, CountsWhiteSpaceAndScalesWithTheFont)
{
    const auto font = vt::makeFont (vt::getUiTypeface(), 20.0f, juce::Font::plain);

    EXPECT_EQ (vt::getStringWidth (font, {}), 0.0f);
    EXPECT_GT (vt::getStringWidth (font, "A "), vt::getStringWidth (font, "A"));
    EXPECT_NEAR (vt::getStringWidth (font.withHeight (40.0f), "Hall"), 2.0f * vt::getStringWidth (font, "Hall"), 0.05f);
}

TEST (StringWidth, ExtraKerningAddsItsShareOfTheHeightAfterEveryCharacter)
{
    const auto plain = vt::makeFont (vt::getUiTypeface(), 20.0f, juce::Font::plain);
    const auto spaced = plain.withExtraKerningFactor (0.25f);
    const juce::String text ("DECAY");

    EXPECT_NEAR (vt::getStringWidth (spaced, text) - vt::getStringWidth (plain, text),
                 0.25f * 20.0f * (float) text.length(), 0.01f);
}

TEST (TypefaceValidity, NullAndUnreadableFontDataCountAsMissing)
{
    const char notAFont[] = "certainly not a font file";

    EXPECT_FALSE (vt::isUsableTypeface (nullptr));
    EXPECT_EQ (vt::createTypefaceFromData (nullptr, 0), nullptr);
    EXPECT_EQ (vt::createTypefaceFromData (notAFont, sizeof (notAFont)), nullptr);
    EXPECT_TRUE (vt::isUsableTypeface (vt::getUiTypeface()));
}

TEST (Utf8Text, NonAsciiCharactersSurviveAsSingleCodePoints)
{
    const auto text = vt::fromUtf8 ("\xc2\xb1" "3 \xe2\x88\x92" "6 \xe2\x80\x93 9"); // ±3 −6 – 9

    EXPECT_EQ (text.length(), 9);
    EXPECT_EQ (text[0], (juce::juce_wchar) 0x00b1);
    EXPECT_EQ (text[3], (juce::juce_wchar) 0x2212);
    EXPECT_EQ (text[6], (juce::juce_wchar) 0x2013);
    EXPECT_TRUE (vt::fromUtf8 (nullptr).isEmpty());
}
} // namespace
