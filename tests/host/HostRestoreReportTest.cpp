// What a host hears from the plug-in in the blocks after it restores a saved state, with the
// calls made through the VST3 interfaces in the order Ardour makes them on reopening a session:
// the program the session last chose is set through the program parameter, then the saved state
// goes to the component and to the controller, then the engine runs. Such a host takes every
// output parameter change as an edit the plug-in made, and writes it back over the restore; none
// may carry a value from before the restore, and every restored value is sent once more. With no
// editor open the host's thread is not the plug-in's message thread, and one block follows; with
// one open (its view attached to the host's run loop) it is, and the plug-in tells the host once
// the host's message loop has come round, between blocks.

#include "host/DirectPlugin.h"
#include "host/HostCalls.h"
#include "host/DirectViewHost.h"
#include "host/EditorHostWindow.h"
#include "host/OwnedByTheTest.h"
#include "host/ParameterChangeList.h"

#include <gtest/gtest.h>

#include <iostream>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
    using namespace Steinberg;
    using aurelle_host::DirectPlugin;
    using aurelle_host::DirectViewHost;
    using aurelle_host::onAnotherThread;
    using aurelle_host::ParameterChangeList;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int velvetHall = 4; // of Init and the eight factory programs
    constexpr int programSteps = 8;
    constexpr double velvetHallSize = 0.62; // 62 % of 0 to 100 %
    constexpr double draggedSize = 0.2;

    // The host's side of the controller. With no editor open the plug-in's own message thread
    // may call it too.
    struct ComponentHandler final : public aurelle_host::OwnedByTheTest<Vst::IComponentHandler>
    {
        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            edits[id] = value;
            return kResultOk;
        }

        std::optional<double> editOf (Vst::ParamID id)
        {
            const std::lock_guard<std::mutex> hold (lock);
            if (const auto found = edits.find (id); found != edits.end())
                return found->second;
            return std::nullopt;
        }

        std::mutex lock;
        std::map<Vst::ParamID, double> edits;
    };

    struct ParameterInfo
    {
        Vst::ParamID id;
        juce::String title;
        int32 flags;
    };

    std::vector<ParameterInfo> parametersOf (Vst::IEditController& controller)
    {
        std::vector<ParameterInfo> all;
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            if (controller.getParameterInfo (i, info) == kResultOk)
                all.push_back ({ info.id, juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))), info.flags });
        }
        return all;
    }

    Vst::ParamID idOf (const std::vector<ParameterInfo>& all, const juce::String& title, int32 flag = 0)
    {
        for (const auto& p : all)
            if (flag != 0 ? (p.flags & flag) != 0 : p.title == title)
                return p.id;
        throw std::runtime_error ("the controller has no parameter " + title.toStdString());
    }

    // The session as saved: Velvet Hall chosen through the program parameter, then Size dragged
    // away from the program's value, with the engine running in between.
    juce::MemoryBlock savedSession()
    {
        DirectPlugin plugin (juce::File (AURELLE_VST3_BINARY));
        juce::MemoryBlock state;

        onAnotherThread ([&]
                         {
            if (plugin.getError().isNotEmpty() || !plugin.startProcessing (sampleRate, blockSize))
                return;
            auto& controller = *plugin.getController();
            const auto all = parametersOf (controller);
            controller.setParamNormalized (idOf (all, {}, Vst::ParameterInfo::kIsProgramChange), (double) velvetHall / programSteps);
            ParameterChangeList out;
            plugin.process (nullptr, &out);
            controller.setParamNormalized (idOf (all, "Size"), draggedSize);
            ParameterChangeList more;
            plugin.process (nullptr, &more);
            state = plugin.saveComponentState(); });

        return state;
    }

    enum class Editor
    {
        closed,
        open
    };

    enum class After
    {
        nothing,
        automationInTheBlock, // the host's automation of Size arrives in the block after the restore
        hostEditBeforeTheBlock // the host's user sets Width on the host's control after the restore
    };

    struct Case
    {
        const char* name;
        Editor editor;
        After after;
    };

    // Names the case in a failure's message.
    void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

    constexpr double automatedSize = 0.85;
    constexpr double editedWidth = 0.9;

    class HostRestoreReport : public ::testing::TestWithParam<Case>
    {
    };
} // namespace

TEST_P (HostRestoreReport, theBlocksAfterARestoreSendTheHostNoValueFromBeforeIt)
{
    const auto& c = GetParam();
    const auto saved = savedSession();
    ASSERT_GT (saved.getSize(), 0u) << "the session could not be saved";

    // The reopened session's instance, with its editor open or not.
    std::unique_ptr<DirectPlugin> closed;
    std::unique_ptr<DirectViewHost> view;
    DirectPlugin* plugin = nullptr;

    if (c.editor == Editor::open)
    {
        view = std::make_unique<DirectViewHost> (juce::File (AURELLE_VST3_BINARY), DirectViewHost::Answer::atOnce, juce::Point<int> (16, 16));
        ASSERT_TRUE (view->isOpen()) << view->getError();
        plugin = view->getPlugin();
    }
    else
    {
        closed = std::make_unique<DirectPlugin> (juce::File (AURELLE_VST3_BINARY));
        ASSERT_TRUE (closed->getError().isEmpty()) << closed->getError();
        plugin = closed.get();
    }

    auto& controller = *plugin->getController();
    ComponentHandler handler;
    controller.setComponentHandler (&handler);
    const auto all = parametersOf (controller);
    const auto program = idOf (all, {}, Vst::ParameterInfo::kIsProgramChange);
    const auto size = idOf (all, "Size");
    const auto width = idOf (all, "Width");

    // The host's calls, on its own thread: the plug-in's message thread with the editor open.
    std::map<Vst::ParamID, double> restored;
    bool restoredState = false;
    const auto reopen = [&]
    {
        if (!plugin->startProcessing (sampleRate, blockSize))
            return;
        controller.setParamNormalized (program, (double) velvetHall / programSteps);
        restoredState = plugin->restoreState (saved);
        if (c.after == After::hostEditBeforeTheBlock)
            controller.setParamNormalized (width, editedWidth);
        for (const auto& p : all)
            restored[p.id] = controller.getParamNormalized (p.id);
    };

    if (c.editor == Editor::open)
        reopen();
    else
        onAnotherThread (reopen);

    ASSERT_TRUE (restoredState);
    ASSERT_NEAR (restored[size], draggedSize, 1.0e-6) << "the restore did not bring the dragged Size back";
    ASSERT_NEAR (restored[program], (double) velvetHall / programSteps, 1.0e-9);
    if (c.editor == Editor::open)
        EXPECT_NEAR (handler.editOf (size).value_or (-1.0), velvetHallSize, 1.0e-6) << "with the editor open the host gets the program's values as edits";

    auto expected = restored;
    ParameterChangeList automation;
    if (c.after == After::automationInTheBlock)
    {
        automation.add (size, automatedSize);
        expected[size] = automatedSize;
    }

    // The engine's blocks, on the host's audio thread. A restore made off the plug-in's message
    // thread is followed up in the first block after it; one made on it once the host's message
    // loop has come round, which the host's loop turns between blocks let happen.
    std::map<Vst::ParamID, int> sent;
    const auto allSent = [&]
    {
        for (const auto& p : all)
            if (p.id != program && (p.flags & Vst::ParameterInfo::kIsBypass) == 0 && sent[p.id] == 0)
                return false;
        return true;
    };
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    int blocks = 0;

    do
    {
        if (blocks > 0)
            aurelle_host::pumpHostMessages (10);

        ParameterChangeList none, out;
        tresult processed = kResultFalse;
        onAnotherThread ([&]
                         { processed = plugin->process (blocks == 0 ? &automation : &none, &out); });
        ASSERT_EQ (processed, kResultTrue);
        ++blocks;

        for (const auto& p : all)
        {
            if (const auto value = out.lastValueOf (p.id))
            {
                ++sent[p.id];
                EXPECT_NEAR (*value, expected[p.id], 1.0e-6) << p.title << " was sent in block " << blocks << " as a change the plug-in made";
            }
        }
    } while (c.editor == Editor::open && !allSent() && juce::Time::getMillisecondCounter() < deadline);

    EXPECT_TRUE (allSent()) << "the plug-in did not tell the host every restored value again";
    if (c.editor == Editor::closed)
        EXPECT_EQ (blocks, 1);

    int values = 0;
    for (const auto& entry : sent)
        values += entry.second;
    std::cout << "[          ] " << values << " values sent in " << blocks << (blocks == 1 ? " block" : " blocks") << " after the restore\n";
    controller.setComponentHandler (nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    Hosts,
    HostRestoreReport,
    ::testing::Values (Case{ "editorClosed", Editor::closed, After::nothing },
                       Case{ "editorClosedAutomationInTheBlock", Editor::closed, After::automationInTheBlock },
                       Case{ "editorClosedHostEditBeforeTheBlock", Editor::closed, After::hostEditBeforeTheBlock },
                       Case{ "editorOpen", Editor::open, After::nothing },
                       Case{ "editorOpenAutomationInTheBlock", Editor::open, After::automationInTheBlock }),
    [] (const ::testing::TestParamInfo<Case>& info)
    { return std::string (info.param.name); });
