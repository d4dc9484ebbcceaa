/*
 * Sets the colours of the standard widgets and resolves fonts to embedded typefaces for a
 * LookAndFeel_V4 subclass. Construction builds the embedded-family table once, makes the UI face
 * the default sans-serif, applies the V4 colour scheme and then overrides single colour ids.
 * getTypefaceForFont routes every lookup through findEmbeddedFace. The sans-serif placeholder maps
 * onto the UI family; a name belonging to an embedded family picks a face by style, italic and
 * bold; anything else goes to JUCE's own lookup. The remaining methods size the fonts of buttons,
 * alerts and popup menus and draw the menu background.
 */
#include "ui/LookAndFeel.h"

#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <algorithm>
#include <vector>

namespace vt
{
    namespace
    {
        // One colour id and its colour. The constructor applies these after setColourScheme, so
        // each entry overrides the scheme's derived value.
        struct ColourAssignment
        {
            int colourId;
            juce::Colour colour;
        };

        // The framework colours of every standard widget the editors use. They replace what the
        // V4 colour scheme derived for the same ids.
        std::vector<ColourAssignment> getWidgetColours()
        {
            return {
                { juce::ResizableWindow::backgroundColourId, theme::background },
                { juce::DocumentWindow::textColourId, juce::Colour (0xffefe5d8u) },
                { juce::Label::textColourId, theme::text },
                { juce::Label::backgroundWhenEditingColourId, theme::raised },
                { juce::Label::textWhenEditingColourId, juce::Colour (0xffefe5d8u) },
                { juce::Label::outlineWhenEditingColourId, theme::accent },
                { juce::Slider::rotarySliderFillColourId, theme::accent },
                { juce::Slider::rotarySliderOutlineColourId, theme::pillTop },
                { juce::Slider::trackColourId, theme::accent },
                { juce::Slider::backgroundColourId, theme::well },
                { juce::Slider::thumbColourId, theme::raised },
                { juce::Slider::textBoxTextColourId, theme::text },
                { juce::Slider::textBoxOutlineColourId, theme::transparent },
                { juce::Slider::textBoxBackgroundColourId, theme::transparent },
                { juce::Slider::textBoxHighlightColourId, theme::accent.withAlpha ((juce::uint8) 89) },
                { juce::TextButton::buttonColourId, theme::raised },
                { juce::TextButton::buttonOnColourId, theme::accent },
                { juce::TextButton::textColourOffId, theme::textStrong },
                { juce::TextButton::textColourOnId, theme::textStrong },
                { juce::ToggleButton::textColourId, theme::text },
                { juce::ToggleButton::tickColourId, theme::accent },
                { juce::ToggleButton::tickDisabledColourId, theme::textDim },
                { juce::ComboBox::backgroundColourId, theme::transparent },
                { juce::ComboBox::outlineColourId, theme::transparent },
                { juce::ComboBox::textColourId, theme::textStrong },
                { juce::ComboBox::arrowColourId, theme::text },
                { juce::ComboBox::buttonColourId, theme::raised },
                { juce::PopupMenu::backgroundColourId, theme::menuBackground },
                { juce::PopupMenu::textColourId, theme::textStrong },
                { juce::PopupMenu::headerTextColourId, theme::textMuted },
                { juce::PopupMenu::highlightedBackgroundColourId, theme::accent },
                { juce::PopupMenu::highlightedTextColourId, theme::textStrong },
                { juce::TextEditor::backgroundColourId, theme::raised },
                { juce::TextEditor::textColourId, juce::Colour (0xffefe5d8u) },
                { juce::TextEditor::outlineColourId, theme::outline },
                { juce::TextEditor::focusedOutlineColourId, theme::accent },
                { juce::TextEditor::highlightColourId, theme::accent.withAlpha ((juce::uint8) 76) },
                { juce::CaretComponent::caretColourId, juce::Colour (0xffefe5d8u) },
                { juce::AlertWindow::backgroundColourId, theme::surface },
                { juce::AlertWindow::textColourId, juce::Colour (0xffefe5d8u) },
                { juce::AlertWindow::outlineColourId, theme::outline },
                { juce::TooltipWindow::backgroundColourId, theme::tooltipBackground },
                { juce::TooltipWindow::textColourId, theme::textStrong },
                { juce::TooltipWindow::outlineColourId, theme::inkDark },
                { juce::ScrollBar::thumbColourId, theme::outlineHover.withAlpha ((juce::uint8) 153) },
                { juce::ListBox::backgroundColourId, theme::surface },
                { juce::ListBox::outlineColourId, theme::transparent },
                { juce::TabbedButtonBar::tabTextColourId, theme::textMuted },
                { juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffefe5d8u) },
                { juce::TabbedComponent::outlineColourId, theme::outline },
                { juce::GroupComponent::outlineColourId, theme::outline },
                { juce::GroupComponent::textColourId, theme::textMuted },
            };
        }

        //==============================================================================
        struct EmbeddedFace
        {
            // The name and style as the typeface reports them; italic is derived from the style
            // once, when the face is added.
            juce::String name, style;
            juce::Typeface::Ptr typeface;
            bool italic = false;
        };

        // The embedded faces of one family, in rising weight. A family is known by its members'
        // names: FreeType names each face by its family, JUCE 7.0.5 on Windows by its full name.
        struct EmbeddedFamily
        {
            std::vector<EmbeddedFace> faces;
            bool isUi = false;

            void add (const juce::Typeface::Ptr& typeface)
            {
                // Faces that failed to load are skipped, so a family can end up empty. An empty
                // family never matches contains, so findFaceInFamily, whose last line calls
                // front(), is never reached for it.
                if (!isUsableTypeface (typeface))
                    return;

                const auto style = typeface->getStyle();
                // Whole-word and case-insensitive, so "Bold Italic" and "oblique" both count as
                // italic.
                const auto italic = style.containsWholeWordIgnoreCase ("Italic") || style.containsWholeWordIgnoreCase ("Oblique");
                faces.push_back ({ typeface->getName(), style, typeface, italic });
            }

            // A font function's font only carries an embedded face when the face loaded; otherwise
            // it is the sans-serif placeholder, which must not be asked for a typeface here.
            void add (const juce::Font& font)
            {
                if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
                    add (font.getTypefacePtr());
            }

            bool contains (const juce::String& name) const
            {
                // Exact, case-sensitive name match.
                return std::any_of (faces.begin(), faces.end(), [&] (const auto& face)
                                    { return face.name == name; });
            }
        };

        // Made on the first look's construction, so that no font lookup runs inside JUCE's
        // typeface cache to build it.
        const std::vector<EmbeddedFamily>& getEmbeddedFamilies()
        {
            // A function-local static: built on the first call only, and that call is made in the
            // constructor.
            static const auto families = []
            {
                EmbeddedFamily brand, ui, display, mono;

                // Weights are added from brandLight up to brandSemiBold, keeping the rising order
                // that the heaviest-upright choice relies on.
                for (int weight = brandLight; weight <= brandSemiBold; ++weight)
                    brand.add (getBrandFont (10.0f, weight));

                // Marks the family whose fallback is findUiFace rather than the generic italic,
                // bold and name rules.
                ui.isUi = true;
                ui.add (getUiTypeface());
                ui.add (getUiMediumTypeface());
                ui.add (getUiItalicTypeface());
                display.add (getDisplayFont (10.0f));
                mono.add (getMonoTypeface());
                mono.add (getMonoFont (10.0f, true));
                // Families are searched in this order (brand, ui, display, mono), so a name
                // present in two resolves to the earlier one.
                return std::vector<EmbeddedFamily>{ brand, ui, display, mono };
            }();

            return families;
        }

        // The placeholder's mapping onto the UI family: the first rule that applies and whose
        // face loaded.
        juce::Typeface::Ptr findUiFace (const juce::Font& font)
        {
            // Italic is checked before bold, so a bold italic placeholder gets the italic face.
            // When no face loaded, the empty pointer returned lets getTypefaceForFont fall back to
            // JUCE.
            if (font.isItalic() && isUsableTypeface (getUiItalicTypeface()))
                return getUiItalicTypeface();

            if (font.isBold() && isUsableTypeface (getUiMediumTypeface()))
                return getUiMediumTypeface();

            if (isUsableTypeface (getUiTypeface()))
                return getUiTypeface();

            return {};
        }

        juce::Typeface::Ptr findFaceInFamily (const EmbeddedFamily& family, const juce::Font& font)
        {
            const auto name = font.getTypefaceName();
            const auto style = font.getTypefaceStyle();

            // First pass: an exact name plus a non-empty style equal to the font's style, ignoring
            // case.
            for (const auto& face : family.faces)
                if (face.name == name && face.style.isNotEmpty() && face.style.equalsIgnoreCase (style))
                    return face.typeface;

            if (family.isUi)
                return findUiFace (font);

            const EmbeddedFace* named = nullptr;
            const EmbeddedFace* heaviestUpright = nullptr;

            for (const auto& face : family.faces)
            {
                // An italic request takes the first italic face in the family.
                if (font.isItalic() && face.italic)
                    return face.typeface;

                // Since faces are in rising weight, the last upright face seen is the heaviest.
                if (!face.italic)
                    heaviestUpright = &face;

                // Keeps the first face with the font's name, replaced by a later face of that name
                // whose style is "Regular".
                if (face.name == name && (named == nullptr || face.style.equalsIgnoreCase ("Regular")))
                    named = &face;
            }

            // A bold request takes the heaviest upright face, whatever its name.
            if (font.isBold() && heaviestUpright != nullptr)
                return heaviestUpright->typeface;

            // Otherwise the named face, else the family's first and lightest face. front() is
            // reached only for a family that contains matched, so it is never empty.
            return named != nullptr ? named->typeface : family.faces.front().typeface;
        }

        // Restyling a font made from an embedded face (boldened, withStyle) keeps the face's name
        // but drops the face; JUCE would then look for a system font of that name.
        juce::Typeface::Ptr findEmbeddedFace (const juce::Font& font)
        {
            // The placeholder name is checked first because it belongs to no embedded family.
            if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
                return findUiFace (font);

            for (const auto& family : getEmbeddedFamilies())
                if (family.contains (font.getTypefaceName()))
                    return findFaceInFamily (family, font);

            return {};
        }
    } // namespace

    LookAndFeel::LookAndFeel (juce::Colour accent) :
        accentColour (accent)
    {
        // Forces the family table to be built here, outside any font lookup.
        getEmbeddedFamilies();

        // Clears JUCE's typeface cache when the face changes.
        setDefaultSansSerifTypeface (getUiTypeface());

        // Nine scheme entries. The highlight slot takes theme::accent, not the accent passed to
        // this constructor.
        setColourScheme ({ windowColour, widgetColour, menuColour, outlineColour, textColour, theme::accent,
                           textColour, theme::highlightedFill, textColour });

        // Applied after the scheme, so these ids keep the listed colours.
        for (const auto& assignment : getWidgetColours())
            setColour (assignment.colourId, assignment.colour);
    }

    LookAndFeel::~LookAndFeel() = default;

    juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
    {
        // An empty pointer tests false, so fonts with no embedded face go to JUCE's lookup.
        if (auto face = findEmbeddedFace (font))
            return face;

        return juce::LookAndFeel::getTypefaceForFont (font);
    }

    //==============================================================================
    juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
    {
        // 0.52 × the height, clamped to 9..13: a height of 20 gives 10.4, a height of 30 is capped
        // at 13.
        const auto size = juce::jlimit (9.0f, 13.0f, 0.52f * (float) buttonHeight);
        const auto font = makeFont (getUiTypeface(), size, juce::Font::plain);
        const auto room = 0.86f * (float) button.getWidth();
        const auto textWidth = getStringWidth (font, button.getButtonText());

        // Text wider than 86% of the button shrinks in proportion. Example: 120 px of text in a
        // 100 px button gives room 86 and a size of 13 × 86 / 120 ≈ 9.3, never below 8. A
        // zero-width button keeps the full size.
        if (room > 0.0f && textWidth > room)
            return makeFont (getUiTypeface(), juce::jmax (8.0f, room * size / textWidth), juce::Font::plain);

        return font;
    }

    void LookAndFeel::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
    {
        const auto textWidth = getStringWidth (makeFont (getUiTypeface(), 12.5f, juce::Font::plain), button.getButtonText());
        // The width becomes the text width at 12.5 plus 36 pixels; the height is unchanged.
        button.setSize (juce::roundToInt (textWidth) + 36, button.getHeight());
    }

    juce::Font LookAndFeel::getAlertWindowTitleFont()
    {
        return makeFont (getUiMediumTypeface(), 15.0f, juce::Font::bold);
    }

    juce::Font LookAndFeel::getAlertWindowMessageFont()
    {
        return makeFont (getUiTypeface(), 12.5f, juce::Font::plain);
    }

    // The same font as the message text.
    juce::Font LookAndFeel::getAlertWindowFont()
    {
        return getAlertWindowMessageFont();
    }

    void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        // Fills the whole menu, then draws a one-pixel outline inside its bounds.
        g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
        g.setColour (theme::outline);
        g.drawRect (0, 0, width, height, 1);
    }

    juce::Font LookAndFeel::getPopupMenuFont()
    {
        return makeFont (getUiTypeface(), 13.5f, juce::Font::plain);
    }

    // Deliberately empty, so no corner grip is painted.
    void LookAndFeel::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}
} // namespace vt
