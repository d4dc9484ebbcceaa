#include "host/PluginHost.h"

#include <gtest/gtest.h>

TEST (HostedPlugin, loads)
{
    auto loaded = aurelle_host::loadBuiltPlugin();
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    EXPECT_EQ (loaded.instance->getName(), "Brightmere Aurelle");
}
