#pragma once

#include "editors/EditorConstrainer.h"
#include "editors/HostKeyboard.h"
#include "editors/HostSizeRequests.h"
#include "editors/LookAndFeel.h"
#include "editors/PresetBar.h"
#include "editors/RandomBar.h"
#include "platform/WindowEvents.h"
#include "ui/HelpBar.h"
#include "ui/JuceCompatTimers.h"
#include "ui/ScopedDefaultLookAndFeel.h"
#include "ui/SectionDice.h"
#include "ui/layout/Result.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace ambient
{
    class BaseProcessor;

    // The framework's plug-in editor. It owns everything that is not the product's own body: the
    // 36-unit header strip with the word-mark, the preset bar and the random bar, the 26-unit help
    // bar at the foot, the look and feel, the section dice of a laid-out editor, the backdrop and
    // a frame for dropped audio files. Derived editors add their controls and fill the body
    // between header and help bar through layoutBody and paintBody.
    //
    // Geometry is in design units scaled by getScale(): the width over the design width (800 × 500
    // until initialiseLayout takes a solved layout's size). Until then the header uses the plain
    // arrangement; afterwards the layout arrangement, with resize limits of 0.6 to 2.5 times the
    // design size at a fixed aspect ratio.
    //
    // Some hosts size the view to whatever their window has become without asking the editor
    // first. At such a size the layout arrangement draws the design at the largest scale that fits
    // both ways, centred, with the plain background around it, and asks the host once to take the
    // nearest size the editor allows.
    class EditorBase : public juce::AudioProcessorEditor,
                       public juce::FileDragAndDropTarget
    {
    public:
        explicit EditorBase (BaseProcessor& processor);
        ~EditorBase() override;

        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;
        void resized() override;
        void childBoundsChanged (juce::Component* child) override;

        // Places the derived editor's controls in the body rectangle (pixels); called by resized.
        virtual void layoutBody (juce::Rectangle<int> body) = 0;
        // Paints the derived editor's body; called last by paint, with the graphics' origin at the
        // design's top-left corner (getContentBounds) and the body measured from there. Does
        // nothing by default.
        virtual void paintBody (juce::Graphics& g, juce::Rectangle<int> body);

        // Switches to the layout arrangement and sizes the editor from a solved layout: section
        // dice, the bars' layout arrangements, resizable with a corner between 0.6 and 2.5 times
        // the design size at its aspect ratio. Call once, after every control exists and has
        // been tagged; the result must outlive the editor.
        void initialiseLayout (const vt::layout::Result& result);

        // The body between header and help bar, in pixels.
        juce::Rectangle<int> getBodyBounds() const;
        // The design's width on screen over the design width; 1 when the design width is 0 or
        // less. The design fills the editor's width except at a host size off its aspect ratio.
        float getScale() const;

        // Where the design is drawn, in the editor's coordinates: the whole editor, except in the
        // layout arrangement at a size more than two pixels off the design's aspect ratio, where it
        // is the largest area of that ratio, centred.
        juce::Rectangle<int> getContentBounds() const;

        // The size to ask a host for instead of the given one: the design's aspect ratio within the
        // resize limits, following the side that moved further from the host's size before.
        juce::Point<int> getFittingSize (juce::Point<int> hostSize) const;
        // Whether the editor will still ask its host for a size, or give up waiting for an
        // answer, without the host giving it a size first; for tests.
        bool isWaitingForTheHost() const { return hostSizes.isWaiting(); }
        // How long the editor now waits for its host's answer to a request; for tests.
        int getPatienceWithTheHost() const { return hostSizes.getPatience(); }

        // The base fill, backdrop, shade, frame and header, then the derived editor's unchanging
        // body painting (setUnchangingBodyPainter), all painted with vectors at the design's size
        // on screen (getContentBounds), from the graphics' origin. Nothing in them
        // changes while the size and the scale stay (the drop highlight is drawn over the
        // children), so paint keeps them as one opaque image at the physical size and only
        // composites it; an editor too large for that gets this on every paint instead.
        void paintBackground (juce::Graphics& g);

        // The kept background picture (invalid until the first paint or when it is too large to
        // keep) and how often it was painted, for tests.
        const juce::Image& getBackgroundLayer() const noexcept { return backgroundLayer; }
        int getBackgroundRenderCount() const noexcept { return backgroundRenders; }

        // Pixels of the largest kept background, 24 MiB in RGB: the product's editor at 2.5 times
        // on a double-density display needs 22.
        static constexpr juce::int64 largestBackgroundLayer = 8 * 1024 * 1024;

        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void fileDragEnter (const juce::StringArray& files, int x, int y) override;
        void fileDragMove (const juce::StringArray& files, int x, int y) override;
        void fileDragExit (const juce::StringArray& files) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        // An existing file (not a folder) of one of the audio extensions.
        static bool isAcceptedDropFile (const juce::String& path);

        // Receives the first accepted dropped file and the drop position (editor coordinates).
        // While it is empty the editor takes no drops.
        std::function<void (const juce::File&, juce::Point<int>)> onFileDropped;
        // Optional: the rectangle to highlight while files are dragged over a position.
        std::function<juce::Rectangle<int> (juce::Point<int>)> getDropArea;

        BaseProcessor& getBaseProcessor() noexcept { return processor; }
        LookAndFeel& getAmbientLookAndFeel() noexcept { return lookAndFeel; }
        PresetBar& getPresetBar() noexcept { return presetBar; }
        RandomBar& getRandomBar() noexcept { return randomBar; }
        vt::HelpBar& getHelpBar() noexcept { return helpBar; }
        juce::TextButton& getAdvancedButton() noexcept { return advancedButton; }
        vt::SectionDice& getSectionDice() noexcept { return sectionDice; }
        int getDesignWidth() const noexcept { return designWidth; }
        int getDesignHeight() const noexcept { return designHeight; }
        bool usesLayoutArrangement() const noexcept { return usesLayout; }
        juce::Rectangle<int> getDropHighlight() const noexcept { return dropHighlight; }

        // How often the editor looks for window events left waiting: about a frame.
        static constexpr int queuedWindowEventsMilliseconds = 30;

        static constexpr const char* sectionDiceHelp = "Randomize only this section, by the Random amount; undo restores it";

    private:
        // First, so it outlives everything below: while an editor exists the kit's look is JUCE's
        // default, through which 7.0.5 resolves every typeface (menus, alerts, text editors).
        vt::ScopedDefaultLookAndFeel defaultLook;

    protected:
        // Hides juce::AudioProcessorEditor::processor with the framework's type, so derived
        // editors reach the framework's calls directly.
        BaseProcessor& processor;
        LookAndFeel lookAndFeel;
        PresetBar presetBar;
        RandomBar randomBar;
        // Hidden and not added by the base; a derived editor that shows it gets a slot in the
        // plain arrangement's header.
        juce::TextButton advancedButton{ "Advanced" };
        vt::HelpBar helpBar;
        int designWidth = 800;
        int designHeight = 500;
        bool usesLayout = false;
        juce::Rectangle<int> dropHighlight;
        vt::SectionDice sectionDice;

        // The part of the derived editor's body that, like the background, changes only with the
        // size and the scale (section panels and their titles): painted last by paintBackground,
        // so it is kept in the background picture, and before paintBody, which leaves it out.
        // Setting it makes the picture again.
        void setUnchangingBodyPainter (std::function<void (juce::Graphics&)> painter);
        // Makes the background picture again at the next paint, for when what the unchanging
        // body painter paints has changed.
        void invalidateBackground();

    private:
        void layOutPlainHeader (float s);
        void layOutLayoutHeader (float s, juce::Rectangle<int> content);
        void paintBackdrop (juce::Graphics& g);
        void paintBackgroundLayer (juce::Graphics& g, float s);
        void updateDropHighlight (juce::Point<int> position);

        EditorConstrainer sizeConstrainer;
        HostSizeRequests hostSizes{ *this };
        HostKeyboard hostKeyboard{ *this };
        // Window events that a request on JUCE's X connection made outside JUCE's own handling of
        // them left in Xlib's queue, or that a host's run loop has not woken the plug-in for, wait
        // no longer than one tick (platform/WindowEvents.h).
        vt::TimedCallback queuedWindowEvents{ []
                                              { platform::WindowEvents::deliverQueued(); } };

        const vt::layout::Result* layoutResult = nullptr;

        std::function<void (juce::Graphics&)> unchangingBodyPainter;
        // The background at its physical size, with the logical size and scale it was painted
        // for: remade when any of them changes (the scale alone changes when initialiseLayout
        // sets a design size equal to the current size).
        juce::Image backgroundLayer;
        juce::Point<int> backgroundLayerSize;
        float backgroundLayerScale = 0.0f;
        int backgroundRenders = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
    };
}
