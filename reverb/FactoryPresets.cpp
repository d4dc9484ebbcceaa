/*
 * Builds the factory program list afresh on each call: every entry pairs a display name with name
 * and value pairs for a subset of the parameters, in parameter units, and the vector keeps the
 * programs in the order written here.
 */
#include "reverb/FactoryPresets.h"

namespace canyon_bloom
{
    // Only Tape Drone Hold lists "decayman" (as 1) and "decay" (as 30); "type" runs from 0 to 4,
    // with 0, 1 and 2 each shared by two programs and 3 and 4 used once.
    std::vector<ambient::Program> createFactoryPresets()
    {
        // Values in parameter units; "type" is the space index. No program touches "freeze" or
        // "output", so switching programs never freezes the tail or jumps the level.
        return {
            { "Paper Booth", { { "size", 4 }, { "damping", 55 }, { "width", 70 }, { "type", 0 }, { "early", 80 }, { "mix", 18 } } },
            { "Wooden Study", { { "size", 22 }, { "damping", 50 }, { "type", 0 }, { "early", 60 }, { "diffusion", 60 }, { "mix", 22 } } },
            { "Stone Cellar", { { "size", 45 }, { "damping", 30 }, { "type", 1 }, { "predelay", 12 }, { "early", 65 }, { "lowcut", 80 }, { "mix", 28 } } },
            { "Velvet Hall", { { "size", 62 }, { "damping", 62 }, { "width", 130 }, { "type", 2 }, { "predelay", 24 }, { "mod", 25 }, { "mix", 32 } } },
            { "Glass Plate", { { "size", 48 }, { "damping", 12 }, { "width", 120 }, { "type", 3 }, { "early", 0 }, { "diffusion", 95 }, { "lowcut", 120 }, { "mix", 26 } } },
            { "Old Basilica", { { "size", 80 }, { "damping", 45 }, { "width", 140 }, { "type", 4 }, { "predelay", 45 }, { "highcut", 9000 }, { "mix", 38 } } },
            { "Endless Cave", { { "size", 100 }, { "damping", 35 }, { "width", 170 }, { "type", 1 }, { "predelay", 60 }, { "lowcut", 90 }, { "mod", 35 }, { "mix", 45 } } },
            { "Tape Drone Hold", { { "size", 70 }, { "damping", 70 }, { "width", 200 }, { "type", 2 }, { "decayman", 1 }, { "decay", 30 }, { "highcut", 7000 }, { "mod", 50 }, { "mix", 55 } } },
        };
    }
}
