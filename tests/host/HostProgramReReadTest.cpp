// A program a host chooses through its program parameter from a thread of its own, with no editor
// open, so that the plug-in's message thread is JUCE's own. The host answers a request to re-read
// the parameter values as Ardour does: it reads every value from the edit controller and sends
// each one that differs from what it last heard from the plug-in back in as a change of the next
// process call. What it last heard includes the output changes of every process call. Whichever
// comes first, the next process call or the plug-in's request, the program must take effect and
// stay, in the processor, in the controller and in the host's copies. The order is forced: the
// host's read is held until the test has run the process call, or the plug-in's message thread
// itself is held inside the host's answer to an earlier program.

#include "host/DirectPlugin.h"
#include "host/HostCalls.h"
#include "host/OwnedByTheTest.h"
#include "host/ParameterChangeList.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    using namespace Steinberg;
    using aurelle_host::DirectPlugin;
    using aurelle_host::onAnotherThread;
    using aurelle_host::ParameterChangeList;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int programSteps = 8; // Init and the eight factory programs
    constexpr int velvetHall = 4;
    constexpr int glassPlate = 5;
    constexpr double velvetHallSize = 0.62; // 62 % of 0 to 100 %
    constexpr double automatedSize = 0.85;
    constexpr int patienceMilliseconds = 10000;

    // The host's side of the controller, as Ardour 7 keeps it: a copy of every parameter's value
    // as it last heard it, and the changes it will send with the next process call. Its
    // restartComponent comes on the plug-in's message thread and can be held at its start.
    class ReReadingHost final : public aurelle_host::OwnedByTheTest<Vst::IComponentHandler>
    {
    public:
        explicit ReReadingHost (Vst::IEditController& controllerToRead) :
            controller (controllerToRead)
        {
            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                Vst::ParameterInfo info{};
                if (controller.getParameterInfo (i, info) != kResultOk)
                    continue;
                if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                {
                    programID = info.id;
                    continue;
                }
                heard[info.id] = controller.getParamNormalized (info.id);
                titles[info.id] = juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));
            }
        }

        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            if (heard.count (id) != 0)
            {
                heard[id] = value;
                toSend.emplace_back (id, value);
            }
            return kResultOk;
        }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            std::unique_lock<std::mutex> hold (lock);
            const auto readFirst = holding == Hold::afterItsRead;
            if (readFirst)
                reRead (flags);

            waiting = holding != Hold::no;
            changed.notify_all();
            changed.wait (hold, [this]
                          { return holding == Hold::no; });
            waiting = false;

            if (!readFirst)
                reRead (flags);

            changed.notify_all();
            return kResultOk;
        }

        // The way Ardour chooses a program: the program parameter's value queued for the next
        // process call and set on the controller.
        void chooseProgram (int index)
        {
            const auto value = static_cast<double> (index) / programSteps;
            {
                const std::lock_guard<std::mutex> hold (lock);
                toSend.emplace_back (programID, value);
            }
            controller.setParamNormalized (programID, value);
        }

        void automate (Vst::ParamID id, double value)
        {
            const std::lock_guard<std::mutex> hold (lock);
            heard[id] = value;
            toSend.emplace_back (id, value);
        }

        // One process call with what the host has to send, on a thread that stands for its audio
        // thread; what the plug-in sends back becomes what the host last heard. Returns that.
        std::map<Vst::ParamID, double> process (DirectPlugin& plugin)
        {
            ParameterChangeList in, out;
            {
                const std::lock_guard<std::mutex> hold (lock);
                for (const auto& [id, value] : toSend)
                    in.add (id, value);
                toSend.clear();
            }

            tresult processed = kResultFalse;
            onAnotherThread ([&]
                             { processed = plugin.process (&in, &out); });
            EXPECT_EQ (processed, kResultTrue);

            std::map<Vst::ParamID, double> sent;
            const std::lock_guard<std::mutex> hold (lock);
            for (auto& [id, value] : heard)
            {
                if (const auto last = out.lastValueOf (id))
                {
                    value = *last;
                    sent[id] = *last;
                }
            }
            return sent;
        }

        // The next restart waits in the host until released: before it reads the controller (the
        // host's re-read comes late), or after (the plug-in's message thread is kept busy).
        enum class Hold
        {
            no,
            beforeItsRead,
            afterItsRead
        };

        void holdRestarts (Hold how)
        {
            const std::lock_guard<std::mutex> hold (lock);
            holding = how;
        }

        void releaseRestarts()
        {
            const std::lock_guard<std::mutex> hold (lock);
            holding = Hold::no;
            changed.notify_all();
        }

        bool isARestartHeld()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return waiting;
        }

        bool waitForReReads (int count)
        {
            std::unique_lock<std::mutex> hold (lock);
            return changed.wait_for (hold, std::chrono::milliseconds (patienceMilliseconds), [this, count]
                                     { return reReads >= count; });
        }

        std::map<Vst::ParamID, double> copies()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return heard;
        }

        int getReReads()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return reReads;
        }

        // What its re-reads found to send back: Ardour 7 takes each such value as an edit of the
        // user's and marks the program it has just loaded as modified.
        int getDifferences()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return differences;
        }

        Vst::ParamID programID = Vst::kNoParamId;
        std::map<Vst::ParamID, juce::String> titles;

    private:
        // Ardour's answer: every value the controller holds that differs from what it last heard
        // goes back in with the next process call.
        void reRead (int32 flags)
        {
            if ((flags & Vst::kParamValuesChanged) == 0)
                return;

            for (auto& [id, value] : heard)
            {
                const auto now = controller.getParamNormalized (id);
                if (now != value)
                {
                    toSend.emplace_back (id, now);
                    value = now;
                    ++differences;
                }
            }
            ++reReads;
        }

        Vst::IEditController& controller;
        std::mutex lock;
        std::condition_variable changed;
        std::map<Vst::ParamID, double> heard;
        std::vector<std::pair<Vst::ParamID, double>> toSend;
        Hold holding = Hold::no;
        bool waiting = false;
        int reReads = 0;
        int differences = 0;
    };

    // Every parameter's value in the processor, in its own units, from the component's state.
    std::map<juce::String, double> processorValues (DirectPlugin& plugin)
    {
        const auto state = plugin.saveComponentState();
        std::map<juce::String, double> values;
        if (state.getSize() <= 8)
            return values;

        const auto* bytes = static_cast<const char*> (state.getData());
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
        const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, juce::jmin (length, static_cast<int> (state.getSize()) - 8)));
        if (xml != nullptr)
            for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
        return values;
    }

    enum class Order
    {
        engineRunning, // process calls one after another, the host's read at once when asked
        processThenReRead, // the host's read is held until the process call has run
        reReadThenProcess, // the host runs no process call until it has been asked to re-read
        processWhileThePluginsThreadIsHeld // the plug-in's message thread is held inside the host's answer to an earlier program
    };

    struct Case
    {
        const char* name;
        Order order;
        bool automationBefore; // a block with the host's automation of Size before the switch
    };

    void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

    class HostProgramReRead : public ::testing::TestWithParam<Case>
    {
    };
} // namespace

// The host's engine: process calls one after another until the condition holds.
bool processUntil (ReReadingHost& host, DirectPlugin& plugin, const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (patienceMilliseconds);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        host.process (plugin);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

TEST_P (HostProgramReRead, aProgramTheHostChoosesOffTheMessageThreadTakesEffectAndStays)
{
    const auto& c = GetParam();
    DirectPlugin plugin (juce::File (AURELLE_VST3_BINARY));
    ASSERT_TRUE (plugin.getError().isEmpty()) << plugin.getError();
    auto& controller = *plugin.getController();
    ReReadingHost host (controller);
    controller.setComponentHandler (&host);
    ASSERT_NE (host.programID, Vst::kNoParamId);
    const auto size = aurelle_host::parameterIdOf (controller, "Size");

    bool started = false;
    onAnotherThread ([&]
                     { started = plugin.startProcessing (sampleRate, blockSize); });
    ASSERT_TRUE (started);
    host.process (plugin);

    if (c.automationBefore)
    {
        host.automate (size, automatedSize);
        host.process (plugin);
        ASSERT_NEAR (processorValues (plugin)["size"], automatedSize * 100.0, 1.0e-3);
    }

    const auto heldHere = [&host]
    { return host.isARestartHeld(); };
    int reReadsBefore = 0;

    if (c.order == Order::processThenReRead)
        host.holdRestarts (ReReadingHost::Hold::beforeItsRead);

    if (c.order == Order::processWhileThePluginsThreadIsHeld)
    {
        host.holdRestarts (ReReadingHost::Hold::afterItsRead);
        // The plug-in's message thread answers Glass Plate and stays inside the host's call.
        onAnotherThread ([&]
                         { host.chooseProgram (glassPlate); });
        ASSERT_TRUE (processUntil (host, plugin, heldHere)) << "the plug-in never asked the host to re-read after Glass Plate";
        reReadsBefore = 1;
    }

    onAnotherThread ([&]
                     { host.chooseProgram (velvetHall); });
    const auto program = processorValues (plugin);
    ASSERT_NEAR (program.at ("size"), velvetHallSize * 100.0, 1.0e-3) << "the processor did not take Velvet Hall";

    if (c.order == Order::reReadThenProcess)
        ASSERT_TRUE (host.waitForReReads (1)) << "a host that runs no process call was never asked to re-read";

    // The program's values as the plug-in tells the host of them.
    const auto told = host.process (plugin);
    ASSERT_NEAR (told.count (size) != 0 ? told.at (size) : -1.0, velvetHallSize, 1.0e-6) << "the first block did not tell the host Velvet Hall's Size";

    if (c.order == Order::processThenReRead)
        ASSERT_TRUE (processUntil (host, plugin, heldHere)) << "the plug-in never asked the host to re-read its values";

    if (c.order != Order::reReadThenProcess)
    {
        host.releaseRestarts();
        ASSERT_TRUE (processUntil (host, plugin, [&]
                                   { return host.getReReads() > reReadsBefore; }))
            << "the plug-in never asked the host to re-read its values";
    }

    host.process (plugin);
    host.process (plugin);

    // A host whose engine runs heard every value from a process call before it was asked.
    if (c.order != Order::reReadThenProcess)
        EXPECT_EQ (host.getDifferences(), 0) << "the host's re-read found values it had not heard";

    const auto copies = host.copies();
    for (const auto& [id, value] : told)
    {
        EXPECT_NEAR (controller.getParamNormalized (id), value, 1.0e-6) << host.titles[id] << " in the controller";
        EXPECT_NEAR (copies.at (id), value, 1.0e-6) << host.titles[id] << " in the host's copy";
    }

    const auto after = processorValues (plugin);
    for (const auto& [id, value] : program)
        EXPECT_NEAR (after.count (id) != 0 ? after.at (id) : -1.0e9, value, 1.0e-3 * juce::jmax (1.0, std::abs (value))) << id << " in the processor";

    controller.setComponentHandler (nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    Orders,
    HostProgramReRead,
    ::testing::Values (Case{ "engineRunning", Order::engineRunning, false },
                       Case{ "processThenReRead", Order::processThenReRead, false },
                       Case{ "reReadThenProcess", Order::reReadThenProcess, false },
                       Case{ "processWhileThePluginsThreadIsHeld", Order::processWhileThePluginsThreadIsHeld, false },
                       Case{ "automationThenProcessThenReRead", Order::processThenReRead, true }),
    [] (const ::testing::TestParamInfo<Case>& info)
    { return std::string (info.param.name); });
