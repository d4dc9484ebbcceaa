/*
 * Base of the module's editors: lays out the header bars, the help bar and the body, paints the
 * background, and takes audio files dropped on it. Without a layout, sizes follow the window width
 * through getScale. initialiseLayout switches to layout mode: it fixes a design size, makes the
 * editor resizable at that aspect, and fits the content into the window with margins
 * (getContentBounds). paint fills those margins, then composites a background layer (base fill,
 * backdrop, shading, border, header and an optional unchanging painter). That layer is rendered at
 * physical pixel size only when size or scale changes, and subclasses paint their body over it.
 * Drag callbacks keep a highlight rectangle that paintOverChildren draws.
 */
#include "editors/EditorBase.h"

#include "editors/BackdropCache.h"
#include "platform/XErrorRouting.h"
#include "processor/BaseProcessor.h"
#include "ui/BrandDrawing.h"
#include "ui/ComponentProperties.h"
#include "ui/Fonts.h"
#include "ui/JuceCompat.h"
#include "ui/KeyedComponentImage.h"
#include "ui/Theme.h"

#include <cmath>

namespace ambient
{
    namespace
    {
        // trunc drops the fraction through a plain cast; nearest goes through vt::roundHalfToEven.
        // Both helpers are used below, chosen per measure, so switching one for the other can move
        // an edge by a pixel.
        int trunc (float x) { return static_cast<int> (x); }
        int nearest (float x) { return vt::roundHalfToEven (x); }

        float kernedWidth (juce::Font font, float kerning, const juce::String& text)
        {
            font.setExtraKerningFactor (kerning);
            return vt::getStringWidth (font, text);
        }

        constexpr const char* backdropName = "backdrop_jpg";
    }

    EditorBase::EditorBase (BaseProcessor& processorToUse) :
        juce::AudioProcessorEditor (processorToUse),
        processor (processorToUse),
        lookAndFeel (juce::Colour (processorToUse.getAccentColour())),
        presetBar (processorToUse),
        randomBar (processorToUse)
    {
        // The editor's windows come through JUCE's X connection, whose errors the instance keeps.
        platform::XErrorRouting::includeWindowConnection();
        queuedWindowEvents.startTimer (queuedWindowEventsMilliseconds);

        // The destructor undoes this before the member look-and-feel is destroyed.
        setLookAndFeel (&lookAndFeel);

        // When the host gives the editor's window the keyboard, JUCE hands it on to the first
        // component that wants it: that would be the preset bar's Previous, which then takes
        // Return and the space bar (many a DAW's transport key) as clicks. The editor takes it
        // itself and handles no key, so controls get the keyboard only when Tab brings it.
        setWantsKeyboardFocus (true);

        addAndMakeVisible (presetBar);
        addAndMakeVisible (randomBar);
        vt::setOnDark (presetBar);
        vt::setOnDark (randomBar);

        // The help bar shows the processor's tagline when it has nothing else to show.
        helpBar.idleText = processor.getTagline();
        helpBar.repaint();
        addAndMakeVisible (helpBar);

        // A layout-driven editor repaints itself on every tick, which leaves a child's kept
        // picture valid: it is thrown away only when the child itself asks for a repaint, as
        // these do whenever a text, a value, a hover or an enabled state of theirs changes.
        for (auto* bar : { static_cast<juce::Component*> (&presetBar), static_cast<juce::Component*> (&randomBar),
                           static_cast<juce::Component*> (&helpBar) })
            vt::KeyedComponentImage::attachFollowingRepaints (*bar);
    }

    EditorBase::~EditorBase()
    {
        // A press on a box starts JUCE's drag auto-repeat timer, which stops only at its next tick
        // after the release; an editor closed before then with the plug-in's last instance would
        // leave it running while JUCE takes its desktop down. No drag outlives the editor.
        juce::Desktop::getInstance().beginDragAutoRepeat (0);

        // Children must stop referring to the look before it goes with the members.
        if (&getLookAndFeel() == &lookAndFeel)
            setLookAndFeel (nullptr);
    }

    float EditorBase::getScale() const
    {
        // With no design size the scale is 1. For a design 872 wide whose content is 1308 pixels
        // wide, the scale is 1308 / 872 = 1.5.
        return designWidth > 0 ? (float) getContentBounds().getWidth() / (float) designWidth : 1.0f;
    }

    juce::Rectangle<int> EditorBase::getContentBounds() const
    {
        const auto bounds = getLocalBounds();

        // Without a layout, without a design size or with empty bounds, the whole window is the
        // content.
        if (!usesLayout || designWidth <= 0 || designHeight <= 0 || bounds.isEmpty())
            return bounds;

        const auto width = (float) bounds.getWidth();
        const auto height = (float) bounds.getHeight();
        // For a design of 872 × 336 in a 1000 × 500 window, heightForWidth ≈ 385.3. The window is
        // taller, so the content is 385 high at y = (500 − 385) / 2 = 57, with margins above and
        // below.
        const auto heightForWidth = width * (float) designHeight / (float) designWidth;

        // A window within the tolerance of the design's aspect is used as it stands, so a rounded
        // host size adds no thin margin.
        if (std::abs (height - heightForWidth) <= HostSizeRequests::ratioTolerance)
            return bounds;

        if (height > heightForWidth)
        {
            const auto contentHeight = nearest (heightForWidth);
            return { 0, (bounds.getHeight() - contentHeight) / 2, bounds.getWidth(), contentHeight };
        }

        // The window is wider than the aspect: the width comes from the height, capped at the
        // window width, and the content is centred horizontally.
        const auto contentWidth = juce::jmin (bounds.getWidth(), nearest (height * (float) designWidth / (float) designHeight));
        return { (bounds.getWidth() - contentWidth) / 2, 0, contentWidth, bounds.getHeight() };
    }

    juce::Rectangle<int> EditorBase::getBodyBounds() const
    {
        const auto s = getScale();
        const auto content = getContentBounds();
        // The body is what remains between a 36-unit header and a 26-unit help bar, both
        // truncated, and its height never drops below zero.
        const auto top = trunc (36.0f * s);
        return { content.getX(), content.getY() + top, content.getWidth(),
                 juce::jmax (0, juce::jmax (0, content.getHeight() - top) - trunc (26.0f * s)) };
    }

    void EditorBase::paintBody (juce::Graphics&, juce::Rectangle<int>) {}

    //==============================================================================
    void EditorBase::resized()
    {
        const auto s = getScale();
        const auto content = getContentBounds();
        // Recomputed on each resize, so the stored header bottom follows the content's vertical
        // offset when the window is letterboxed.
        getProperties().set (vt::getPropertyKeys().darkTop, content.getY() + nearest (36.0f * s));

        if (usesLayout)
            layOutLayoutHeader (s, content);
        else
            layOutPlainHeader (s);

        helpBar.scale = s;
        helpBar.repaint();
        // The help bar's height is capped at the content height, so a very small window cannot
        // push it above the content's top.
        const auto helpHeight = juce::jmin (content.getHeight(), usesLayout ? nearest (26.0f * s) : trunc (26.0f * s));
        helpBar.setBounds (content.getX(), content.getBottom() - helpHeight, content.getWidth(), helpHeight);

        // The body is laid out after the header and help bar, into the bounds left between them.
        layoutBody (getBodyBounds());

        // Section dice are placed after layoutBody, at their layout cells scaled by s and offset
        // by the content's position.
        if (usesLayout && layoutResult != nullptr)
            for (auto& entry : sectionDice.entries)
                layoutResult->place (*entry.button, entry.cell, s, content.getPosition());

        if (usesLayout)
            hostSizes.noteSize();
    }

    void EditorBase::childBoundsChanged (juce::Component* child)
    {
        // JUCE puts the resize corner in the editor's corner after every resize; it belongs where
        // the help bar draws its grip, the corner of the design.
        if (child == nullptr || child != resizableCorner.get())
            return;

        const auto content = getContentBounds();
        const auto size = child->getWidth();
        const auto place = juce::Rectangle<int> (content.getRight() - size, content.getBottom() - child->getHeight(), size, child->getHeight());

        if (child->getBounds() != place)
            child->setBounds (place);
    }

    // The width right of the word mark is split three ways: the product name at the left, the
    // random bar right-aligned, then the advanced button when visible. The preset bar is centred
    // in whatever width is left.
    void EditorBase::layOutPlainHeader (float s)
    {
        const auto width = getWidth();
        const auto headerHeight = juce::jmin (getHeight(), trunc (36.0f * s));

        // The mark is 30 % of the header's height, kept between 8 and 11 × s. At s = 1 the header
        // is 36, giving min (11, 10.8) = 10.8.
        const auto markHeight = 0.3f * (float) headerHeight < 8.0f ? 8.0f : juce::jmin (11.0f * s, 0.3f * (float) headerHeight);
        const auto markArea = trunc (30.0f * s + vt::getWordMarkWidth (markHeight));
        const auto available = juce::jmax (0, width - juce::jmin (markArea, width));

        const auto y = trunc (7.0f * s);
        const auto barHeight = juce::jmax (0, headerHeight - 2 * trunc (7.0f * s));

        const auto nameWidth = trunc (vt::getStringWidth (vt::getDisplayFont (15.5f * s), "Canyon Bloom") + 40.0f * s);
        const auto left = juce::jmin (nameWidth, available);
        const auto rest = available - left;

        const auto randomWidth = juce::jmin (trunc (230.0f * s), rest);
        randomBar.setBounds (left + rest - randomWidth, y, randomWidth, barHeight);

        auto between = rest - randomWidth;
        const auto gap = trunc (12.0f * s);
        // Each gap takes at most what is left, so between never goes negative and the bars shrink
        // to zero width rather than overlap.
        between -= juce::jmin (gap, between);

        if (advancedButton.isVisible())
        {
            const auto advancedWidth = juce::jmin (trunc (84.0f * s), between);
            between -= advancedWidth;
            advancedButton.setBounds (left + between, y, advancedWidth, barHeight);
            between -= juce::jmin (gap, between);
        }

        const auto presetWidth = juce::jmin (trunc (300.0f * s), between);
        presetBar.setBounds (left + (between - presetWidth) / 2, y, presetWidth, barHeight);
    }

    void EditorBase::layOutLayoutHeader (float s, juce::Rectangle<int> content)
    {
        lookAndFeel.scale = s;
        lookAndFeel.compact = true;

        // In layout mode s is the content width divided by designWidth, so this equals the design
        // width. The 900 and 680 thresholds therefore depend on the design, not on the window.
        const auto designUnitsWide = (float) content.getWidth() / s;

        // The extents of the texts that vt::drawHeader draws at the left.
        auto nameEnd = kernedWidth (vt::getBrandFont (17.0f, vt::brandLight), 0.3f, juce::String ("Aurelle").toUpperCase()) + 14.0f;

        if (designUnitsWide >= 900.0f)
            nameEnd += kernedWidth (vt::getBrandFont (10.0f, vt::brandRegular), 0.26f, juce::String ("Space reverb").toUpperCase()) + 14.0f;

        nameEnd += 20.0f;

        const auto markArea = designUnitsWide >= 680.0f ? vt::getWordMarkWidth (12.5f) + 24.0f : 56.2f;
        const auto right = designUnitsWide - markArea - 256.0f;
        const auto presetWidth = juce::jmin (right - nameEnd - 8.0f, 244.0f);
        const auto centred = designUnitsWide / 2.0f - presetWidth / 2.0f;
        // The preset bar is centred unless that would overlap the name. In that case it starts
        // where the name ends; otherwise it is shifted left so it ends by right.
        const auto presetX = nameEnd > centred ? nameEnd : juce::jmin (right - presetWidth, centred);

        const auto toPixels = [s, origin = content.getPosition()] (float x, float y, float w, float h)
        {
            // Each of x, y, w and h is rounded on its own, so a right edge can differ by a pixel
            // from rounding x + w.
            return juce::Rectangle<int> (nearest (x * s), nearest (y * s), nearest (w * s), nearest (h * s)) + origin;
        };

        presetBar.setBounds (toPixels (presetX, 7.0f, presetWidth, 22.0f));
        // The random bar is 248 units wide and ends exactly where the mark area begins.
        randomBar.setBounds (toPixels (designUnitsWide - markArea - 156.0f - 92.0f, 7.0f, 248.0f, 22.0f));
    }

    //==============================================================================
    void EditorBase::paint (juce::Graphics& g)
    {
        const auto content = getContentBounds();

        // Only a letterboxed window has margins outside the content, and only then are they
        // filled.
        if (content != getLocalBounds())
            g.fillAll (vt::theme::background);

        // The saved state keeps the origin and clip from reaching the children's painting.
        // paintBody gets the body in content coordinates.
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (content.getPosition());
        g.reduceClipRegion (content.withZeroOrigin());
        paintBackgroundLayer (g, getScale());
        paintBody (g, getBodyBounds() - content.getPosition());
    }

    void EditorBase::paintBackgroundLayer (juce::Graphics& g, float s)
    {
        const auto width = getContentBounds().getWidth();
        const auto height = getContentBounds().getHeight();
        const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto layerWidth = nearest ((float) width * pixelScale);
        const auto layerHeight = nearest ((float) height * pixelScale);

        // An empty layer, or one with more pixels than largestBackgroundLayer, is not kept: the
        // background is painted directly on every frame.
        if (layerWidth <= 0 || layerHeight <= 0 || (juce::int64) layerWidth * layerHeight > largestBackgroundLayer)
        {
            backgroundLayer = {};
            paintBackground (g);
            return;
        }

        // invalidateBackground leaves an invalid image of width 0, which fails the size test, so
        // the next paint renders the layer again.
        if (backgroundLayer.getWidth() != layerWidth || backgroundLayer.getHeight() != layerHeight || backgroundLayerSize != juce::Point<int> (width, height) || backgroundLayerScale != s)
        {
            // Opaque, as the base fill covers everything: compositing it is a copy, not a blend.
            backgroundLayer = juce::Image (juce::Image::RGB, layerWidth, layerHeight, false, juce::SoftwareImageType());
            backgroundLayerSize = { width, height };
            backgroundLayerScale = s;
            ++backgroundRenders;

            juce::Graphics layer (backgroundLayer);
            // The background is painted in logical units scaled to physical pixels. A content 872
            // wide at pixel scale 2 gives a 1744-pixel layer drawn at scale 2.
            layer.addTransform (juce::AffineTransform::scale ((float) layerWidth / (float) width,
                                                              (float) layerHeight / (float) height));
            paintBackground (layer);
        }

        // Maps the layer's pixels one to one onto the physical pixels: no resampling.
        g.drawImageTransformed (backgroundLayer,
                                juce::AffineTransform::scale ((float) width / (float) layerWidth,
                                                              (float) height / (float) layerHeight));
    }

    // The steps are painted in order, each over the last: base fill, backdrop, a darkening
    // gradient from 18 % at the top to 90 % at the bottom, the accent border, the header, then the
    // unchanging painter.
    void EditorBase::paintBackground (juce::Graphics& g)
    {
        const auto s = getScale();
        const auto bounds = getContentBounds().withZeroOrigin().toFloat();

        g.setColour (vt::theme::background);
        g.fillRect (bounds);
        paintBackdrop (g);

        juce::ColourGradient shade (vt::theme::background.withAlpha (0.18f), 0.0f, 0.0f,
                                    vt::theme::background.withAlpha (0.9f), 0.0f, bounds.getHeight(), false);
        shade.addColour (0.28, vt::theme::background.withAlpha (0.38f));
        shade.addColour (0.55, vt::theme::background.withAlpha (0.62f));
        g.setGradientFill (shade);
        g.fillRect (bounds);

        g.setGradientFill (juce::ColourGradient (vt::theme::accentLight.withAlpha (0.22f), 0.0f, 0.0f,
                                                 vt::theme::accentLight.withAlpha (0.04f), 0.0f, bounds.getHeight(), false));
        // The border is at least one pixel wide, even at small scales.
        g.drawRect (bounds, juce::jmax (0.75f * s, 1.0f));

        vt::drawHeader (g, { 0.0f, 0.0f, bounds.getWidth(), juce::jmax (0.0f, 36.0f * s) }, s, 0.0f);

        if (unchangingBodyPainter != nullptr)
            unchangingBodyPainter (g);
    }

    void EditorBase::setUnchangingBodyPainter (std::function<void (juce::Graphics&)> painter)
    {
        // The painter runs only while the cached layer is being rendered, so anything it draws
        // differently shows only after invalidateBackground.
        unchangingBodyPainter = std::move (painter);
        invalidateBackground();
    }

    void EditorBase::invalidateBackground()
    {
        backgroundLayer = {};
    }

    void EditorBase::paintBackdrop (juce::Graphics& g)
    {
        const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto area = getContentBounds().withZeroOrigin();
        // The backdrop is requested at the area's size times the context's pixel scale, so the
        // shared cache keys its entries by that pixel size.
        const auto image = BackdropCache::getShared().get (backdropName, nearest ((float) area.getWidth() * pixelScale),
                                                           nearest ((float) area.getHeight() * pixelScale));

        if (!image.isValid())
            return;

        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.setOpacity (1.0f);
        // stretchToFit fits the cached picture to the area; scaleToCover has already cropped it to
        // that aspect.
        g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    void EditorBase::paintOverChildren (juce::Graphics& g)
    {
        // Nothing is drawn while no drag is over the editor, because the drag callbacks clear the
        // highlight to an empty rectangle.
        if (dropHighlight.getWidth() < 1 || dropHighlight.getHeight() < 1)
            return;

        const auto s = getScale();
        const auto area = dropHighlight.toFloat();
        g.setColour (juce::Colour (processor.getAccentColour()));
        // The frame is inset by s on every side, with corners of radius 4 × s and a stroke 1.5 × s
        // wide.
        g.drawRoundedRectangle ({ area.getX() + s, area.getY() + s, juce::jmax (0.0f, area.getWidth() - 2.0f * s),
                                  juce::jmax (0.0f, area.getHeight() - 2.0f * s) },
                                4.0f * s, 1.5f * s);
    }

    //==============================================================================
    void EditorBase::initialiseLayout (const vt::layout::Result& result)
    {
        // Layout mode hides the advanced button; resized and getContentBounds then take the layout
        // paths.
        usesLayout = true;
        advancedButton.setVisible (false);
        layoutResult = &result;

        // Section dice randomize only the parameters the processor reports as randomizable.
        sectionDice.attach (
            *this, result,
            [this] (const juce::String& parameterId)
            { return processor.isRandomizable (parameterId); },
            [this] (const juce::String&, const juce::StringArray& parameterIds)
            { processor.randomizeSection (parameterIds); },
            {}, sectionDiceHelp);

        for (auto& entry : sectionDice.entries)
            vt::KeyedComponentImage::attachFollowingRepaints (*entry.button);

        presetBar.useLayout();
        randomBar.useLayout();

        designWidth = result.width;
        designHeight = result.height;

        // The limits of setResizeLimits, on a constrainer that also keeps the resize corner on
        // the display.
        sizeConstrainer.setSizeLimits (nearest (0.6f * (float) designWidth), nearest (0.6f * (float) designHeight),
                                       nearest (2.5f * (float) designWidth), nearest (2.5f * (float) designHeight));

        if (designHeight > 0)
            sizeConstrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);

        setConstrainer (&sizeConstrainer);
        setResizable (true, true);

        hostSizes.startFollowing (designWidth, designHeight);
        // setSize comes last, so the resize it triggers already finds the layout, the design size
        // and the constrainer in place.
        setSize (designWidth, designHeight);
    }

    //==============================================================================
    juce::Point<int> EditorBase::getFittingSize (juce::Point<int> hostSize) const
    {
        return hostSizes.getFittingSize (hostSize);
    }

    //==============================================================================
    bool EditorBase::isAcceptedDropFile (const juce::String& path)
    {
        // An empty path is rejected outright. Any other path must name an existing file with one
        // of the listed audio extensions.
        if (path.isEmpty())
            return false;

        const juce::File file (path);
        return file.existsAsFile() && file.hasFileExtension ("wav;aif;aiff;flac;ogg;mp3");
    }

    bool EditorBase::isInterestedInFileDrag (const juce::StringArray& files)
    {
        // Without a handler no drag is accepted, so no highlight ever appears.
        if (!onFileDropped)
            return false;

        for (const auto& path : files)
            if (isAcceptedDropFile (path))
                return true;

        return false;
    }

    void EditorBase::updateDropHighlight (juce::Point<int> position)
    {
        // The highlight is getDropArea's rectangle when that function is set, otherwise the whole
        // body. The editor repaints only when the rectangle changes.
        const auto highlight = getDropArea ? getDropArea (position) : getBodyBounds();

        if (highlight != dropHighlight)
        {
            dropHighlight = highlight;
            repaint();
        }
    }

    void EditorBase::fileDragEnter (const juce::StringArray&, int x, int y)
    {
        updateDropHighlight ({ x, y });
    }

    void EditorBase::fileDragMove (const juce::StringArray&, int x, int y)
    {
        updateDropHighlight ({ x, y });
    }

    void EditorBase::fileDragExit (const juce::StringArray&)
    {
        dropHighlight = {};
        repaint();
    }

    void EditorBase::filesDropped (const juce::StringArray& files, int x, int y)
    {
        dropHighlight = {};
        repaint();

        // Only the first accepted file is handed on. The loop returns there even without a
        // handler, so any later files are ignored.
        for (const auto& path : files)
        {
            if (isAcceptedDropFile (path))
            {
                if (onFileDropped)
                    onFileDropped (juce::File (path), { x, y });

                return;
            }
        }
    }
}
