#pragma once

#include "host/OwnedByTheTest.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <optional>
#include <vector>

// A host's list of parameter changes for one process call: the host's automation going in, or
// the plug-in's own changes coming out. Not reference counted: the test owns it.
namespace aurelle_host
{
    class ParameterChangeList final : public OwnedByTheTest<Steinberg::Vst::IParameterChanges>
    {
    public:
        ParameterChangeList();
        ~ParameterChangeList();

        ParameterChangeList (const ParameterChangeList&) = delete;
        ParameterChangeList& operator= (const ParameterChangeList&) = delete;

        // A change at the block's start, as a host's automation brings it.
        void add (Steinberg::Vst::ParamID id, double value);

        // The value the list ends with for that parameter, if it holds one.
        std::optional<double> lastValueOf (Steinberg::Vst::ParamID id) const;

        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;

    private:
        class Queue;
        std::vector<std::unique_ptr<Queue>> queues;
    };
} // namespace aurelle_host
