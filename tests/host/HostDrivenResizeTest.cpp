// The built bundle's editor in a host that resizes the view to whatever its window has become,
// without asking the view first, as some Linux DAWs do when their user drags the window's edge:
// a host that takes the editor's request ends at the fitting size, and a host that keeps its own
// size shows the whole design centred in it. Screenshots of the X screen are kept for a person.

#include "host/DirectViewHost.h"
#include "host/EditorDesign.h"
#include "host/HostedEditorFixture.h"

#include <gtest/gtest.h>

namespace
{
    using aurelle_host::DirectViewHost;
    using aurelle_host::expectTheDesignOnScreen;

    // The editor's plain background (its darkest theme colour), which fills what the design leaves.
    const juce::Colour background (0xff0c0d10);

    class HostDrivenResize : public aurelle_host::HostedEditor
    {
    protected:
        std::unique_ptr<DirectViewHost> openView (DirectViewHost::Answer answer)
        {
            auto host = std::make_unique<DirectViewHost> (juce::File (AURELLE_VST3_BINARY), answer, juce::Point<int> (16, 16));

            if (host->isOpen())
            {
                // Painted, and the answer to the view's first request (its size as it is attached)
                // in, so that it cannot land in the middle of a test.
                aurelle_host::pumpHostMessagesUntil ([&]
                                                     { return aurelle_host::countPainted (grabArea (host->getScreenArea())) > 0 && !host->hasAnswersOnTheirWay(); },
                                                     8000);
                settle (*host);
            }

            return host;
        }

        juce::Image settle (const DirectViewHost& host)
        {
            return waitForStableScreen ([&host]
                                        { return host.getScreenArea(); });
        }

        // Pixels of an area of a picture that are not the plain background.
        static int notBackground (const juce::Image& image, juce::Rectangle<int> area)
        {
            int count = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    count += std::abs (p.getRed() - background.getRed()) > 2 || std::abs (p.getGreen() - background.getGreen()) > 2 || std::abs (p.getBlue() - background.getBlue()) > 2
                                 ? 1
                                 : 0;
                }
            return count;
        }

        // Checks a screenshot of a window the host keeps at an off-ratio size: the design, whole, in
        // the centred area that fits both ways, and nothing but the background around it.
        void expectTheDesignInside (const juce::Image& image, juce::Rectangle<int> design)
        {
            ASSERT_TRUE (image.getBounds().contains (design));
            expectTheDesignOnScreen (image.getClippedImage (design), (float) design.getWidth() / aurelle_host::designWidth);

            juce::RectangleList<int> around (image.getBounds());
            around.subtract (design);
            for (const auto& margin : around)
                EXPECT_EQ (notBackground (image, margin), 0) << margin.toString();
        }
    };

    // A host that keeps its size from the start, and one that answers the first request after its
    // user's resize only after the editor has given up waiting, and keeps its size from then on:
    // each refused request ends with the whole design centred in the host's window.
    TEST_F (HostDrivenResize, aHostThatKeepsItsSizeShowsTheWholeDesignCentredInIt)
    {
        struct Case
        {
            const char* name;
            DirectViewHost::Answer answer;
            std::vector<juce::Point<int>> wider; // the requests while the window is wider
        };

        // Wider than the design: asked for the size the width leads to, refused, and back; the
        // host that answers that late and then the return has taken them, and is asked again.
        const Case cases[] = {
            { "never", DirectViewHost::Answer::never, { { 1500, 578 }, { 1500, 504 } } },
            { "late-once", DirectViewHost::Answer::lateOnceThenNever, { { 1500, 578 }, { 1500, 504 }, { 1500, 578 }, { 1500, 504 } } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto host = openView (c.answer);
            ASSERT_TRUE (host->isOpen()) << host->getError();
            screenshot (host->getScreenArea(), juce::String ("design-size-") + c.name);
            // JUCE's wrapper asks for the editor's size once as the view is attached.
            const auto opening = host->getRequests().size();
            const auto since = [&]
            { return std::vector<juce::Point<int>> (host->getRequests().begin() + (std::ptrdiff_t) opening, host->getRequests().end()); };
            const auto askedFor = [&] (size_t count)
            {
                return aurelle_host::pumpHostMessagesUntil ([&]
                                                            { return host->getRequests().size() >= opening + count && !host->hasAnswersOnTheirWay(); },
                                                            20000);
            };

            host->resizeWindow ({ 1500, 504 });
            EXPECT_TRUE (askedFor (c.wider.size()));
            EXPECT_EQ (since(), c.wider);
            settle (*host);
            expectTheDesignInside (screenshot (host->getScreenArea(), juce::String ("wider-kept-") + c.name), { 96, 0, 1308, 504 });

            // Taller: the height moved further, so the request is for the size it leads to.
            auto expected = c.wider;
            expected.insert (expected.end(), { { 2180, 840 }, { 1500, 900 } });
            host->resizeWindow ({ 1500, 900 });
            EXPECT_TRUE (askedFor (expected.size()));
            EXPECT_EQ (since(), expected);
            settle (*host);
            expectTheDesignInside (screenshot (host->getScreenArea(), juce::String ("taller-kept-") + c.name), { 0, 161, 1500, 578 });
            EXPECT_EQ (since(), expected);
        }
    }

    // However long the host takes to answer, on a machine of any speed: the editor may give up
    // waiting and go back to the host's size, which is a request of its own, but the host's late
    // answer shows it takes requests, and the editor asks again.
    TEST_F (HostDrivenResize, aHostThatTakesTheRequestAtOnceLaterOrSlowlyEndsAtTheFittingSize)
    {
        for (const auto answer : { DirectViewHost::Answer::atOnce, DirectViewHost::Answer::later, DirectViewHost::Answer::slowly })
        {
            const juce::String how (answer == DirectViewHost::Answer::atOnce ? "at-once" : answer == DirectViewHost::Answer::later ? "later"
                                                                                                                                   : "slowly");
            SCOPED_TRACE (how);
            const auto host = openView (answer);
            ASSERT_TRUE (host->isOpen()) << host->getError();
            const auto opening = host->getRequests().size();

            // Each size the host ends at is the last one asked for, and the editor fills it.
            const auto endsAt = [&] (juce::Point<int> fitting)
            {
                return aurelle_host::pumpHostMessagesUntil ([&]
                                                            { return host->getWindowSize() == fitting && host->getRequests().back() == fitting; },
                                                            20000);
            };

            // What the host was asked for, and what it holds, for a failure's message.
            const auto history = [&]
            {
                juce::StringArray sizes;
                for (auto i = opening; i < host->getRequests().size(); ++i)
                    sizes.add (host->getRequests()[i].toString());
                return "asked for " + sizes.joinIntoString ("; ") + ", the window at " + host->getWindowSize().toString();
            };

            host->resizeWindow ({ 1500, 504 });
            ASSERT_TRUE (endsAt ({ 1500, 578 })) << history();
            settle (*host);
            auto image = screenshot (host->getScreenArea(), "wider-" + how);
            expectTheDesignOnScreen (image, 1500.0f / aurelle_host::designWidth);
            EXPECT_EQ (host->getWindowSize(), juce::Point<int> (1500, 578));

            // From there the bottom edge dragged down alone: the height leads.
            host->resizeWindow ({ 1500, 700 });
            ASSERT_TRUE (endsAt ({ 1817, 700 })) << history();
            settle (*host);
            image = screenshot (host->getScreenArea(), "taller-" + how);
            expectTheDesignOnScreen (image, 1817.0f / aurelle_host::designWidth);
            EXPECT_EQ (host->getWindowSize(), juce::Point<int> (1817, 700));

            // A host that answers in time is asked once a size; a slow one at most once more, after
            // its late answer has shown that it answers.
            if (answer == DirectViewHost::Answer::atOnce)
                EXPECT_EQ (host->getRequests().size(), opening + 2);
            else
                EXPECT_LE (host->getRequests().size(), opening + 2 + 2 * 2);
        }
    }
} // namespace
