/*
 * Implements the VST3 parameter-change list as a vector of per-parameter queues, each a vector of
 * (sample offset, value) points kept in the order they were added. addParameterData returns the
 * existing queue for an id or appends a new one, so two add calls for one id grow a single queue.
 * The plug-in reads through getParameterCount and getParameterData by index, or writes through
 * addParameterData and addPoint. The test reads the results back with lastValueOf.
 */
#include "host/ParameterChangeList.h"

#include <utility>

namespace aurelle_host
{
    using namespace Steinberg;

    // One parameter's points, held by unique_ptr so the pointer given to the plug-in stays valid
    // as more queues are appended.
    class ParameterChangeList::Queue final : public OwnedByTheTest<Vst::IParamValueQueue>
    {
    public:
        explicit Queue (Vst::ParamID idToUse) :
            id (idToUse) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kResultFalse;
            std::tie (sampleOffset, value) = points[static_cast<size_t> (index)];
            return kResultTrue;
        }

        // Appends without sorting by offset; index is the new point's position, e.g. 0 for the
        // first point and 1 for the second.
        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
        {
            index = getPointCount();
            points.emplace_back (sampleOffset, value);
            return kResultTrue;
        }

        std::optional<double> lastValue() const
        {
            if (points.empty())
                return std::nullopt;
            return points.back().second;
        }

    private:
        const Vst::ParamID id;
        std::vector<std::pair<int32, Vst::ParamValue>> points;
    };

    // Defined here, where Queue is a complete type, since destroying the unique_ptrs needs its
    // full definition.
    ParameterChangeList::ParameterChangeList() = default;
    ParameterChangeList::~ParameterChangeList() = default;

    void ParameterChangeList::add (Vst::ParamID id, double value)
    {
        int32 index = 0;
        int32 point = 0;
        addParameterData (id, index)->addPoint (0, value, point);
    }

    // With two add calls for one id, say 0.2 then 0.7, this gives 0.7; an id without points gives
    // nothing.
    std::optional<double> ParameterChangeList::lastValueOf (Vst::ParamID id) const
    {
        std::optional<double> last;
        for (const auto& queue : queues)
            if (queue->getParameterId() == id)
                if (const auto value = queue->lastValue())
                    last = value;
        return last;
    }

    int32 PLUGIN_API ParameterChangeList::getParameterCount()
    {
        return static_cast<int32> (queues.size());
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChangeList::getParameterData (int32 index)
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;
        return queues[static_cast<size_t> (index)].get();
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChangeList::addParameterData (const Vst::ParamID& id, int32& index)
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<int32> (i);
                return queues[i].get();
            }
        }

        index = getParameterCount();
        queues.push_back (std::make_unique<Queue> (id));
        return queues.back().get();
    }
} // namespace aurelle_host
