// The product editor at a size a host forces on it without asking first, as hosts that resize
// the view to whatever their window has become do: the design drawn whole at the scale that fits
// both ways, centred on the plain background, and the host asked once for the fitting size.

#include "editors/HostSizeRequests.h"
#include "editors/product/CanyonBloomEditor.h"
#include "reverb/CanyonBloomProcessor.h"
#include "tests/editors/EditorTestSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorFixture.h"
#include "tests/ui/RenderHarness.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace juce
{
    // Sizes in a failure's message as sizes, not bytes.
    static void PrintTo (const Point<int>& size, std::ostream* out)
    {
        *out << size.toString();
    }
}

namespace
{
    using canyon_bloom::CanyonBloomEditor;

    // Only a fault reaches it: the editor asks within a few of its timers' turns.
    constexpr int generous = 20000;

    // What JUCE's VST3 wrapper is to the editor: a parent that the host sizes (the editor follows
    // without that counting as a request), and that takes any change of the editor's own size
    // as a request to the host, which resizes to it at once, a moment later, or not at all.
    struct HostView final : juce::Component
    {
        enum class Answer
        {
            atOnce,
            later,
            never
        };

        enum class First
        {
            likeTheRest,
            // Slower than the editor's patience, on any machine: held until the editor asks for
            // something else, then it and that request are answered in the order they came.
            heldUntilTheNextRequest,
            // The same, and held on until more than half the longest patience has passed since it
            // came: so slow that twice as long would be more than the editor ever waits.
            heldUntilTheNextRequestAndLonger
        };

        HostView (ambient::EditorBase& editorToHold, Answer hostAnswer, First firstAnswer = First::likeTheRest) :
            editor (editorToHold), answer (hostAnswer), holdsTheFirst (firstAnswer != First::likeTheRest),
            holdsLonger (firstAnswer == First::heldUntilTheNextRequestAndLonger)
        {
            addAndMakeVisible (editor);
            setSize (editor.getWidth(), editor.getHeight());
        }

        ~HostView() override { removeChildComponent (&editor); }

        // The host's window became this size: the view is told, and the editor with it.
        void hostResize (int width, int height)
        {
            const juce::ScopedValueSetter<bool> resizing (sizingEditor, true);
            setSize (width, height);
            editor.setBounds (0, 0, width, height);
        }

        void childBoundsChanged (juce::Component*) override
        {
            if (sizingEditor)
                return;

            const juce::Point<int> requested (editor.getWidth(), editor.getHeight());
            requests.push_back (requested);

            if (holdsTheFirst)
            {
                if (!held)
                {
                    held = requested;
                    heldSince = juce::Time::getMillisecondCounter();
                    return;
                }

                holdsTheFirst = false;
                const auto first = *std::exchange (held, std::nullopt);
                const auto longer = (juce::uint32) (ambient::HostSizeRequests::longestPatienceMilliseconds / ambient::HostSizeRequests::lateHostPatience + 1);
                answerBothAfter (holdsLonger ? heldSince + longer : 0, first, requested);
            }
            else if (answer == Answer::atOnce)
                setSize (requested.x, requested.y);
            else if (answer == Answer::later)
                answerLater (requested);
        }

        void answerLater (juce::Point<int> size)
        {
            ++answersOnTheirWay;
            juce::MessageManager::callAsync ([view = SafePointer<HostView> (this), size, rounding = answerRounding]
                                             {
                                                 if (view != nullptr)
                                                 {
                                                     --view->answersOnTheirWay;
                                                     view->hostResize (size.x + rounding, size.y + rounding);
                                                 } });
        }

        // Both in the order given, once the millisecond counter has reached the time.
        void answerBothAfter (juce::uint32 due, juce::Point<int> first, juce::Point<int> second)
        {
            if (juce::Time::getMillisecondCounter() >= due)
            {
                answerLater (first);
                answerLater (second);
                return;
            }

            ++answersOnTheirWay;
            juce::Timer::callAfterDelay ((int) (due - juce::Time::getMillisecondCounter()) + 1,
                                         [view = SafePointer<HostView> (this), due, first, second]
                                         {
                                             if (view != nullptr)
                                             {
                                                 --view->answersOnTheirWay;
                                                 view->answerBothAfter (due, first, second);
                                             } });
        }

        // Nothing is left to happen until the host's user resizes: no answer on its way, and no
        // timer of the editor's still to run (one that asks, or one that gives up waiting).
        bool hasSettled() const { return answersOnTheirWay == 0 && !editor.isWaitingForTheHost(); }

        bool settle() const
        {
            return aurelle_test::pumpMessagesUntil ([this]
                                                    { return hasSettled(); },
                                                    generous);
        }

        juce::Point<int> getSize() const { return getLocalBounds().getBottomRight(); }

        ambient::EditorBase& editor;
        const Answer answer;
        bool holdsTheFirst;
        const bool holdsLonger;
        juce::uint32 heldSince = 0;
        int answerRounding = 0; // a host that answers a moment later may round the size its own way
        bool sizingEditor = false;
        int answersOnTheirWay = 0;
        std::vector<juce::Point<int>> requests;
        std::optional<juce::Point<int>> held;
    };

    struct HostSizeCase
    {
        const char* name;
        juce::Point<int> hostSize;
        juce::Rectangle<int> content; // the design's ratio, centred, touching the limiting sides
        juce::Point<int> fitting; // the side that moved further leads, within 0.6 to 2.5 times
    };

    void PrintTo (const HostSizeCase& c, std::ostream* out)
    {
        *out << c.name << " " << c.hostSize.toString();
    }

    // 872 × 336 design units; from the design size, at 1500 × 504 the width moved further
    // (ln 1.72 against ln 1.5), at 872 × 600 the height did.
    const HostSizeCase hostSizes[] = {
        { "wider", { 1500, 504 }, { 96, 0, 1308, 504 }, { 1500, 578 } },
        { "taller", { 872, 600 }, { 0, 132, 872, 336 }, { 1557, 600 } },
        { "widerBeyondTheLargest", { 3000, 800 }, { 462, 0, 2076, 800 }, { 2180, 840 } },
        { "tallerBelowTheSmallest", { 400, 400 }, { 0, 123, 400, 154 }, { 523, 202 } },
    };

    class ProductEditorAtHostSize : public aurelle_test::ProcessorFixture, public ::testing::WithParamInterface<HostSizeCase>
    {
    protected:
        std::unique_ptr<juce::AudioProcessorEditor> created{ processor.createEditor() };
        CanyonBloomEditor& editor = dynamic_cast<CanyonBloomEditor&> (*created);

        void expectTheFittingSizeTaken (HostView::Answer answer)
        {
            const auto& c = GetParam();
            HostView host (editor, answer);

            host.hostResize (c.hostSize.x, c.hostSize.y);
            EXPECT_EQ (editor.getContentBounds(), c.content); // until the request is answered

            ASSERT_TRUE (host.settle());
            // Asked once, and nothing more once the host has answered.
            ASSERT_EQ (host.requests.size(), 1u);
            EXPECT_EQ (host.requests.front(), c.fitting);
            EXPECT_EQ (host.getSize(), c.fitting);
            EXPECT_EQ (editor.getLocalBounds().getBottomRight(), c.fitting);
            EXPECT_EQ (editor.getContentBounds(), editor.getLocalBounds());
        }

        // The next case's host size: somewhere else off the ratio to resize to from this one.
        static const HostSizeCase& nextCase (const HostSizeCase& c)
        {
            const auto count = std::size (hostSizes);
            size_t i = 0;
            while (i < count && hostSizes[i].name != c.name)
                ++i;
            return hostSizes[(i + 1) % count];
        }

        // Every child the editor lays out: the bars, the help bar, the dice and the views.
        std::vector<juce::Component*> laidOutChildren()
        {
            std::vector<juce::Component*> children;

            for (auto* child : editor.getChildren())
                if (child->isVisible() && dynamic_cast<juce::ResizableCornerComponent*> (child) == nullptr)
                    children.push_back (child);

            return children;
        }
    };

    TEST_P (ProductEditorAtHostSize, theDesignFitsBothWaysCentredWithEveryControlInItsCell)
    {
        const auto& c = GetParam();
        editor.setSize (c.hostSize.x, c.hostSize.y);

        const auto content = editor.getContentBounds();
        EXPECT_EQ (content, c.content);
        const auto s = editor.getScale();
        EXPECT_FLOAT_EQ (s, (float) c.content.getWidth() / 872.0f);

        for (const auto& [name, view] : editor.getViews())
            EXPECT_EQ (view->getBounds(), editor.getLayout().getCellBounds (name, s) + content.getPosition()) << name;

        for (auto* child : laidOutChildren())
            EXPECT_TRUE (content.contains (child->getBounds())) << child->getName() << " at " << child->getBounds().toString();

        // The resize corner sits under the grip the help bar draws, in the design's corner.
        ASSERT_NE (editor.resizableCorner, nullptr);
        EXPECT_EQ (editor.resizableCorner->getBounds().getBottomRight(), content.getBottomRight());

        // The help bar keeps to the foot of the design, clear of every control above it.
        const auto help = editor.getHelpBar().getBounds();
        EXPECT_EQ (help.getBottom(), content.getBottom());
        for (const auto& [name, view] : editor.getViews())
            EXPECT_FALSE (help.intersects (view->getBounds())) << name;
    }

    TEST_P (ProductEditorAtHostSize, itPaintsWhatItPaintsAtTheFittingSizeWithPlainBackgroundAround)
    {
        const auto& c = GetParam();

        // The design alone at the scale the host's size gives it.
        editor.setSize (c.content.getWidth(), c.content.getHeight());
        ASSERT_EQ (editor.getContentBounds(), editor.getLocalBounds());
        const auto alone = vt::test::renderComponent (editor);

        editor.setSize (c.hostSize.x, c.hostSize.y);
        const auto forced = vt::test::renderComponent (editor);
        vt::test::ScopedFailureDump dump (forced, "forced");

        const vt::test::PixelProbe probe (forced);
        juce::RectangleList<int> margins (forced.getBounds());
        margins.subtract (c.content);
        for (const auto& margin : margins)
            EXPECT_EQ (probe.countDifferent (margin, vt::theme::background, 0), 0) << margin.toString();

        const auto inside = forced.getClippedImage (c.content);
        int largest = 0, beyondRounding = 0;
        for (int y = 0; y < alone.getHeight(); ++y)
            for (int x = 0; x < alone.getWidth(); ++x)
            {
                const auto p = alone.getPixelAt (x, y);
                const auto q = inside.getPixelAt (x, y);
                const auto d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                           std::abs (p.getBlue() - q.getBlue()) });
                largest = std::max (largest, d);
                beyondRounding += d > 2 ? 1 : 0;
            }

        // The same pictures at the same scale; JUCE 7.0.5 draws a few antialiased stroke pixels
        // differently at another device position.
        EXPECT_LE (largest, 32);
        EXPECT_LE (beyondRounding, 48);
    }

    TEST_P (ProductEditorAtHostSize, aHostThatTakesTheRequestAtOnceEndsAtTheFittingSize)
    {
        expectTheFittingSizeTaken (HostView::Answer::atOnce);
    }

    TEST_P (ProductEditorAtHostSize, aHostThatTakesTheRequestAMomentLaterEndsAtTheFittingSize)
    {
        expectTheFittingSizeTaken (HostView::Answer::later);
    }

    // A host that takes a request only after the editor has given up waiting for it, and then
    // the editor's return to its own size, takes requests: the editor asks again and waits longer
    // than that host took. From then on every request ends where the host leaves it: at the size
    // asked for when it answers, with the whole design inside its own size when it refuses.
    TEST_P (ProductEditorAtHostSize, aHostThatAnsweredLateOnceEndsEveryRequestAsItAnswersFromThenOn)
    {
        const auto& c = GetParam();
        const auto& next = nextCase (c);

        for (const auto answer : { HostView::Answer::later, HostView::Answer::never })
        {
            const auto refuses = answer == HostView::Answer::never;
            SCOPED_TRACE (refuses ? "then refuses" : "then answers");
            std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
            auto& editorOfTheCase = dynamic_cast<CanyonBloomEditor&> (*made);
            HostView host (editorOfTheCase, answer, HostView::First::heldUntilTheNextRequest);

            const auto expectTheEnd = [&] (const HostSizeCase& size)
            {
                const auto end = editorOfTheCase.getLocalBounds().getBottomRight();
                EXPECT_EQ (host.getSize(), end);

                if (refuses)
                {
                    EXPECT_EQ (host.requests.back(), size.hostSize);
                    EXPECT_EQ (end, size.hostSize);
                    EXPECT_EQ (editorOfTheCase.getContentBounds(), size.content);
                }
                else
                {
                    EXPECT_EQ (host.requests.back(), end);
                    EXPECT_EQ (editorOfTheCase.getContentBounds(), editorOfTheCase.getLocalBounds());
                }
            };

            host.hostResize (c.hostSize.x, c.hostSize.y);
            ASSERT_TRUE (host.settle());

            // The fitting size, back to the host's own when no answer came, and once the host's
            // answers to both have arrived, the fitting size again: taken, or refused and back.
            ASSERT_GE (host.requests.size(), 3u) << "the editor at " << editorOfTheCase.getBounds().toString();
            EXPECT_EQ (host.requests[0], c.fitting);
            EXPECT_EQ (host.requests[1], c.hostSize);
            EXPECT_EQ (host.requests[2], c.fitting);
            EXPECT_EQ (host.requests.size(), refuses ? 4u : 3u);
            expectTheEnd (c);

            // Its user resizes it again: one request, and back when it is refused.
            const auto before = host.requests.size();
            host.hostResize (next.hostSize.x, next.hostSize.y);
            ASSERT_TRUE (host.settle());
            EXPECT_EQ (host.requests.size(), before + (refuses ? 2u : 1u));
            expectTheEnd (next);
        }
    }

    TEST_P (ProductEditorAtHostSize, aHostThatKeepsItsSizeIsAskedOnceAndGetsTheDesignInside)
    {
        const auto& c = GetParam();
        HostView host (editor, HostView::Answer::never);

        host.hostResize (c.hostSize.x, c.hostSize.y);
        ASSERT_TRUE (host.settle());

        // The fitting size, then back to the host's own, which the host takes as it is. Back at
        // the size it asked about, the editor does not ask again: that would go round in circles
        // with such a host.
        ASSERT_EQ (host.requests.size(), 2u);
        EXPECT_EQ (host.requests[0], c.fitting);
        EXPECT_EQ (host.requests[1], c.hostSize);
        EXPECT_EQ (editor.getLocalBounds().getBottomRight(), c.hostSize);
        EXPECT_EQ (editor.getContentBounds(), c.content);
    }

    // A host that keeps its size, whose user drags its window on through the size the editor had
    // asked for (a pixel off, as a host's rounding would answer it) to another size off the ratio:
    // the drag is not a late answer, and the next request refused ends with the design inside.
    TEST_P (ProductEditorAtHostSize, aDragThroughTheSizeAskedForIsNoAnswer)
    {
        const auto& c = GetParam();
        const auto& next = nextCase (c);
        HostView host (editor, HostView::Answer::never);

        host.hostResize (c.hostSize.x, c.hostSize.y);
        ASSERT_TRUE (host.settle());
        ASSERT_EQ (host.requests.size(), 2u);

        host.hostResize (c.fitting.x + 1, c.fitting.y + 1);
        host.hostResize (next.hostSize.x, next.hostSize.y);
        ASSERT_TRUE (host.settle());
        ASSERT_EQ (host.requests.size(), 4u) << "the editor at " << editor.getBounds().toString();
        EXPECT_EQ (host.requests[3], next.hostSize);
        EXPECT_EQ (editor.getLocalBounds().getBottomRight(), next.hostSize);
        EXPECT_EQ (editor.getContentBounds(), next.content);
    }

    INSTANTIATE_TEST_SUITE_P (OffTheRatio, ProductEditorAtHostSize, ::testing::ValuesIn (hostSizes),
                              [] (const ::testing::TestParamInfo<HostSizeCase>& size)
                              { return std::string (size.param.name); });

    class ProductEditorSizes : public aurelle_test::ProcessorFixture
    {
    protected:
        std::unique_ptr<juce::AudioProcessorEditor> created{ processor.createEditor() };
        CanyonBloomEditor& editor = dynamic_cast<CanyonBloomEditor&> (*created);
    };

    TEST_F (ProductEditorSizes, aConstrainedSizeFillsTheEditorAndAsksNothing)
    {
        HostView host (editor, HostView::Answer::atOnce);

        // Sizes the corner grip's constrainer gives: the ratio rounded to whole pixels.
        for (const auto size : { juce::Point<int> (1000, 385), juce::Point<int> (523, 202), juce::Point<int> (2180, 840),
                                 juce::Point<int> (1308, 504) })
        {
            host.hostResize (size.x, size.y);
            EXPECT_EQ (editor.getContentBounds(), editor.getLocalBounds()) << size.toString();
            EXPECT_FLOAT_EQ (editor.getScale(), (float) size.x / 872.0f);
        }

        ASSERT_TRUE (host.settle());
        EXPECT_TRUE (host.requests.empty());
    }

    TEST_F (ProductEditorSizes, theFittingSizeFollowsTheSideThatMovedFurtherFromTheHostsSizeBefore)
    {
        HostView host (editor, HostView::Answer::atOnce);
        host.hostResize (1308, 504); // fits: the host's size from now on

        // Dragging the bottom edge down only: the height leads and the width follows it.
        EXPECT_EQ (editor.getFittingSize ({ 1308, 600 }), juce::Point<int> (1557, 600));
        // Dragging the right edge in only: the width leads.
        EXPECT_EQ (editor.getFittingSize ({ 1000, 504 }), juce::Point<int> (1000, 385));
        // A corner drag further out than up: the width leads.
        EXPECT_EQ (editor.getFittingSize ({ 1700, 520 }), juce::Point<int> (1700, 655));
    }

    // A window manager resizing the window while its user drags the right edge gives size after
    // size at the height the drag started with, and the host's answers to the requests (a pixel
    // off, rounded its own way) come in between: the width leads all the way, in and out.
    TEST_F (ProductEditorSizes, aDragOfTheRightEdgeIsFollowedByTheWidth)
    {
        HostView host (editor, HostView::Answer::later);
        host.answerRounding = 1;
        const auto dragTo = [&] (std::initializer_list<int> widths)
        {
            const auto before = host.requests.size();
            for (const auto width : widths) // faster than a size settles: one request
                host.hostResize (width, 336);
            // Until the host's answer has arrived: the editor takes its requested size at once,
            // and an answer still on its way would land in the middle of the next drag.
            EXPECT_TRUE (aurelle_test::pumpMessagesUntil ([&]
                                                          { return host.requests.size() > before && host.getLocalBounds() == editor.getBounds() && editor.getContentBounds() == editor.getLocalBounds(); },
                                                          generous));
            return host.requests.back();
        };

        EXPECT_EQ (dragTo ({ 940, 960, 980 }), juce::Point<int> (980, 378));
        EXPECT_EQ (dragTo ({ 1020 }), juce::Point<int> (1020, 393));
        EXPECT_EQ (dragTo ({ 1000, 960 }), juce::Point<int> (960, 370));
        EXPECT_EQ (host.requests.size(), 3u);
    }

    // One stall of a host under load, however long, makes the editor wait for that host's
    // answers no longer than the longest patience from then on, and a request it refuses later
    // still ends with the design inside its size.
    TEST_F (ProductEditorSizes, aHostThatOnceAnsweredVeryLateIsWaitedForNoLongerThanTheLongestPatience)
    {
        using ambient::HostSizeRequests;
        const auto& c = hostSizes[0];
        HostView host (editor, HostView::Answer::never, HostView::First::heldUntilTheNextRequestAndLonger);
        EXPECT_EQ (editor.getPatienceWithTheHost(), HostSizeRequests::answerMilliseconds);

        host.hostResize (c.hostSize.x, c.hostSize.y);
        ASSERT_TRUE (host.settle());

        // The fitting size, back to the host's own, both taken long after, the fitting size
        // again, refused, and back.
        const std::vector<juce::Point<int>> expected{ c.fitting, c.hostSize, c.fitting, c.hostSize };
        EXPECT_EQ (host.requests, expected);
        EXPECT_EQ (editor.getPatienceWithTheHost(), HostSizeRequests::longestPatienceMilliseconds);
        EXPECT_EQ (editor.getLocalBounds().getBottomRight(), c.hostSize);
        EXPECT_EQ (editor.getContentBounds(), c.content);
    }

    // The window manager ends a drag by giving the window the size under the pointer once more,
    // after the host has taken the editor's request: the editor asks again. A host that insists
    // on its size every time is asked a few times only.
    TEST_F (ProductEditorSizes, aSizeGivenAgainAfterARequestWasTakenIsAskedAboutAFewTimesAtTheMost)
    {
        HostView host (editor, HostView::Answer::atOnce);
        // Whether the editor asked about the size once more.
        const auto insist = [&]
        {
            const auto before = host.requests.size();
            host.hostResize (1200, 336);
            EXPECT_TRUE (host.settle());
            return host.requests.size() > before;
        };

        EXPECT_TRUE (insist());
        EXPECT_TRUE (insist()); // the end of a drag
        EXPECT_TRUE (insist());
        EXPECT_FALSE (insist()); // a host that insists keeps its size
        EXPECT_EQ (host.requests.size(), (size_t) ambient::HostSizeRequests::mostRequestsForOneSize);
        for (const auto& request : host.requests)
            EXPECT_EQ (request, juce::Point<int> (1200, 462));
        EXPECT_EQ (editor.getContentBounds(), juce::Rectangle<int> (164, 0, 872, 336));
    }
} // namespace

namespace
{
    // The resize corner, dragged as far as the pointer goes, keeps the editor's corner (and so the
    // grip itself) on the display, at the design's ratio.
    TEST (ProductEditorCorner, aDragPastTheScreensEdgeStopsWhereTheGripStaysOnTheDisplay)
    {
        AURELLE_REQUIRE_DISPLAY();
        canyon_bloom::CanyonBloomProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        juce::Component window;
        window.setBounds (300, 100, editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        // A host window that follows its editor, as DAWs' plug-in windows do.
        struct Follow final : juce::ComponentListener
        {
            explicit Follow (juce::Component& w) :
                window (w) {}
            void componentMovedOrResized (juce::Component& c, bool, bool resized) override
            {
                if (resized)
                    window.setSize (c.getWidth(), c.getHeight());
            }
            juce::Component& window;
        } follow (window);
        editor->addComponentListener (&follow);
        const vt::test::ScopedDesktopWindow desktop (window);

        auto* corner = editor->resizableCorner.get();
        ASSERT_NE (corner, nullptr);
        const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds())->userArea;
        const auto grip = window.getLocalArea (corner, corner->getLocalBounds()).getCentre().toFloat();
        aurelle_test::editor_support::PeerMouse mouse (window);
        mouse.dragFromTo (grip, grip + juce::Point<float> (4000.0f, 3000.0f));

        const auto onScreen = editor->getScreenBounds();
        EXPECT_GT (onScreen.getWidth(), 872);
        EXPECT_LE (onScreen.getRight(), display.getRight());
        EXPECT_LE (onScreen.getBottom(), display.getBottom());
        EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 872.0 / 336.0, 0.01);
        EXPECT_TRUE (display.contains (corner->getScreenBounds())) << corner->getScreenBounds().toString();

        // Back in, up and to the left: the grip shrinks it as before.
        const auto back = window.getLocalArea (corner, corner->getLocalBounds()).getCentre().toFloat();
        mouse.dragFromTo (back, back - juce::Point<float> (200.0f, 80.0f));
        EXPECT_LT (editor->getWidth(), onScreen.getWidth());
        editor->removeComponentListener (&follow);
    }
} // namespace
