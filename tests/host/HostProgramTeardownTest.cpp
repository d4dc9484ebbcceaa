// A host that removes the plug-in just after choosing a program, with no editor open: the program
// is chosen through the program parameter from a thread of the test's own, the blocks run until
// the plug-in's notice of it is due, and the edit controller is terminated on the test's thread.
// The notice comes on the plug-in's own message thread, so the order is forced: (a) the notice is
// held inside the host's restartComponent while the terminate comes, and the terminate must wait
// for it; (b) the message thread is held inside another instance's notice, so that this one's is
// still queued when its controller is terminated, and must then send nothing. No call may reach a
// controller after its terminate has returned, and neither may wait for the other for ever.

#include "host/DirectPlugin.h"
#include "host/HostCalls.h"
#include "host/OwnedByTheTest.h"
#include "host/ParameterChangeList.h"
#include "host/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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
    constexpr int patienceMilliseconds = 10000;

    // The host's side of one controller: its restartComponent can be held at its start, and every
    // call that comes after the test has marked the controller terminated is counted.
    class HoldingHost final : public aurelle_host::OwnedByTheTest<Vst::IComponentHandler>
    {
    public:
        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return called(); }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return called(); }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return called(); }

        tresult PLUGIN_API restartComponent (int32) override
        {
            called();
            std::unique_lock hold (lock);
            ++restarts;
            held = holding;
            changed.notify_all();
            changed.wait (hold, [this]
                          { return !holding; });
            held = false;
            ++restartsEnded;
            changed.notify_all();
            return kResultOk;
        }

        void holdRestarts()
        {
            const std::lock_guard hold (lock);
            holding = true;
        }

        void releaseRestarts()
        {
            const std::lock_guard hold (lock);
            holding = false;
            changed.notify_all();
        }

        bool waitUntilARestartIsHeld()
        {
            std::unique_lock hold (lock);
            return changed.wait_for (hold, std::chrono::milliseconds (patienceMilliseconds), [this]
                                     { return held; });
        }

        int getRestartsEnded()
        {
            const std::lock_guard hold (lock);
            return restartsEnded;
        }

        void markTerminated() { terminated = true; }
        int getCallsAfterTerminate() const { return callsAfterTerminate; }

    private:
        tresult called()
        {
            if (terminated)
                ++callsAfterTerminate;
            return kResultOk;
        }

        std::mutex lock;
        std::condition_variable changed;
        bool holding = false;
        bool held = false;
        int restarts = 0;
        int restartsEnded = 0;
        std::atomic<bool> terminated{ false };
        std::atomic<int> callsAfterTerminate{ 0 };
    };

    // One instance with its host, processing from a thread that stands for the host's audio thread.
    struct Instance
    {
        Instance() :
            plugin (std::make_unique<DirectPlugin> (juce::File (AURELLE_VST3_BINARY)))
        {
            if (!plugin->getError().isEmpty())
                return;

            auto& controller = *plugin->getController();
            controller.setComponentHandler (&host);

            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                Vst::ParameterInfo info{};
                if (controller.getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                    programID = info.id;
            }

            onAnotherThread ([this]
                             { started = plugin->startProcessing (sampleRate, blockSize); });
        }

        bool isReady() const { return plugin->getError().isEmpty() && started && programID != Vst::kNoParamId; }

        // As Ardour chooses one: the program parameter set on the controller, from the host's thread.
        void chooseProgram (int index)
        {
            onAnotherThread ([this, index]
                             { plugin->getController()->setParamNormalized (programID, static_cast<double> (index) / programSteps); });
        }

        void process (int blocks)
        {
            onAnotherThread ([this, blocks]
                             {
                                 for (int i = 0; i < blocks; ++i)
                                 {
                                     ParameterChangeList in, out;
                                     EXPECT_EQ (plugin->process (&in, &out), kResultTrue);
                                 } });
        }

        // Blocks one after another until the host's restart is held or the patience runs out.
        bool processUntilARestartIsHeld()
        {
            const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (patienceMilliseconds);
            std::atomic<bool> held{ false };
            std::thread waiter ([&]
                                { held = host.waitUntilARestartIsHeld(); });
            while (!held && juce::Time::getMillisecondCounter() < end)
            {
                process (1);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            waiter.join();
            return held;
        }

        HoldingHost host;
        std::unique_ptr<DirectPlugin> plugin;
        Vst::ParamID programID = Vst::kNoParamId;
        bool started = false;
    };

    // The terminate on a thread of the test's own, watched from here.
    struct Terminate
    {
        explicit Terminate (Instance& instance)
        {
            thread = std::thread ([this, &instance]
                                  {
                                      kernelId = aurelle_host::currentThreadKernelId();
                                      instance.plugin->terminateController();
                                      instance.host.markTerminated();
                                      returned = true; });
        }

        ~Terminate()
        {
            if (thread.joinable())
                thread.join();
        }

        std::thread thread;
        std::atomic<pid_t> kernelId{ 0 };
        std::atomic<bool> returned{ false };
    };
} // namespace

TEST (HostProgramTeardown, aTerminateWhileTheNoticeIsInsideTheHostWaitsForItToEnd)
{
    Instance instance;
    ASSERT_TRUE (instance.isReady());

    instance.host.holdRestarts();
    instance.chooseProgram (velvetHall);
    ASSERT_TRUE (instance.processUntilARestartIsHeld()) << "the plug-in never asked the host to re-read after Velvet Hall";

    Terminate terminate (instance);
    ASSERT_TRUE (aurelle_host::waitUntilDoneOrAsleep (terminate.kernelId, terminate.returned, patienceMilliseconds));
    EXPECT_FALSE (terminate.returned) << "the host's terminate returned while the notice was inside the host's restartComponent";

    instance.host.releaseRestarts();
    terminate.thread.join();
    EXPECT_TRUE (terminate.returned);
    EXPECT_EQ (instance.host.getRestartsEnded(), 1);

    // Audio goes on until the host stops it; nothing more reaches the host through the controller.
    instance.process (2);
    instance.chooseProgram (glassPlate);
    instance.process (2);
    instance.plugin.reset();
    EXPECT_EQ (instance.host.getCallsAfterTerminate(), 0);
}

TEST (HostProgramTeardown, aNoticeStillQueuedWhenItsControllerIsTerminatedSendsNothing)
{
    Instance holder; // its notice keeps the shared message thread inside its host
    Instance removed;
    ASSERT_TRUE (holder.isReady());
    ASSERT_TRUE (removed.isReady());

    holder.host.holdRestarts();
    holder.chooseProgram (glassPlate);
    ASSERT_TRUE (holder.processUntilARestartIsHeld()) << "the plug-in never asked the host to re-read after Glass Plate";

    removed.chooseProgram (velvetHall);
    removed.process (3); // the notice is due, and waits behind the held one

    // JUCE's terminate leaves the processor only once the message thread comes round; the queued
    // notice runs first, and finds the controller gone.
    Terminate terminate (removed);
    ASSERT_TRUE (aurelle_host::waitUntilDoneOrAsleep (terminate.kernelId, terminate.returned, patienceMilliseconds));
    holder.host.releaseRestarts();
    terminate.thread.join();
    EXPECT_TRUE (terminate.returned);
    removed.process (2);
    removed.plugin.reset();
    EXPECT_EQ (removed.host.getCallsAfterTerminate(), 0);

    // The instance beside it goes on as before.
    holder.chooseProgram (velvetHall);
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (patienceMilliseconds);
    while (holder.host.getRestartsEnded() < 2 && juce::Time::getMillisecondCounter() < end)
        holder.process (1);
    EXPECT_EQ (holder.host.getRestartsEnded(), 2);
}
