/*
 * Checks vt::LookAndFeel without drawing anything: its colour scheme and every colour ID it sets,
 * how getTypefaceForFont maps requested fonts onto the embedded faces, the sizes of button, combo,
 * label, menu and alert fonts, and the layout helpers for combo text, toggle width, knob placement
 * and slider text boxes. Each test builds a fresh look with makeLook. Table-driven tests print the
 * case name or key on failure.
 */
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The kit's look with a product accent that no drawing reads.
    vt::LookAndFeel makeLook() { return vt::LookAndFeel (juce::Colour (0xff3366ccu)); }

    TEST (LookAndFeelColours, SchemeHoldsTheNineEntriesInOrder)
    {
        auto look = makeLook();
        using Scheme = juce::LookAndFeel_V4::ColourScheme;
        // Pairs of scheme entry and expected ARGB; on failure the entry is printed as an integer.
        const std::pair<Scheme::UIColour, juce::uint32> entries[]{
            { Scheme::windowBackground, 0xff0c0d10 },
            { Scheme::widgetBackground, 0xff17181c },
            { Scheme::menuBackground, 0xff24252b },
            { Scheme::outline, 0xff2e2f35 },
            { Scheme::defaultText, 0xffefe5d8 },
            { Scheme::defaultFill, 0xffc9783f },
            { Scheme::highlightedText, 0xffefe5d8 },
            { Scheme::highlightedFill, 0xff1d1e23 },
            { Scheme::menuText, 0xffefe5d8 },
        };

        for (const auto& [entry, argb] : entries)
            EXPECT_EQ (look.getCurrentColourScheme().getUIColour (entry).getARGB(), argb) << (int) entry;
    }

    TEST (LookAndFeelColours, EveryFrameworkColourIdHasTheKitColour)
    {
        auto look = makeLook();
        const std::pair<int, juce::uint32> table[]{
            { juce::ResizableWindow::backgroundColourId, 0xff0c0d10 },
            { juce::DocumentWindow::textColourId, 0xffefe5d8 },
            { juce::Label::textColourId, 0xffd0bfa6 },
            { juce::Label::backgroundWhenEditingColourId, 0xff24252b },
            { juce::Label::textWhenEditingColourId, 0xffefe5d8 },
            { juce::Label::outlineWhenEditingColourId, 0xffc9783f },
            { juce::Slider::rotarySliderFillColourId, 0xffc9783f },
            { juce::Slider::rotarySliderOutlineColourId, 0xff2a2b31 },
            { juce::Slider::trackColourId, 0xffc9783f },
            { juce::Slider::backgroundColourId, 0xff0f1013 },
            { juce::Slider::thumbColourId, 0xff24252b },
            { juce::Slider::textBoxTextColourId, 0xffd0bfa6 },
            { juce::Slider::textBoxOutlineColourId, 0x00000000 },
            { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
            { juce::Slider::textBoxHighlightColourId, 0x59c9783f }, // alpha byte 89
            { juce::TextButton::buttonColourId, 0xff24252b },
            { juce::TextButton::buttonOnColourId, 0xffc9783f },
            { juce::TextButton::textColourOffId, 0xfff3e7d8 },
            { juce::TextButton::textColourOnId, 0xfff3e7d8 },
            { juce::ToggleButton::textColourId, 0xffd0bfa6 },
            { juce::ToggleButton::tickColourId, 0xffc9783f },
            { juce::ToggleButton::tickDisabledColourId, 0xff6d665e },
            { juce::ComboBox::backgroundColourId, 0x00000000 },
            { juce::ComboBox::outlineColourId, 0x00000000 },
            { juce::ComboBox::textColourId, 0xfff3e7d8 },
            { juce::ComboBox::arrowColourId, 0xffd0bfa6 },
            { juce::ComboBox::buttonColourId, 0xff24252b },
            { juce::PopupMenu::backgroundColourId, 0xff18191d },
            { juce::PopupMenu::textColourId, 0xfff3e7d8 },
            { juce::PopupMenu::headerTextColourId, 0xffa09689 },
            { juce::PopupMenu::highlightedBackgroundColourId, 0xffc9783f },
            { juce::PopupMenu::highlightedTextColourId, 0xfff3e7d8 },
            { juce::TextEditor::backgroundColourId, 0xff24252b },
            { juce::TextEditor::textColourId, 0xffefe5d8 },
            { juce::TextEditor::outlineColourId, 0xff2d2e33 },
            { juce::TextEditor::focusedOutlineColourId, 0xffc9783f },
            { juce::TextEditor::highlightColourId, 0x4cc9783f }, // alpha byte 76
            { juce::CaretComponent::caretColourId, 0xffefe5d8 },
            { juce::AlertWindow::backgroundColourId, 0xff17181c },
            { juce::AlertWindow::textColourId, 0xffefe5d8 },
            { juce::AlertWindow::outlineColourId, 0xff2d2e33 },
            { juce::TooltipWindow::backgroundColourId, 0xff131418 },
            { juce::TooltipWindow::textColourId, 0xfff3e7d8 },
            { juce::TooltipWindow::outlineColourId, 0xff0b0c0f },
            { juce::ScrollBar::thumbColourId, 0x996a5d50 }, // alpha byte 153
            { juce::ListBox::backgroundColourId, 0xff17181c },
            { juce::ListBox::outlineColourId, 0x00000000 },
            { juce::TabbedButtonBar::tabTextColourId, 0xffa09689 },
            { juce::TabbedButtonBar::frontTextColourId, 0xffefe5d8 },
            { juce::TabbedComponent::outlineColourId, 0xff2d2e33 },
            { juce::GroupComponent::outlineColourId, 0xff2d2e33 },
            { juce::GroupComponent::textColourId, 0xffa09689 },
        };

        for (const auto& [colourId, argb] : table)
        {
            // isColourSpecified is checked as well, so a colour that only matches an inherited
            // default still fails.
            EXPECT_TRUE (look.isColourSpecified (colourId)) << std::hex << colourId;
            EXPECT_EQ (look.findColour (colourId).getARGB(), argb) << std::hex << colourId;
        }
    }

    TEST (LookAndFeelColours, UiRegularBecomesTheDefaultSansSerifFace)
    {
        auto look = makeLook();
        // The default 12-point font must map onto the very same UI typeface object.
        EXPECT_EQ (look.getTypefaceForFont (juce::Font (12.0f)), vt::getUiTypeface());
    }

    //==============================================================================
    TEST (LookAndFeelFonts, PlaceholderAndRestyledEmbeddedFontsMapOntoEmbeddedFaces)
    {
        auto look = makeLook();
        // Fonts already built from the kit's faces, to be restyled in the cases below.
        const auto ui = vt::makeFont (vt::getUiTypeface(), 13.0f, juce::Font::plain);
        const auto brandLight = vt::getBrandFont (13.0f, vt::brandLight);
        const auto monoRegular = vt::getMonoFont (13.0f, false);
        const auto display = vt::getDisplayFont (13.0f);

        struct Case
        {
            const char* what;
            juce::Font font;
            juce::Typeface::Ptr expected;
        };

        // Italic or oblique picks the italic face even when bold is also asked for. Bold alone
        // picks the medium face, the brand light face boldens to semibold, mono boldens to its
        // bold face, and the display face ignores style.
        const Case cases[]{
            { "placeholder plain", juce::Font (13.0f), vt::getUiTypeface() },
            { "placeholder italic", juce::Font (13.0f, juce::Font::italic), vt::getUiItalicTypeface() },
            { "placeholder oblique", juce::Font (juce::Font::getDefaultSansSerifFontName(), "Oblique", 13.0f), vt::getUiItalicTypeface() },
            { "placeholder bold", juce::Font (13.0f, juce::Font::bold), vt::getUiMediumTypeface() },
            { "placeholder bold italic", juce::Font (13.0f, juce::Font::bold | juce::Font::italic), vt::getUiItalicTypeface() },
            { "UI face boldened", ui.boldened(), vt::getUiMediumTypeface() },
            { "UI face italicised", ui.italicised(), vt::getUiItalicTypeface() },
            { "UI family by name, plain", juce::Font (vt::getUiTypeface()->getName(), "Regular", 13.0f), vt::getUiTypeface() },
            { "UI family by name, bold", juce::Font (vt::getUiTypeface()->getName(), "Bold", 13.0f), vt::getUiMediumTypeface() },
            { "brand light boldened", brandLight.boldened(), vt::getBrandFont (13.0f, vt::brandSemiBold).getTypefacePtr() },
            { "mono regular boldened", monoRegular.boldened(), vt::getMonoFont (13.0f, true).getTypefacePtr() },
            { "display face restyled", display.withStyle (juce::Font::italic), display.getTypefacePtr() },
        };

        for (const auto& c : cases)
        {
            // The assert stops the loop on a null expected face, so two nulls can never pass as
            // equal.
            ASSERT_NE (c.expected, nullptr) << c.what;
            EXPECT_EQ (look.getTypefaceForFont (c.font), c.expected) << c.what;
        }
    }

    TEST (LookAndFeelFonts, AnyOtherFamilyGetsJucesOwnChoice)
    {
        auto look = makeLook();
        juce::LookAndFeel_V4 plain;
        const juce::Font other ("Some Family Nobody Has", "Bold", 13.0f);
        // Compared with a plain LookAndFeel_V4 by name and style rather than by pointer.
        const auto ours = look.getTypefaceForFont (other);
        const auto juces = plain.getTypefaceForFont (other);

        // Checked before ours is dereferenced below.
        ASSERT_NE (ours, nullptr);
        EXPECT_EQ (ours->getName(), juces->getName());
        EXPECT_EQ (ours->getStyle(), juces->getStyle());
        EXPECT_NE (ours, vt::getUiTypeface());
    }

    // The button gets a size because the chosen font depends on its width as well as the height
    // passed in.
    float heightOfButtonFont (vt::LookAndFeel& look, int width, int height, const juce::String& text)
    {
        juce::TextButton button (text);
        button.setSize (width, height);
        return look.getTextButtonFont (button, height).getHeight();
    }

    TEST (LookAndFeelFonts, TextButtonFontFollowsTheHeightAndShrinksTextsThatDoNotFit)
    {
        auto look = makeLook();
        const auto widthAt = [] (float size, const char* text)
        {
            return vt::getStringWidth (vt::makeFont (vt::getUiTypeface(), size, 0), text);
        };

        // 0.52 × height within 9..13.
        EXPECT_FLOAT_EQ (heightOfButtonFont (look, 200, 30, "Hall"), 13.0f);
        EXPECT_FLOAT_EQ (heightOfButtonFont (look, 200, 16, "Hall"), 9.0f);
        EXPECT_FLOAT_EQ (heightOfButtonFont (look, 200, 20, "Hall"), 10.4f);

        // Too wide for 0.86 × the width: shrunk in proportion.
        const auto room = 0.86f * 60.0f;
        const auto wide = widthAt (13.0f, "Cathedral Hall");
        ASSERT_GT (wide, room);
        EXPECT_NEAR (heightOfButtonFont (look, 60, 30, "Cathedral Hall"), juce::jmax (8.0f, room * 13.0f / wide), 1.0e-4f);

        // ... but never below 8.
        EXPECT_FLOAT_EQ (heightOfButtonFont (look, 20, 30, "A very long preset name indeed"), 8.0f);

        // A button of no width keeps the size of its height.
        EXPECT_FLOAT_EQ (heightOfButtonFont (look, 0, 30, "Cathedral Hall"), 13.0f);
    }

    TEST (LookAndFeelFonts, FixedFontsUseTheUiFaces)
    {
        auto look = makeLook();
        // An unknown family with bold at 17: the label font keeps the 17 and takes the plain UI
        // face.
        juce::ComboBox box;
        juce::Label label ({}, "Decay");
        label.setFont (juce::Font ("Some Family Nobody Has", 17.0f, juce::Font::bold));

        struct Case
        {
            const char* what;
            juce::Font font;
            float height;
            juce::Typeface::Ptr face;
        };

        // Combo fonts follow the same 0.52 rule: 30 gives 13, 20 gives 10.4, and 12 gives 6.24,
        // raised to 9.
        box.setSize (100, 30);
        const auto tallCombo = look.getComboBoxFont (box);
        box.setSize (100, 20);
        const auto combo = look.getComboBoxFont (box);
        box.setSize (100, 12);
        const auto shortCombo = look.getComboBoxFont (box);

        const Case cases[]{
            { "combo box 30 high", tallCombo, 13.0f, vt::getUiTypeface() },
            { "combo box 20 high", combo, 10.4f, vt::getUiTypeface() },
            { "combo box 12 high", shortCombo, 9.0f, vt::getUiTypeface() },
            { "label keeps only its height", look.getLabelFont (label), 17.0f, vt::getUiTypeface() },
            { "popup menu", look.getPopupMenuFont(), 13.5f, vt::getUiTypeface() },
            { "alert title", look.getAlertWindowTitleFont(), 15.0f, vt::getUiMediumTypeface() },
            { "alert message", look.getAlertWindowMessageFont(), 12.5f, vt::getUiTypeface() },
            { "alert body", look.getAlertWindowFont(), 12.5f, vt::getUiTypeface() },
        };

        for (const auto& c : cases)
        {
            EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
            EXPECT_EQ (c.font.getTypefacePtr(), c.face) << c.what;
        }
    }

    //==============================================================================
    TEST (LookAndFeelLayout, ComboBoxTextSitsLeftOfTheArrowWhenThereIsRoom)
    {
        auto look = makeLook();

        struct Case
        {
            int width, height;
            juce::Justification justification;
            juce::Rectangle<int> expected;
        };

        const Case cases[]{
            { 120, 24, juce::Justification::centredLeft, { 8, 0, 84, 24 } }, // arrow 20, pad 8
            { 40, 24, juce::Justification::centredLeft, { 4, 0, 32, 24 } }, // 40 < 57.6: no arrow, pad 4
            { 120, 24, juce::Justification::centred, { 18, 0, 84, 24 } }, // centred: half the arrow to the left
            { 200, 10, juce::Justification::centredLeft, { 8, 0, 172, 10 } }, // arrow min (12, 20)
        };

        // Each case gets a fresh box and label, so no layout carries over between cases.
        for (const auto& c : cases)
        {
            juce::ComboBox box;
            box.setSize (c.width, c.height);
            box.setJustificationType (c.justification);
            juce::Label label;
            // A border of 3 is set first, so the test sees positionComboBoxText reset it to 0.
            label.setBorderSize (juce::BorderSize<int> (3));
            look.positionComboBoxText (box, label);

            EXPECT_EQ (label.getBounds(), c.expected) << c.width << " x " << c.height;
            EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));
            EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xfff3e7d8u);
            // The label's font height follows the same 0.52 × height rule, clamped to 9..13.
            EXPECT_FLOAT_EQ (label.getFont().getHeight(), juce::jlimit (9.0f, 13.0f, 0.52f * (float) c.height));
        }
    }

    TEST (LookAndFeelLayout, ToggleButtonWidthIsItsTextPlusTheSwitch)
    {
        auto look = makeLook();
        const auto font = vt::makeFont (vt::getUiTypeface(), 12.5f, 0);

        // The empty text checks that the width is then exactly 36.
        for (const auto* text : { "Freeze", "Manual decay", "" })
        {
            for (const auto height : { 14, 22, 40 })
            {
                juce::ToggleButton button (text);
                button.setBounds (5, 7, 300, height);
                look.changeToggleButtonWidthToFitText (button);
                // Position and height stay as they were; only the width changes, to the rounded
                // text width at 12.5 plus 36.
                EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 7, juce::roundToInt (vt::getStringWidth (font, text)) + 36, height))
                    << text << " at " << height;
            }
        }
    }

    TEST (LookAndFeelLayout, RotaryKnobFillsItsCellWithARoleAndTheCentredSquareWithout)
    {
        struct Case
        {
            juce::var role;
            juce::Rectangle<float> bounds;
            int sizeClass;
        };

        const juce::Rectangle<float> full (0.0f, 0.0f, 100.0f, 60.0f);
        // (100 − 60) / 2 = 20 centres the 60-pixel square in the 100-wide cell.
        const juce::Rectangle<float> square (20.0f, 0.0f, 60.0f, 60.0f);
        // Roles 0 to 2 take the whole cell with the role as the size class; 3, -1 and no role fall
        // back to the square with class 0.
        const Case cases[]{
            { {}, square, 0 },
            { 0, full, 0 },
            { 1, full, 1 },
            { 2, full, 2 },
            { 3, square, 0 },
            { -1, square, 0 },
        };

        for (const auto& c : cases)
        {
            juce::Slider slider;
            if (!c.role.isVoid())
                slider.getProperties().set ("vtKnobRole", c.role);

            const auto placement = vt::LookAndFeel::getKnobPlacement (slider, { 0, 0, 100, 60 });
            ASSERT_TRUE (placement.has_value()) << c.role.toString();
            EXPECT_EQ (placement->bounds, c.bounds) << c.role.toString();
            EXPECT_EQ (placement->sizeClass, c.sizeClass) << c.role.toString();
        }

        juce::Slider tiny;
        // Without a role, a 7-wide cell gets no placement and an 8-wide one does. With role 2 even
        // the 7-wide cell gets one.
        EXPECT_FALSE (vt::LookAndFeel::getKnobPlacement (tiny, { 3, 4, 7, 40 }).has_value());
        EXPECT_TRUE (vt::LookAndFeel::getKnobPlacement (tiny, { 3, 4, 8, 40 }).has_value());
        tiny.getProperties().set ("vtKnobRole", 2);
        EXPECT_TRUE (vt::LookAndFeel::getKnobPlacement (tiny, { 3, 4, 7, 40 }).has_value());
    }

    TEST (LookAndFeelLayout, SliderTextBoxUsesTheMonoFaceWithoutBoxColours)
    {
        auto look = makeLook();
        juce::Slider slider;
        // The caller owns the label returned, so unique_ptr takes it.
        std::unique_ptr<juce::Label> label (look.createSliderTextBox (slider));

        EXPECT_EQ (label->getFont().getTypefacePtr(), vt::getMonoTypeface());
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.5f);
        EXPECT_TRUE (label->findColour (juce::Label::outlineColourId).isTransparent());
        EXPECT_TRUE (label->findColour (juce::Label::backgroundColourId).isTransparent());
        // While editing, the outline uses the same colour the table gives
        // Label::outlineWhenEditingColourId.
        EXPECT_EQ (label->findColour (juce::Label::outlineWhenEditingColourId).getARGB(), 0xffc9783fu);
    }
}
