#include "processor/StateTestSupport.h"

#include "processor/EditControllerRefresh.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace aurelle_test;

namespace
{
    constexpr int velvetHall = 4;

    struct HostDisplayListener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            ++calls;
            programChanged = programChanged || details.programChanged;
            otherFlags = otherFlags || details.latencyChanged || details.parameterInfoChanged || details.nonParameterStateChanged;
        }
        int calls = 0;
        bool programChanged = false;
        bool otherFlags = false;
    };
}

class Programs : public StateFixture
{
protected:
    void SetUp() override
    {
        StateFixture::SetUp();
        processor.addListener (&host);
    }
    void TearDown() override { processor.removeListener (&host); }

    HostDisplayListener host;
};

TEST_F (Programs, listInitThenTheEightFactoryPrograms)
{
    const char* names[] = { "Init", "Paper Booth", "Wooden Study", "Stone Cellar", "Velvet Hall",
                            "Glass Plate", "Old Basilica", "Endless Cave", "Tape Drone Hold" };
    ASSERT_EQ (processor.getNumPrograms(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (processor.getProgramName (i), names[i]);
    EXPECT_EQ (processor.getProgramName (9), "");
    EXPECT_EQ (processor.getProgramName (-1), "");

    processor.changeProgramName (2, "Renamed");
    EXPECT_EQ (processor.getProgramName (2), "Wooden Study");
}

TEST_F (Programs, anIndexOffTheListChangesNothingAndSendsNothing)
{
    set ("size", 70.0f);
    ChangeCounter changes (processor);
    for (const auto index : { 9, -1, 1000 })
        processor.setCurrentProgram (index);
    pumpMessages();

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (value ("size"), 70.0f);
    EXPECT_EQ (processor.getHistorySize(), 1);
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (host.calls, 0);
}

TEST_F (Programs, switchingSetsListedValuesDefaultsTheRestAndTellsTheHostOnceTheCallHasReturned)
{
    set ("early", 90.0f);
    set ("output", -12.0f);
    processor.setCurrentProgram (5); // Glass Plate

    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getCurrentPresetName(), "Glass Plate");
    EXPECT_FLOAT_EQ (value ("early"), 0.0f);
    EXPECT_FLOAT_EQ (value ("output"), 0.0f);
    EXPECT_FLOAT_EQ (value ("type"), 3.0f);
    EXPECT_FLOAT_EQ (value ("lowcut"), 120.0f);
    // A host that made the switch through its program parameter is still inside that call.
    EXPECT_EQ (host.calls, 0) << "the host was told from inside the call that switched";

    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return host.calls > 0; },
                                    10000));
    // Two switches before the message loop comes round make one notice: by the time a message
    // posted after both has run, the notice has been delivered once.
    processor.setCurrentProgram (6);
    processor.setCurrentProgram (7);
    ASSERT_TRUE (pumpMessagesPostedSoFar (10000));
    EXPECT_EQ (host.calls, 2);
    EXPECT_TRUE (host.programChanged);
    EXPECT_FALSE (host.otherFlags);
}

TEST_F (Programs, manualDecayFollowsTheProgramThatListsIt)
{
    processor.setCurrentProgram (8); // Tape Drone Hold
    EXPECT_FLOAT_EQ (value ("decayman"), 1.0f);
    EXPECT_FLOAT_EQ (value ("decay"), 30.0f);

    processor.setCurrentProgram (4); // Velvet Hall
    EXPECT_FLOAT_EQ (value ("decayman"), 0.0f);
    EXPECT_FLOAT_EQ (value ("decay"), 2.5f);
}

TEST_F (Programs, switchingClearsVaryAndInitRestoresEveryDefault)
{
    auto& vary = processor.getVary();
    vary.setDepth (vary.indexOf ("size"), 0.4f);
    vary.setRateIndex (2);
    processor.setCurrentProgram (6);
    EXPECT_EQ (vary.getActiveCount(), 0);
    EXPECT_EQ (vary.getRateIndex(), 13);

    processor.setCurrentProgram (0);
    for (auto* p : processor.getParameters())
        EXPECT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (20);
}

TEST_F (Programs, switchingIsOneUndoableStep)
{
    processor.setCurrentProgram (4);
    EXPECT_EQ (processor.getHistorySize(), 2);
    processor.setCurrentProgram (4); // nothing changed since the last snapshot
    EXPECT_EQ (processor.getHistorySize(), 2);

    set ("size", 10.0f);
    processor.setCurrentProgram (4); // the drag, then the program again
    EXPECT_EQ (processor.getHistorySize(), 4);

    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 10.0f);
    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 62.0f);
    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 40.0f);
}

TEST_F (Programs, aSwitchFromAnotherThreadHappensWithoutAHistoryEntry)
{
    std::thread hostThread ([this]
                            { processor.setCurrentProgram (2); });
    hostThread.join();

    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (value ("size"), 22.0f);
    EXPECT_EQ (processor.getHistorySize(), 1);
}

// Off the message thread JUCE's VST3 wrapper holds the values a switch sets for the next process
// call, so the host may be told of the switch only from the message thread, and never while a
// switch on another thread is half applied: its edit controller would hand the host a mixture.
TEST_F (Programs, aSwitchFromAnotherThreadTellsTheHostFromTheMessageThreadOnceNoSwitchIsHalfApplied)
{
    struct HeldOnTheHostsThread final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            if (juce::MessageManager::existsAndIsCurrentThread())
                return;
            inside.signal();
            go.wait (10000);
        }
        void parameterGestureChanged (int, bool) override {}
        juce::WaitableEvent inside, go;
    } held;

    struct WhereTold final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        }
        std::vector<bool> onMessageThread;
    } told;
    processor.addListener (&told);

    // Glass Plate's notice waits for the message loop while another thread is inside Velvet Hall.
    processor.setCurrentProgram (5);
    auto* size = processor.getParameters()[0];
    size->addListener (&held);
    std::thread hostThread ([this]
                            { processor.setCurrentProgram (4); });
    ASSERT_TRUE (held.inside.wait (10000));

    ASSERT_TRUE (pumpMessagesPostedSoFar (10000));
    EXPECT_TRUE (told.onMessageThread.empty()) << "the host was told while Velvet Hall was half applied";

    held.go.signal();
    hostThread.join();
    size->removeListener (&held);
    EXPECT_TRUE (told.onMessageThread.empty()) << "the host was told from the thread that switched";

    ASSERT_TRUE (pumpMessagesUntil ([&told]
                                    { return !told.onMessageThread.empty(); },
                                    10000));
    EXPECT_EQ (told.onMessageThread, std::vector<bool> ({ true }));
    EXPECT_FLOAT_EQ (value ("size"), 62.0f);
    processor.removeListener (&told);
}

namespace
{
    // Stands in for JUCE's VST3 edit controller, which listens to the processor as this does: it
    // records when it is made to read the processor's values again (its setComponentState) and
    // when it hears of a program change.
    struct StandInController final : juce::AudioProcessorListener, Steinberg::Vst::IEditController
    {
        using tresult = Steinberg::tresult;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                events.push_back ("program changed");
        }

        tresult PLUGIN_API setComponentState (Steinberg::IBStream*) override
        {
            events.push_back ("values read");
            if (whileReading)
                whileReading();
            return Steinberg::kResultOk;
        }

        tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        tresult PLUGIN_API initialize (Steinberg::FUnknown*) override { return Steinberg::kResultOk; }
        tresult PLUGIN_API terminate() override { return Steinberg::kResultOk; }
        tresult PLUGIN_API setState (Steinberg::IBStream*) override { return Steinberg::kResultOk; }
        tresult PLUGIN_API getState (Steinberg::IBStream*) override { return Steinberg::kResultOk; }
        Steinberg::int32 PLUGIN_API getParameterCount() override { return 0; }
        tresult PLUGIN_API getParameterInfo (Steinberg::int32, Steinberg::Vst::ParameterInfo&) override { return Steinberg::kResultFalse; }
        tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue, Steinberg::Vst::String128) override { return Steinberg::kResultFalse; }
        tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID, Steinberg::Vst::TChar*, Steinberg::Vst::ParamValue&) override { return Steinberg::kResultFalse; }
        Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue v) override { return v; }
        Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue v) override { return v; }
        Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID) override { return 0.0; }
        tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override { return Steinberg::kResultOk; }
        tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler*) override { return Steinberg::kResultOk; }
        Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString) override { return nullptr; }

        std::vector<std::string> events;
        std::function<void()> whileReading;
    };
} // namespace

// Off the message thread the wrapper's controller still holds the old values. It is made to read
// them before it hears of the switch, and only once the host has finished a process call after
// it (the next call's start shows it): a host that compares what it re-reads with what it heard
// would otherwise take the program's values for the user's edits.
TEST_F (Programs, aSwitchFromAnotherThreadHasTheControllerReadTheValuesOnceTheHostHasHadABlock)
{
    prepare();
    StandInController controller;
    processor.addListener (&controller);

    const auto switchedAt = juce::Time::getMillisecondCounter();
    std::thread hostThread ([this]
                            { processor.setCurrentProgram (4); });
    hostThread.join();

    ASSERT_TRUE (pumpMessagesPostedSoFar (10000));
    // The plug-in gives a host that runs no block half a second; only a machine slower than that
    // here leaves nothing to check.
    if (juce::Time::getMillisecondCounter() - switchedAt < 400)
        EXPECT_TRUE (controller.events.empty()) << "the controller was made to read before the host had a block";

    processSilence (480); // tells the host the program's values
    processSilence (480); // the host has taken them
    ASSERT_TRUE (pumpMessagesUntil ([&controller]
                                    { return controller.events.size() >= 2; },
                                    10000));
    EXPECT_EQ (controller.events, (std::vector<std::string>{ "values read", "program changed" }));
    processor.removeListener (&controller);
}

// JUCE's terminate drops the processor its controller reads from, and the host frees the
// controller after it: a host terminating a controller on its own thread while the message
// thread's notice is inside it, making it read the values or telling it of the program (JUCE
// 7.0.5 reads its listener list unlocked there), is held until the notice is over.
namespace
{
    enum class InsideTheController
    {
        readingTheValues,
        hearingOfTheProgram
    };

    struct TerminateCase
    {
        const char* name;
        InsideTheController where;
    };

    void PrintTo (const TerminateCase& c, std::ostream* os) { *os << c.name; }

    class ProgramNoticeBesideTerminate : public StateFixture,
                                         public ::testing::WithParamInterface<TerminateCase>
    {
    };
} // namespace

TEST_P (ProgramNoticeBesideTerminate, theHostsTerminateWaitsUntilTheNoticeIsOver)
{
    struct HearingController final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged && whileHearing)
                whileHearing();
        }
        std::function<void()> whileHearing;
    };

    prepare();
    StandInController controller;
    HearingController hearing;
    processor.addListener (&controller);
    processor.addListener (&hearing);

    std::atomic<bool> removed{ false };
    bool removedWhileInside = true;
    bool insideRan = false;
    std::thread hostThread;
    const auto terminateFromTheHostsThread = [&]
    {
        insideRan = true;
        hostThread = std::thread ([&]
                                  {
                                      processor.removeListener (&controller);
                                      processor.removeListener (&hearing);
                                      removed = true; });
        const auto& gate = processor.getDeliveryGate();
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (!removed && gate.getWaitingChanges() == 0 && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();
        removedWhileInside = removed.load();
    };

    if (GetParam().where == InsideTheController::readingTheValues)
        controller.whileReading = terminateFromTheHostsThread;
    else
        hearing.whileHearing = terminateFromTheHostsThread;

    std::thread ([this]
                 { processor.setCurrentProgram (velvetHall); })
        .join();
    processSilence (480);
    processSilence (480);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return insideRan; },
                                    10000));
    hostThread.join();

    EXPECT_FALSE (removedWhileInside) << "the host's terminate went on while the notice was inside the controller";
    EXPECT_TRUE (removed);
    EXPECT_EQ (processor.getDeliveryGate().getDeliveriesInFlight(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Places,
    ProgramNoticeBesideTerminate,
    ::testing::Values (TerminateCase{ "whileItReadsTheValues", InsideTheController::readingTheValues },
                       TerminateCase{ "whileItHearsOfTheProgram", InsideTheController::hearingOfTheProgram }),
    [] (const ::testing::TestParamInfo<TerminateCase>& info)
    { return std::string (info.param.name); });

// A host that terminates the controller from inside its own restart call, on the thread the
// notice runs on, has it removed there, without waiting for itself.
TEST_F (Programs, aControllerTerminatedFromInsideTheNoticesOwnCallIsRemovedAtOnce)
{
    prepare();
    StandInController controller;
    processor.addListener (&controller);
    bool removedInside = false;
    controller.whileReading = [&]
    {
        processor.removeListener (&controller);
        removedInside = true;
    };

    std::thread ([this]
                 { processor.setCurrentProgram (velvetHall); })
        .join();
    processSilence (480);
    processSilence (480);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return removedInside; },
                                    10000));
    ASSERT_TRUE (pumpMessagesPostedSoFar (10000));
    EXPECT_EQ (processor.getDeliveryGate().getDeliveriesInFlight(), 0);
}

// The host may destroy the processor on its own thread with a program notice, a restore's
// follow-up and a change message still queued for the message thread: none of them runs.
TEST (ProcessorTeardown, whatIsQueuedForTheMessageThreadNeverRunsOnceTheProcessorIsGone)
{
    struct LaterListener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++changes; }
        int changes = 0;
    } host;

    ASSERT_TRUE (pumpMessagesPostedSoFar (10000)); // nothing of an earlier test's
    {
        auto processor = std::make_unique<canyon_bloom::CanyonBloomProcessor>();
        processor->addListener (&host);
        const auto state = saveState (*processor);

        std::thread ([&]
                     {
                         processor->setCurrentProgram (velvetHall);
                         restoreState (*processor, state); })
            .join();
        processor->sendChangeMessage();
        EXPECT_EQ (host.changes, 0) << "told from the thread that switched";

        // Destroyed on the host's thread, the listener never removed, as a host that drops a
        // plug-in whose controller it never terminated.
        std::thread ([&]
                     { processor.reset(); })
            .join();
    }

    ASSERT_TRUE (pumpMessagesPostedSoFar (10000));
    EXPECT_EQ (host.changes, 0) << "a notice reached a listener after its processor was gone";
}
