#pragma once

#include <pluginterfaces/base/funknown.h>

namespace aurelle_host
{
    // The FUnknown part of a VST3 interface implemented by an object the test owns (on its stack
    // or as a member): it answers for that one interface and for FUnknown, and counts no
    // references, since its owner, not the plug-in, decides when it goes.
    template <typename Interface>
    struct OwnedByTheTest : public Interface
    {
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
        {
            using Steinberg::FUnknownPrivate::iidEqual;

            if (iidEqual (iid, Interface::iid) || iidEqual (iid, Steinberg::FUnknown::iid))
            {
                *object = static_cast<Interface*> (this);
                return Steinberg::kResultOk;
            }

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
        Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    };
} // namespace aurelle_host
