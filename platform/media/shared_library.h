// FFmpeg's libraries opened at run time, and their functions found by name.
#pragma once

#include <dlfcn.h>

#include <string>

namespace platform::media {

// Opens a library by its soname, kept open for the run; null when it is missing.
inline void* openSharedLibrary(const std::string& soname)
{
    return dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Finds a function of an open library; false, with the function null, when the library or the name
// is missing.
template <typename Function>
bool resolveSymbol(void* library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

}  // namespace platform::media
