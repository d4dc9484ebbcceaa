#pragma once

namespace vt::resources
{
    // The embedded resource of that name ("backdrop_jpg" is the only one) with its size in bytes
    // written to size; null with size 0 for a null or unknown name.
    const char* getNamedResource (const char* name, int& size) noexcept;
} // namespace vt::resources
