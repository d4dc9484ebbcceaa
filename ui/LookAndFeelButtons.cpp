/*
 * Paints text buttons and toggle switches. drawButtonBackground picks one face from a chain of
 * checks: the button's toggle state, the "lit" property, whether it joins a neighbour, whether it
 * sits on the dark strip, and whether the caller set its own colours. The helpers in the anonymous
 * namespace build the rounded boxes and fill them. drawButtonText picks its text colour by a
 * similar chain. Unconnected buttons off the dark strip lose their bottom row to a lip, and
 * drawButtonText shrinks its text area by the same row. A lone "<" or ">" is drawn as a stroked
 * chevron instead of text. drawToggleButton draws a pill track with a sliding knob and an optional
 * label to its right.
 */
#include "ui/LookAndFeel.h"

#include "ui/ComponentProperties.h"
#include "ui/DisplayCase.h"
#include "ui/Fonts.h"
#include "ui/Theme.h"

namespace vt
{
    namespace
    {
        // The rounded boxes of a text button: corners that meet a connected neighbour stay square.
        struct ButtonShape
        {
            // One radius is shared by every rounded corner. The four flags choose which corners
            // use it; an unflagged corner is drawn square.
            float corner;
            bool topLeft, topRight, bottomLeft, bottomRight;

            // Width and height are clamped to zero, so a button smaller than the insets gives an
            // empty path instead of a negative box.
            juce::Path box (float x, float y, float w, float h) const
            {
                juce::Path path;
                path.addRoundedRectangle (x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f), corner, corner, topLeft, topRight,
                                          bottomLeft, bottomRight);
                return path;
            }
        };

        // A corner stays round only if neither of its two edges is connected. A button connected
        // on its right keeps only topLeft and bottomLeft round. Radius example: a connected 20 px
        // button gets min(6, 6) = 6, and a connected 30 px one is capped at 6. An unconnected 20
        // px button gets 10, which makes a full half-circle end.
        ButtonShape getButtonShape (const juce::Button& button, float height, bool connected)
        {
            const auto left = button.isConnectedOnLeft();
            const auto right = button.isConnectedOnRight();
            const auto top = button.isConnectedOnTop();
            const auto bottom = button.isConnectedOnBottom();

            // Segments of a connected group get small corners, a lone button is a pill.
            const auto corner = connected ? juce::jmin (0.3f * height, 6.0f) : 0.5f * height;
            return { corner, !(left || top), !(right || top), !(left || bottom), !(right || bottom) };
        }

        bool isConnected (const juce::Button& button)
        {
            // True if the button joins a neighbour on any side. This choice sets both the corner
            // radius and the background branch in drawButtonBackground.
            return button.isConnectedOnLeft() || button.isConnectedOnRight() || button.isConnectedOnTop() || button.isConnectedOnBottom();
        }

        bool isLit (const juce::Component& component)
        {
            // The lit flag lives in the component's properties and counts as false when absent. It
            // is separate from toggle state: a button can be lit without being toggled.
            return static_cast<bool> (component.getProperties().getWithDefault (getPropertyKeys().lit, false));
        }

        void strokeOutline (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness = 1.0f)
        {
            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (thickness));
        }

        void fillPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillPath (path);
        }

        void fillVertically (juce::Graphics& g, const juce::Path& path, juce::Colour top, float topY, juce::Colour bottom,
                             float bottomY)
        {
            g.setGradientFill (juce::ColourGradient::vertical (top, topY, bottom, bottomY));
            g.fillPath (path);
        }

        void fillRectVertically (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, float topY,
                                 juce::Colour bottom, float bottomY)
        {
            g.setGradientFill (juce::ColourGradient::vertical (top, topY, bottom, bottomY));
            g.fillRect (area);
        }

        juce::Colour pressedOrHovered (juce::Colour colour, bool down, bool highlighted, float darker, float brighter)
        {
            // Pressed wins over hover: darker while down, brighter only when highlighted and not
            // down, otherwise unchanged.
            return down ? colour.darker (darker) : (highlighted ? colour.brighter (brighter) : colour);
        }

        bool isChevronText (const juce::String& text)
        {
            // Surrounding whitespace is trimmed, so " > " also becomes a chevron.
            const auto trimmed = text.trim();
            return trimmed == "<" || trimmed == ">";
        }

        // The chevron that stands for a lone "<" or ">": the text would be a glyph of the
        // typeface's choosing, the chevron matches the icon buttons beside it.
        void drawChevronText (juce::Graphics& g, const juce::String& text, int width, int height, bool down)
        {
            // The chevron is 2s tall and s wide around the centre. It moves 1 px down while
            // pressed, like the text in drawButtonText. For a 24 × 24 button, s = 3.84. The sign
            // of d sets the direction: for "<", d is negative, so the tip at cx + d lies left of
            // the two open ends.
            const auto cx = (float) width / 2.0f;
            const auto cy = (float) height / 2.0f + (down ? 1.0f : 0.0f);
            const auto s = 0.16f * (float) juce::jmin (width, height);
            const auto d = text.trim() == "<" ? -s / 2.0f : s / 2.0f;

            juce::Path path;
            path.startNewSubPath (cx - d, cy - s);
            path.lineTo (cx + d, cy);
            path.lineTo (cx - d, cy + s);
            // The stroke is 0.32 s wide but never under 1.4 px. It uses whatever colour the caller
            // set, which drawButtonText chooses before calling.
            g.strokePath (path, juce::PathStrokeType (juce::jmax (0.32f * s, 1.4f), juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
        }
    } // namespace

    void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                            bool highlighted, bool down)
    {
        // e multiplies every alpha below, so a disabled button fades to 45 % in all branches.
        const auto W = (float) button.getWidth();
        const auto H = (float) button.getHeight();
        const auto toggled = button.getToggleState();
        const auto lit = isLit (button);
        const auto connected = isConnected (button);
        const auto dark = isOnDark (&button);
        // ownOn needs a caller-set on colour and a toggled or lit button. ownOff needs a
        // caller-set off colour and an untoggled button. Either one sends the button to the
        // caller-colour branch instead of the theme faces.
        const auto ownOn = button.isColourSpecified (juce::TextButton::buttonOnColourId) && (toggled || lit);
        const auto ownOff = button.isColourSpecified (juce::TextButton::buttonColourId) && !toggled;
        const auto shape = getButtonShape (button, H, connected);
        const auto e = button.isEnabled() ? 1.0f : 0.45f;

        // An unconnected button leaves its bottom pixel row for the lip below it.
        const auto hB = juce::jmax (connected ? H - 1.0f : H - 2.0f, 0.0f);
        // The body is filled. inner sits half a pixel further in, so its 1 px stroke lands inside
        // the fill. Example: W = 60, H = 24, unconnected gives hB = 22. The body covers y 0.5 to
        // 22.5, which leaves the last row free for the lip.
        const auto body = shape.box (0.5f, 0.5f, W - 1.0f, hB);
        const auto inner = shape.box (1.0f, 1.0f, W - 2.0f, hB - 1.0f);

        if (dark)
        {
            // Flat on the header strip, and no focus ring there: the strip is the host's chrome.
            const auto face = pressedOrHovered (toggled ? theme::accent : theme::raised, down, highlighted, 0.15f, 0.12f);
            fillPath (g, body, face.withMultipliedAlpha (e));
            strokeOutline (g, inner, theme::white.withAlpha (0.08f * e));
            return;
        }

        if (ownOn || ownOff)
        {
            auto colour = backgroundColour;

            if (ownOn)
            {
                colour = button.findColour (juce::TextButton::buttonOnColourId);

                // A lit but untoggled button shows its on colour at alpha 115 of 255, so it reads
                // as a weaker on state.
                if (lit && !toggled)
                    colour = colour.withAlpha ((juce::uint8) 115);
            }
            else if (lit)
            {
                // An off button that is lit is pulled a quarter of the way toward the accent.
                colour = colour.interpolatedWith (theme::accent, 0.25f);
            }

            fillPath (g, body, pressedOrHovered (colour, down, highlighted, 0.12f, 0.08f).withMultipliedAlpha (e));
            strokeOutline (g, inner, theme::black.withAlpha (0.576f * e));
        }
        else if (toggled && !button.isEnabled())
        {
            // Toggled but disabled. A connected button fills its whole bounds; an unconnected one
            // keeps the lip row. The outline is inset 0.75 px on each side so the 1 px stroke
            // stays inside the fill.
            const auto area = connected ? juce::Rectangle<float> (0.0f, 0.0f, W, H)
                                        : juce::Rectangle<float> (0.5f, 0.5f, W - 1.0f, hB);
            fillPath (g, shape.box (area.getX(), area.getY(), area.getWidth(), area.getHeight()),
                      theme::well.interpolatedWith (theme::accent, 0.1f));
            strokeOutline (g, shape.box (area.getX() + 0.75f, area.getY() + 0.75f, area.getWidth() - 1.5f, area.getHeight() - 1.5f),
                           theme::accent.withAlpha ((juce::uint8) 115));
        }
        else if (toggled || (down && !connected))
        {
            // Toggled buttons use fixed gradient colours, with a different top colour under hover.
            // A pressed, untoggled, unconnected button uses the theme shade-to-face gradient.
            const auto top = toggled ? juce::Colour (highlighted ? 0xffefc497u : 0xffe5b484u) : theme::buttonShade;
            const auto bottom = toggled ? juce::Colour (0xff96552du) : theme::buttonFace;

            // A faint white copy of the body, shifted 1 px down, shows below it as the lip.
            if (!connected)
                fillPath (g, shape.box (0.5f, 1.5f, W - 1.0f, hB), theme::white.withAlpha (0.07f * e));

            fillVertically (g, body, top.withMultipliedAlpha (e), 0.5f, bottom.withMultipliedAlpha (e), hB + 0.5f);

            {
                // The saved state restores the clip at the end of this block. Without it, the
                // outline stroke after the block would be clipped to the body.
                const juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (body);

                if (toggled)
                {
                    // Toggled buttons get a white sheen that fades over the upper half, plus a 1
                    // px bright line on the top edge. Pressed buttons get a 4 px dark band at the
                    // top, so the face looks sunk.
                    fillRectVertically (g, { 0.5f, 0.5f, W - 1.0f, 0.5f * hB }, theme::white.withAlpha (0.22f * e), 0.5f,
                                        theme::white.withAlpha (0.0f), 0.5f * hB + 0.5f);
                    g.setColour (juce::Colour (0xfff3c08eu).withAlpha (0.8f * e));
                    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), 1.0f));
                }
                else
                {
                    fillRectVertically (g, { 0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), 4.0f }, theme::black.withAlpha (0.22f * e),
                                        0.5f, theme::black.withAlpha (0.0f), 4.5f);
                }
            }

            strokeOutline (g, inner, toggled ? theme::accentDeep.darker (0.25f).withAlpha (0.8f * e) : theme::outlineHover.withMultipliedAlpha (0.8f * e));
        }
        else if (connected)
        {
            // A segment of a choice row keeps its look while pressed: the lit segment moves.
            auto face = theme::well;

            // A lit segment is tinted a quarter toward the accent. That tint is what moves along a
            // choice row.
            if (lit)
                face = face.interpolatedWith (theme::accent, 0.25f);

            if (highlighted)
                face = face.brighter (0.04f);

            // Segments use the full bounds with no lip row, so neighbours meet edge to edge.
            fillPath (g, shape.box (0.0f, 0.0f, W, H), face.withMultipliedAlpha (e));
            strokeOutline (g, shape.box (0.5f, 0.5f, W - 1.0f, H - 1.0f), theme::outline.withMultipliedAlpha (e));

            // This inner shadow is clipped to the inside of the outline. It fades out at 30 % of
            // the height, capped at 5 px: H = 24 gives 5, and H = 12 gives 3.6.
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (shape.box (1.0f, 1.0f, W - 2.0f, H - 2.0f));
            fillRectVertically (g, { 0.0f, 0.0f, W, H }, theme::black.withAlpha (0.34f * e), 0.0f,
                                theme::black.withAlpha (0.0f), juce::jmin (0.3f * H, 5.0f));
        }
        else
        {
            // Two dark copies, offset down and right, make the drop shadow under the plain pill.
            fillPath (g, shape.box (1.1f, 2.3f, W - 1.0f, hB), theme::black.withAlpha (0.22f * e));
            fillPath (g, shape.box (0.8f, 1.4f, W - 1.0f, hB), theme::black.withAlpha (0.38f * e));

            auto top = theme::pillTop;
            auto bottom = theme::buttonFace;

            if (lit)
            {
                top = top.interpolatedWith (theme::accentLight, 0.3f);
                bottom = bottom.interpolatedWith (theme::accent, 0.3f);
            }

            if (highlighted)
            {
                top = top.brighter (0.03f);
                bottom = bottom.brighter (0.03f);
            }

            fillVertically (g, body, top.withMultipliedAlpha (e), 0.5f, bottom.withMultipliedAlpha (e), hB + 0.5f);
            strokeOutline (g, inner, (highlighted ? theme::outlineHover.withAlpha (0.7f) : theme::outlineLight).withMultipliedAlpha (e));

            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (shape.box (1.5f, 1.5f, W - 3.0f, hB - 2.0f));
            // A white gloss fades out over the upper 45 % of the body, clipped 1.5 px inside the
            // edge.
            fillRectVertically (g, body.getBounds(), theme::white.withAlpha (0.1f * e), 0.5f, theme::white.withAlpha (0.0f),
                                0.45f * hB + 0.5f);
        }

        // Only the button itself: a focused child (none in this kit) would not ring its parent.
        if (button.hasKeyboardFocus (false))
            strokeOutline (g, shape.box (0.5f, 0.5f, W - 1.0f, H - 1.0f), theme::accent, 1.2f);
    }

    // The hover flag is unused. Text colour is chosen in this order: the caller's on or off text
    // colour for the current state. Next, if the button is on and the caller set an on colour,
    // contrast with it: dark text when its perceived brightness is above 0.55, strong light text
    // otherwise. Last, dark text on a toggled face off the dark strip, and strong text everywhere
    // else.
    void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
    {
        const auto W = button.getWidth();
        const auto H = button.getHeight();
        const auto toggled = button.getToggleState();
        const auto on = toggled || isLit (button);
        const auto dark = isOnDark (&button);
        const auto enabled = button.isEnabled();

        juce::Colour colour;

        if (toggled && button.isColourSpecified (juce::TextButton::textColourOnId))
            colour = button.findColour (juce::TextButton::textColourOnId);
        else if (!toggled && button.isColourSpecified (juce::TextButton::textColourOffId))
            colour = button.findColour (juce::TextButton::textColourOffId);
        else if (on && button.isColourSpecified (juce::TextButton::buttonOnColourId))
            colour = button.findColour (juce::TextButton::buttonOnColourId).getPerceivedBrightness() > 0.55f
                         ? theme::wellShadow
                         : theme::textStrong;
        else
            colour = toggled && !dark ? juce::Colour (0xff1c130cu) : theme::textStrong;

        // Dark text on a copper face would vanish on the muted disabled face, so it turns light.
        const auto toggledOnBody = toggled && !dark;

        // Other disabled buttons keep their colour at half alpha.
        if (toggledOnBody && !enabled)
            colour = theme::textMuted;
        else if (!enabled)
            colour = colour.withMultipliedAlpha (0.5f);

        g.setColour (colour);

        // This check comes after the colour is set, so the chevron stroke uses the same colour the
        // text would.
        if (isChevronText (button.getButtonText()))
        {
            drawChevronText (g, button.getButtonText(), W, H, down);
            return;
        }

        g.setFont (getTextButtonFont (button, H));

        const auto compact = static_cast<bool> (button.getProperties().getWithDefault (getPropertyKeys().compactChoice, false));
        // Compact buttons inset by H / 12, at least 1 px: H = 24 gives 2. Other buttons inset by
        // half the height, capped at 8: H = 24 gives 8, and H = 10 gives 5.
        const auto inset = compact ? juce::jmax (1, juce::roundToInt ((float) H / 12.0f)) : juce::jmin (H / 2, 8);
        // This matches the background: only unconnected buttons off the dark strip give up a
        // bottom row to the lip.
        const auto lipRow = !isConnected (button) && !dark ? 1 : 0;
        // Text drops 1 px further while pressed. Example: H = 24, unconnected, not pressed gives y
        // = 1 and height 21.
        const juce::Rectangle<int> area (inset, down ? 2 : 1, juce::jmax (W - 2 * inset, 0), juce::jmax (H - 2 - lipRow, 0));

        // Text stays on one line. Compact buttons may not be squeezed sideways; others may shrink
        // to 80 % width.
        g.drawFittedText (toDisplayCase (button.getButtonText()), area, juce::Justification::centred, 1, compact ? 1.0f : 0.8f);
    }

    void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
    {
        const auto W = (float) button.getWidth();
        const auto H = (float) button.getHeight();
        const auto on = button.getToggleState();
        const auto hasText = button.getButtonText().isNotEmpty();
        const auto e = button.isEnabled() ? 1.0f : 0.45f;

        // Track height is 62 % of H, clamped to 8–14. Track width is 1.8 × that height, but no
        // more than W − 2. H = 20 gives a 12.4 × 22.32 track with r = 6.2. The track is centred
        // when there is no text and sits at x = 2 when there is.
        const auto trackH = juce::jmax (juce::jmin (0.62f * H, 14.0f), 8.0f);
        const auto trackW = juce::jmin (1.8f * trackH, juce::jmax (W - 2.0f, 0.0f));
        const auto r = trackH / 2.0f;
        const juce::Rectangle<float> track (hasText ? 2.0f : W / 2.0f - trackW / 2.0f, H / 2.0f - r, trackW, trackH);

        // A caller-set tick colour fills the on track; otherwise the accent is used.
        const auto tick = button.isColourSpecified (juce::ToggleButton::tickColourId)
                              ? button.findColour (juce::ToggleButton::tickColourId)
                              : theme::accent;

        g.setColour ((on ? tick : theme::pillTop).withMultipliedAlpha (e));
        g.fillRoundedRectangle (track, r);

        const auto outline = on ? tick.darker (0.35f) : (highlighted ? theme::outlineHover : theme::toggleOutline);
        g.setColour (outline.withMultipliedAlpha (e));
        g.drawRoundedRectangle (track.getX() + 0.5f, track.getY() + 0.5f, juce::jmax (trackW - 1.0f, 0.0f),
                                juce::jmax (trackH - 1.0f, 0.0f), r, 1.0f);

        // The knob is trackH − 3 across, so it sits 1.5 px inside the track. Its centre is r from
        // whichever end matches the state.
        const auto d = juce::jmax (trackH - 3.0f, 0.0f);
        const auto knobCentreX = on ? track.getX() + trackW - r : track.getX() + r;
        const auto knob = juce::Rectangle<float> (d, d).withCentre ({ knobCentreX, track.getY() + r });

        // A dark copy 0.8 px lower is the knob's shadow.
        g.setColour (theme::black.withAlpha (0.8f * e));
        g.fillEllipse (knob.translated (0.0f, 0.8f));
        g.setGradientFill (juce::ColourGradient::vertical (theme::raisedShade.withMultipliedAlpha (e), knob.getY(),
                                                           theme::wellShadow.withMultipliedAlpha (e), knob.getBottom()));
        g.fillEllipse (knob);

        if (button.hasKeyboardFocus (false))
        {
            g.setColour (theme::accent);
            g.drawRoundedRectangle (track.expanded (2.0f), r + 2.0f, 1.0f);
        }

        if (!hasText)
            return;

        g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (e));
        // Font size is min(0.62 H, 12.5 × max(H / 22, 1)), clamped to 9–30. H = 20 gives 12.4; H =
        // 44 gives min(27.28, 25) = 25.
        g.setFont (makeFont (getUiTypeface(), juce::jlimit (9.0f, 30.0f, juce::jmin (0.62f * H, 12.5f * juce::jmax (H / 22.0f, 1.0f))),
                             juce::Font::plain));
        // The label starts 9 px past the track width, which is 7 px after the track's right end,
        // since the track starts at x = 2.
        const juce::Rectangle<int> area (juce::roundToInt (trackW + 9.0f), 0, juce::roundToInt (W - trackW - 9.0f), juce::roundToInt (H));
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centredLeft, 1, 0.8f);
    }
} // namespace vt
