// A host that sends a normalised value that is not a number, through the edit controller or as a
// process call's parameter change, with the built bundle made through the VST3 interfaces: the
// parameter keeps the value it had, and the state the plug-in writes holds a finite value for
// every parameter. The same NaN with the editor open is the product editor's own test: there JUCE's
// attachments log an assertion of their own as they convert the host's value, which this
// program's runs count as a failure.

#include "host/DirectPlugin.h"
#include "host/HostCalls.h"
#include "host/OwnedByTheTest.h"
#include "host/ParameterChangeList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace
{
    using namespace Steinberg;
    using aurelle_host::DirectPlugin;
    using aurelle_host::ParameterChangeList;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct QuietHost final : public aurelle_host::OwnedByTheTest<Vst::IComponentHandler>
    {
        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
        tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
    };

    // Every PARAM child of the component's state as its attribute text.
    std::map<juce::String, juce::String> stateValues (DirectPlugin& plugin)
    {
        std::map<juce::String, juce::String> values;
        const auto state = plugin.saveComponentState();
        if (state.getSize() <= 8)
            return values;
        const auto* bytes = static_cast<const char*> (state.getData());
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, juce::jmin (length, static_cast<int> (state.getSize()) - 8))))
            for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
        return values;
    }

    enum class Path
    {
        controller,
        processCall
    };

    void PrintTo (Path path, std::ostream* os) { *os << (path == Path::controller ? "controller" : "processCall"); }

    class HostNonFiniteValue : public ::testing::TestWithParam<Path>
    {
    };
} // namespace

TEST_P (HostNonFiniteValue, changesNothingAndNeverReachesTheState)
{
    DirectPlugin plugin (juce::File (AURELLE_VST3_BINARY));
    ASSERT_TRUE (plugin.getError().isEmpty()) << plugin.getError();
    auto& controller = *plugin.getController();
    QuietHost host;
    controller.setComponentHandler (&host);

    bool started = false;
    aurelle_host::onAnotherThread ([&]
                                   { started = plugin.startProcessing (sampleRate, blockSize); });
    ASSERT_TRUE (started);

    // Size at 62 %, Freeze on and the space Plate, as a host's automation brings them.
    const auto size = aurelle_host::parameterIdOf (controller, "Size");
    const auto freeze = aurelle_host::parameterIdOf (controller, "Freeze");
    const auto type = aurelle_host::parameterIdOf (controller, "Space");
    const auto process = [&] (const std::vector<std::pair<Vst::ParamID, double>>& changes)
    {
        ParameterChangeList in, out;
        for (const auto& [id, value] : changes)
            in.add (id, value);
        tresult processed = kResultFalse;
        aurelle_host::onAnotherThread ([&]
                                       { processed = plugin.process (&in, &out); });
        EXPECT_EQ (processed, kResultTrue);
    };
    process ({ { size, 0.62 }, { freeze, 1.0 }, { type, 0.75 } });
    const auto before = stateValues (plugin);
    ASSERT_EQ (before.at ("size").getDoubleValue(), 62.0);

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    if (GetParam() == Path::controller)
    {
        for (const auto id : { size, freeze, type })
            controller.setParamNormalized (id, nan);
        process ({});
    }
    else
    {
        process ({ { size, nan }, { freeze, nan }, { type, nan } });
    }
    process ({});

    const auto after = stateValues (plugin);
    ASSERT_EQ (after.size(), 15u);
    for (const auto& [id, text] : after)
    {
        EXPECT_TRUE (std::isfinite (text.getDoubleValue()) && text.containsOnly ("0123456789.-e")) << id << " = " << text;
        EXPECT_EQ (text, before.at (id)) << id;
    }

    controller.setComponentHandler (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Paths, HostNonFiniteValue, ::testing::Values (Path::controller, Path::processCall),
                          [] (const ::testing::TestParamInfo<Path>& info)
                          { return std::string (info.param == Path::controller ? "throughTheController" : "asAProcessCallsChange"); });
