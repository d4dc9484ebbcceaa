#include "resources/NamedResource.h"

#include "AurelleBinaryData.h"

#include <cstdint>

namespace vt::resources
{
    namespace
    {
        // The usual string hash (h = 31h + c) over the name's bytes. Bytes count as signed, so
        // names with characters above 127 hash the same way on every compiler.
        constexpr std::uint32_t hashName (const char* name) noexcept
        {
            std::uint32_t hash = 0;

            for (; *name != 0; ++name)
                hash = hash * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));

            return hash;
        }

        constexpr std::uint32_t backdropHash = 0xb3e71878u;
        static_assert (hashName ("backdrop_jpg") == backdropHash);
    } // namespace

    const char* getNamedResource (const char* name, int& size) noexcept
    {
        if (name != nullptr && hashName (name) == backdropHash)
        {
            size = aurelle_binary_data::backdrop_jpgSize;
            return aurelle_binary_data::backdrop_jpg;
        }

        size = 0;
        return nullptr;
    }
} // namespace vt::resources
