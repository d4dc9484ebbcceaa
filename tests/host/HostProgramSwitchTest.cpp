// Program switches as a host makes them through the VST3 interfaces, with the editor open (its
// view attached to a host run loop, so the host's thread is the plug-in's message thread, as in
// a DAW). A host that chooses a program through the program parameter may hold a lock around
// that call that its restartComponent also takes (Ardour 7 does): the plug-in must not call back
// into restartComponent from inside it. A switch the host did not make must still reach it.

#include "host/DirectViewHost.h"
#include "host/EditorDesign.h"
#include "host/HostedEditorFixture.h"
#include "host/OwnedByTheTest.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace
{
    using namespace Steinberg;
    using aurelle_host::DirectViewHost;

    // The host's side of the edit controller: records what the plug-in tells it, and whether a
    // restart came while the host was inside one of its own calls to the controller.
    struct RecordingComponentHandler final : public aurelle_host::OwnedByTheTest<Vst::IComponentHandler>
    {
        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            edits[id] = value;
            return kResultOk;
        }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            ++restarts;
            restartsInsideTheHostsCall += insideTheHostsCall ? 1 : 0;
            allFlags |= flags;
            return kResultOk;
        }

        bool insideTheHostsCall = false;
        int restarts = 0;
        int restartsInsideTheHostsCall = 0;
        int32 allFlags = 0;
        std::map<Vst::ParamID, Vst::ParamValue> edits;
    };

    struct ControllerParameter
    {
        Vst::ParamID id;
        int32 stepCount;
    };

    std::optional<ControllerParameter> findParameter (Vst::IEditController& controller, const juce::String& title, int32 requiredFlag = 0)
    {
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};

            if (controller.getParameterInfo (i, info) != kResultOk)
                continue;

            const auto matches = requiredFlag != 0 ? (info.flags & requiredFlag) != 0
                                                   : juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) == title;
            if (matches)
                return ControllerParameter{ info.id, info.stepCount };
        }

        return std::nullopt;
    }

    juce::String valueText (Vst::IEditController& controller, Vst::ParamID id)
    {
        Vst::String128 text{};
        controller.getParamStringByValue (id, controller.getParamNormalized (id), text);
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    class HostProgramSwitch : public aurelle_host::HostedEditor
    {
    protected:
        void SetUp() override
        {
            HostedEditor::SetUp();

            if (IsSkipped() || HasFatalFailure())
                return;

            view = std::make_unique<DirectViewHost> (juce::File (AURELLE_VST3_BINARY), DirectViewHost::Answer::atOnce, juce::Point<int> (16, 16));
            ASSERT_TRUE (view->isOpen()) << view->getError();
            ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([this]
                                                              { return aurelle_host::countPainted (grabArea (view->getScreenArea())) > 0; },
                                                              10000));

            controller = view->getController();
            ASSERT_NE (controller, nullptr);
            controller->setComponentHandler (&handler);

            program = findParameter (*controller, {}, Vst::ParameterInfo::kIsProgramChange);
            type = findParameter (*controller, "Space");
            ASSERT_TRUE (program.has_value());
            ASSERT_TRUE (type.has_value());
            ASSERT_EQ (program->stepCount, 8); // Init and the eight factory programs
        }

        void TearDown() override
        {
            if (controller != nullptr)
                controller->setComponentHandler (nullptr);

            view.reset();
            HostedEditor::TearDown();
        }

        // The way Ardour chooses a program from its own preset list: the program parameter's
        // value, set on the edit controller from the host's message thread.
        void chooseProgramAsTheHostDoes (int index)
        {
            handler.insideTheHostsCall = true;
            controller->setParamNormalized (program->id, (double) index / program->stepCount);
            handler.insideTheHostsCall = false;
        }

        std::unique_ptr<DirectViewHost> view;
        Vst::IEditController* controller = nullptr;
        RecordingComponentHandler handler;
        std::optional<ControllerParameter> program, type;
    };

    TEST_F (HostProgramSwitch, aProgramTheHostChoosesThroughItsParameterLoadsWithNoRestartFromInsideTheCall)
    {
        // Glass Plate is a plate; Init, where the instance starts, is not.
        ASSERT_NE (valueText (*controller, type->id), "Plate");

        chooseProgramAsTheHostDoes (5);

        EXPECT_EQ (handler.restartsInsideTheHostsCall, 0) << "a host holding a lock around its program call would wait on itself for ever";
        EXPECT_EQ (valueText (*controller, program->id), "Glass Plate");
        EXPECT_EQ (valueText (*controller, type->id), "Plate") << "the program's settings did not reach the controller";
        EXPECT_EQ (handler.edits.count (type->id), 1u) << "the host was not told of the program's settings";

        // The plug-in's messages run, its notice among them, which now finds the host's value
        // stored and asks for nothing; the host's thread goes on and chooses again.
        aurelle_host::pumpHostMessages (300);
        EXPECT_EQ (handler.restarts, 0);
        chooseProgramAsTheHostDoes (4);
        EXPECT_EQ (handler.restartsInsideTheHostsCall, 0);
        EXPECT_EQ (valueText (*controller, program->id), "Velvet Hall");
        EXPECT_EQ (valueText (*controller, type->id), "Hall");
    }

    TEST_F (HostProgramSwitch, aSwitchFromThePresetBarStillTellsTheHostOfTheNewProgram)
    {
        ASSERT_TRUE (screen.hasTestExtension());

        // The preset bar's Next (the lower arrow right of the name) moves from Init to the first
        // factory program.
        clickAtDesign (view->getScreenArea(), 318, 18);

        const auto firstFactoryProgram = 1.0 / program->stepCount;
        ASSERT_TRUE (aurelle_host::pumpHostMessagesUntil ([&]
                                                          { return handler.edits.count (program->id) > 0 && (handler.allFlags & Vst::kParamValuesChanged) != 0; },
                                                          10000))
            << "edits of the program parameter: " << handler.edits.count (program->id) << ", restart flags " << handler.allFlags;
        EXPECT_DOUBLE_EQ (handler.edits[program->id], firstFactoryProgram);
        EXPECT_EQ (valueText (*controller, program->id), "Paper Booth");
    }

    // A host whose run loop is never woken for the plug-in's X socket (as when a request made on
    // that connection outside JUCE's handling of events has read what waited there into Xlib's
    // queue) still gets the switch: the open editor hands the window events to JUCE from its own
    // timer, which reaches the plug-in through its message queue, a socket the host's loop drives.
    TEST_F (HostProgramSwitch, aSwitchFromThePresetBarReachesTheHostThoughItsLoopIsNeverWokenForWindowEvents)
    {
        ASSERT_TRUE (screen.hasTestExtension());
        view->setWakesForWindowEvents (false);

        clickAtDesign (view->getScreenArea(), 318, 18);

        const auto answered = aurelle_host::pumpHostMessagesUntil ([&]
                                                                   { return handler.edits.count (program->id) > 0; },
                                                                   10000);
        view->setWakesForWindowEvents (true);
        ASSERT_TRUE (answered) << "the click on Next was never handled";
        EXPECT_DOUBLE_EQ (handler.edits[program->id], 1.0 / program->stepCount);
    }
} // namespace
