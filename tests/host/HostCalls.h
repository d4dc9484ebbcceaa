#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <thread>
#include <utility>

// Small pieces of a host that drives the VST3 interfaces itself.
namespace aurelle_host
{
    // Runs on a thread of its own, that is none of JUCE's, and returns when it has.
    template <typename Function>
    void onAnotherThread (Function&& function)
    {
        std::thread thread (std::forward<Function> (function));
        thread.join();
    }

    // The id of the controller's parameter with that title (a failure of the test when none has).
    inline Steinberg::Vst::ParamID parameterIdOf (Steinberg::Vst::IEditController& controller, const juce::String& title)
    {
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (controller.getParameterInfo (i, info) == Steinberg::kResultOk && juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) == title)
                return info.id;
        }
        ADD_FAILURE() << "the controller has no parameter " << title;
        return Steinberg::Vst::kNoParamId;
    }
} // namespace aurelle_host
