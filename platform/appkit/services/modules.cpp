#include "platform/appkit/services/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform {

void* moduleEntry(const char* module, const char* entry)
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<const void*>(&moduleEntry), &self) || !self.dli_fname)
        return nullptr;
    const std::filesystem::path path = std::filesystem::path(self.dli_fname).parent_path() / module;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, entry) : nullptr;
}

}  // namespace platform
