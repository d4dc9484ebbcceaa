#pragma once

#include "processor/Program.h"

#include <vector>

namespace canyon_bloom
{
    // The eight factory programs, in the order the host's program list shows them after "Init".
    std::vector<ambient::Program> createFactoryPresets();
}
