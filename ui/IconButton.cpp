/*
 * Paints the kit's round icon buttons: an optional raised pill, and one of a fixed set of vector
 * glyphs chosen by the icon kind. paintButton fits a square into the button and decides from the
 * dark-background and pill properties whether to draw the pill. It then picks a glyph colour from
 * darkness, enablement and toggle or hover state. Finally it hands a GlyphBox and a GlyphPainter
 * to drawGlyph, which dispatches to one drawing function per icon. Every glyph is laid out in
 * fractions of the box's half side r, so glyphs scale with the button.
 */
#include "ui/IconButton.h"

#include "ui/ClickFocus.h"
#include "ui/ComponentProperties.h"
#include "ui/Theme.h"

namespace vt
{
    namespace
    {
        constexpr float pi = juce::MathConstants<float>::pi;

        // The glyph box: a square whose centre and half side every glyph is drawn around.
        struct GlyphBox
        {
            // The top-left corner and side length. Nothing here keeps side non-negative, so
            // callers clamp sides with jmax.
            float x, y, side;

            float radius() const noexcept { return side / 2.0f; }
            float centreX() const noexcept { return x + radius(); }
            float centreY() const noexcept { return y + radius(); }
        };

        // Strokes and fills only what can show: a glyph whose path is empty, or whose button is
        // clipped away entirely, draws nothing.
        class GlyphPainter
        {
        public:
            // The default stroke rounds joints and ends, so open strokes such as chevrons and
            // crosses get round tips.
            GlyphPainter (juce::Graphics& graphics, float thickness) :
                g (graphics),
                strokeThickness (thickness),
                stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            {
            }

            void strokePath (const juce::Path& path) { strokePath (path, stroke); }

            void strokePath (const juce::Path& path, const juce::PathStrokeType& type)
            {
                if (canDraw (path))
                    g.strokePath (path, type);
            }

            void fillPath (const juce::Path& path)
            {
                if (canDraw (path))
                    g.fillPath (path);
            }

            // Glyphs size their finer parts from this, such as the info mark's stem and dot and
            // the save label's thinner stroke.
            float getThickness() const noexcept { return strokeThickness; }

            const juce::PathStrokeType& getStroke() const noexcept { return stroke; }

        private:
            bool canDraw (const juce::Path& path) const { return !g.isClipEmpty() && !path.isEmpty(); }

            juce::Graphics& g;
            const float strokeThickness;
            const juce::PathStrokeType stroke;
        };

        void drawTurnArrow (GlyphPainter& painter, const GlyphBox& box, float direction)
        {
            const auto r = box.radius();
            const auto cx = box.centreX();
            const auto arcY = box.centreY() + 0.15f * r;

            juce::Path arc;
            // With direction 1 the arc runs clockwise from nine o'clock (−π/2), over the top, to
            // 0.55π, just past three o'clock. Direction −1 negates both angles, mirroring the arc
            // about the vertical centre line.
            arc.addCentredArc (cx, arcY, 0.75f * r, 0.75f * r, 0.0f, -direction * pi / 2.0f, direction * 0.55f * pi, true);
            painter.strokePath (arc);

            // The head sits at the arc's starting point, 0.75 r from the centre. The triangle
            // points down, from a base just above the arc's centre line to an apex 0.38 r below
            // it.
            const auto xs = cx - direction * 0.75f * r;
            juce::Path head;
            head.addTriangle (xs - 0.32f * r, arcY - 0.05f * r, xs + 0.32f * r, arcY - 0.05f * r, xs, arcY + 0.38f * r);
            painter.fillPath (head);
        }

        // (u, v) is the chevron's direction turned a quarter: (-1, 0) points it up, (0, 1) right.
        void drawChevron (GlyphPainter& painter, const GlyphBox& box, float u, float v)
        {
            const auto r = box.radius();
            const auto cx = box.centreX();
            const auto cy = box.centreY();
            // Example for chevronRight, (u, v) = (0, 1): a = 0.42 r and b = 0. The path runs from
            // (cx − 0.21 r, cy − 0.42 r) to the tip (cx + 0.21 r, cy) and on to (cx − 0.21 r, cy +
            // 0.42 r).
            const auto a = 0.42f * r * v;
            const auto b = 0.42f * r * u;

            juce::Path path;
            path.startNewSubPath (cx - a / 2.0f - b, cy - b / 2.0f - a);
            path.lineTo (cx + a / 2.0f, cy + b / 2.0f);
            path.lineTo (cx - a / 2.0f + b, cy - b / 2.0f + a);
            painter.strokePath (path);
        }

        void drawSave (GlyphPainter& painter, const GlyphBox& box)
        {
            const auto r = box.radius();
            const auto x = box.x + 0.1f * r;
            const auto y = box.y + 0.1f * r;
            // The body is inset 0.1 r on every side, and jmax keeps a tiny box from producing a
            // negative side.
            const auto side = juce::jmax (box.side - 0.2f * r, 0.0f);

            juce::Path outline;
            outline.addRoundedRectangle (x, y, side, side, 0.15f * r);
            painter.strokePath (outline);

            juce::Path shutter;
            // The shutter is a filled block across the middle half of the top edge, 30 % of the
            // side deep.
            shutter.addRectangle (x + 0.25f * side, y, 0.5f * side, 0.3f * side);
            painter.fillPath (shutter);

            juce::Path label;
            label.addRectangle (x + 0.22f * side, y + 0.55f * side, 0.56f * side, 0.45f * side);
            // The label is stroked at 80 % of the glyph thickness, so it stays lighter than the
            // outline around it.
            painter.strokePath (label, juce::PathStrokeType (0.8f * painter.getThickness(), juce::PathStrokeType::curved,
                                                             juce::PathStrokeType::rounded));
        }

        void drawDice (GlyphPainter& painter, const GlyphBox& box)
        {
            const auto r = box.radius();
            const auto cx = box.centreX();
            const auto cy = box.centreY();
            const auto side = juce::jmax (box.side - 0.16f * r, 0.0f);

            juce::Path outline;
            outline.addRoundedRectangle (box.x + 0.08f * r, box.y + 0.08f * r, side, side, 0.28f * r);
            painter.strokePath (outline);

            // Pips never shrink below 2.2 units across, so they remain visible on small buttons.
            const auto pip = juce::jmax (0.3f * r, 2.2f);
            juce::Path pips;

            // The three offsets place pips at the centre and at both ends of the top-left to
            // bottom-right diagonal, the face of a three.
            for (const auto offset : { 0.0f, -0.42f, 0.42f })
                pips.addEllipse (cx + offset * r - pip / 2.0f, cy + offset * r - pip / 2.0f, pip, pip);

            painter.fillPath (pips);
        }

        void drawInfo (GlyphPainter& painter, const GlyphBox& box)
        {
            const auto r = box.radius();
            const auto cx = box.centreX();
            const auto cy = box.centreY();
            const auto t = painter.getThickness();

            juce::Path circle;
            circle.addEllipse (box.x + 0.05f * r, box.y + 0.05f * r, box.side - 0.1f * r, box.side - 0.1f * r);
            painter.strokePath (circle);

            juce::Path mark;
            // The stem runs from 0.1 r above the centre to 0.5 r below it and is one stroke wide.
            // The dot sits 0.4 r above the centre and is 1.4 strokes across.
            mark.addRectangle (cx - t / 2.0f, cy - 0.1f * r, t, 0.6f * r);
            const auto dot = 1.4f * t;
            mark.addEllipse (cx - dot / 2.0f, cy - 0.4f * r - dot / 2.0f, dot, dot);
            painter.fillPath (mark);
        }

        void drawPower (GlyphPainter& painter, const GlyphBox& box)
        {
            const auto r = box.radius();
            const auto cx = box.centreX();
            const auto cy = box.centreY();

            // 0.22π to 1.78π clockwise from twelve o'clock leaves the gap at the top.
            juce::Path path;
            // The arc is lowered by 0.08 r. The stem below runs from 0.95 r above the centre to
            // 0.1 r above it, through the gap.
            path.addCentredArc (cx, cy + 0.08f * r, 0.78f * r, 0.78f * r, 0.0f, 0.6911504f, 5.5920353f, true);
            // Starting a new sub-path keeps the stem from being joined to the arc's end point.
            path.startNewSubPath (cx, cy - 0.95f * r);
            path.lineTo (cx, cy - 0.1f * r);
            painter.strokePath (path);
        }

        void drawFolder (GlyphPainter& painter, const GlyphBox& box)
        {
            const auto r = box.radius();
            const auto x = box.x;
            const auto y = box.y;
            const auto side = box.side;

            juce::Path path;
            // The outline starts at the tab's top left. It slopes down 0.25 r over the tab's right
            // edge, runs across the full width, and closes up the left side, leaving 0.2 r free at
            // the bottom.
            path.startNewSubPath (x, y + 0.3f * r);
            path.lineTo (x + 0.7f * r, y + 0.3f * r);
            path.lineTo (x + 0.9f * r, y + 0.55f * r);
            path.lineTo (x + side, y + 0.55f * r);
            path.lineTo (x + side, y + side - 0.2f * r);
            path.lineTo (x, y + side - 0.2f * r);
            path.closeSubPath();
            painter.strokePath (path);
        }

        void drawCross (GlyphPainter& painter, const GlyphBox& box, bool diagonal)
        {
            const auto cx = box.centreX();
            const auto cy = box.centreY();
            juce::Path path;

            if (diagonal)
            {
                // Measured along the diagonal, the close arms reach 0.55·√2 ≈ 0.78 r from the
                // centre, close to the 0.7 r arms of the plus.
                const auto k = 0.55f * box.radius();
                path.startNewSubPath (cx - k, cy - k);
                path.lineTo (cx + k, cy + k);
                path.startNewSubPath (cx + k, cy - k);
                path.lineTo (cx - k, cy + k);
            }
            else
            {
                const auto k = 0.7f * box.radius();
                path.startNewSubPath (cx - k, cy);
                path.lineTo (cx + k, cy);
                path.startNewSubPath (cx, cy - k);
                path.lineTo (cx, cy + k);
            }

            painter.strokePath (path);
        }

        void drawGlyph (GlyphPainter& painter, const GlyphBox& box, int icon)
        {
            switch (icon)
            {
                case IconButton::undo:
                    drawTurnArrow (painter, box, 1.0f);
                    break;
                case IconButton::redo:
                    drawTurnArrow (painter, box, -1.0f);
                    break;
                case IconButton::chevronUp:
                    drawChevron (painter, box, -1.0f, 0.0f);
                    break;
                case IconButton::chevronDown:
                    drawChevron (painter, box, 1.0f, 0.0f);
                    break;
                case IconButton::chevronLeft:
                    drawChevron (painter, box, 0.0f, -1.0f);
                    break;
                case IconButton::chevronRight:
                    drawChevron (painter, box, 0.0f, 1.0f);
                    break;
                case IconButton::save:
                    drawSave (painter, box);
                    break;
                case IconButton::dice:
                    drawDice (painter, box);
                    break;
                case IconButton::info:
                    drawInfo (painter, box);
                    break;
                case IconButton::power:
                    drawPower (painter, box);
                    break;
                case IconButton::folder:
                    drawFolder (painter, box);
                    break;
                case IconButton::plus:
                    drawCross (painter, box, false);
                    break;
                case IconButton::close:
                    drawCross (painter, box, true);
                    break;
                // An unknown icon kind draws no glyph, but the pill is still painted when it
                // applies.
                default:
                    break;
            }
        }

        void drawPill (juce::Graphics& g, float left, float top, float side, bool highlighted, bool down)
        {
            // The pill is inset one unit on each side. The ring below is inset half a unit more,
            // so the outer edge of its 1-unit stroke meets the pill's edge.
            const auto t = juce::jmax (side - 2.0f, 0.0f);
            const juce::Rectangle<float> pill (left + 1.0f, top + 1.0f, t, t);

            // The shadow sits one unit below the pill.
            g.setColour (theme::black.withAlpha ((juce::uint8) 82));
            g.fillEllipse (pill.translated (0.0f, 1.0f));

            const auto topColour = down ? theme::pillPressedTop : theme::pillTop;
            const auto bottomColour = down ? theme::pillPressedBottom : theme::pillBottom;
            // Pressing swaps in the darker pressed pair, so the pill looks pushed in.
            g.setGradientFill (juce::ColourGradient::vertical (topColour, pill.getY(), bottomColour, pill.getBottom()));
            g.fillEllipse (pill);

            const auto ringSide = juce::jmax (t - 1.0f, 0.0f);
            g.setColour (highlighted ? theme::outlineHover : theme::outline);
            g.drawEllipse (left + 1.5f, top + 1.5f, ringSide, ringSide, 1.0f);
        }

        // Disabled wins over lit, so a disabled button that is toggled on or hovered still draws
        // dimmed.
        juce::Colour getGlyphColour (bool dark, bool disabled, bool lit)
        {
            if (dark)
                return disabled ? theme::textSubtle.withAlpha ((juce::uint8) 102) : (lit ? theme::white : theme::textStrong);

            return disabled ? theme::textDim.withAlpha ((juce::uint8) 128) : (lit ? theme::textStrong : theme::text);
        }
    } // namespace

    IconButton::IconButton (const juce::String& name, int iconKind) :
        juce::Button (name), icon (iconKind)
    {
        // juce::Button takes its name as its text too; an icon button has none.
        setButtonText ({});
        leaveFocusOnClick (*this);
    }

    IconButton::~IconButton() = default;

    void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        // The button draws into the largest centred square. In a 40×30 button, s = 30, left = 5
        // and top = 0.
        const auto s = juce::jmin (w, h);
        const auto left = w / 2.0f - s / 2.0f;
        const auto top = h / 2.0f - s / 2.0f;

        // The glyph box covers the middle 56 % of the square, and pressing shifts it half a unit
        // down. At s = 30 it starts at (11.6, 6.6) and is 16.8 across.
        GlyphBox box{ left + 0.22f * s, top + 0.22f * s + (down ? 0.5f : 0.0f), juce::jmax (0.56f * s, 0.0f) };

        const auto dark = isOnDark (this);
        // A missing iconPill key reads as true, so the pill is drawn unless a button sets it to
        // false.
        const auto pill = getProperties().getWithDefault (getPropertyKeys().iconPill, true);

        // Below 20.5 units a pill would crowd the glyph; on the dark strip the glyph stands alone.
        if (!dark && s > 20.5f && static_cast<bool> (pill))
        {
            drawPill (g, left, top, s, highlighted, down);
            box.x += 0.05f * s;
            box.y += 0.05f * s;
            // With the pill, the glyph shrinks by 5 % of s on each side. At s = 30 the box is 13.8
            // across and starts 1.5 units further in.
            box.side = juce::jmax (box.side - 0.1f * s, 0.0f);
        }

        // Hover counts as lit, so the glyph brightens under the pointer as well as when toggled
        // on.
        const auto lit = getToggleState() || highlighted;
        const auto colour = getGlyphColour (dark, !isEnabled(), lit);
        // The stroke width is 7.5 % of s but at least 1.2 units, for example 2.25 at s = 30.
        GlyphPainter painter (g, juce::jmax (0.075f * s, 1.2f));

        // A translucent glyph is drawn opaque into a layer of its alpha, so that where a stroke
        // and a fill overlap (the arrow heads, the power stroke) it does not show darker.
        if (colour.isOpaque())
        {
            g.setColour (colour);
            drawGlyph (painter, box, icon);
        }
        else
        {
            // The layer takes the colour's alpha, and the glyph inside it is drawn fully opaque.
            g.beginTransparencyLayer (colour.getFloatAlpha());
            g.setColour (colour.withAlpha (1.0f));
            drawGlyph (painter, box, icon);
            g.endTransparencyLayer();
        }
    }
} // namespace vt
