#include "platform/media/sound_output.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform::media {

namespace {

// The module's entry, from the module beside this library; null when it is missing.
StartSoundOutputFunction openModule()
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<const void*>(&startSoundOutput), &self) || !self.dli_fname)
        return nullptr;
    const std::filesystem::path module = std::filesystem::path(self.dli_fname).parent_path() / "libqmsound.so";
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);   // kept open for the run
    return library ? reinterpret_cast<StartSoundOutputFunction>(dlsym(library, "quill_start_sound_output")) : nullptr;
}

}  // namespace

std::unique_ptr<SoundOutput> startSoundOutput(int sampleRate, int channels, double bufferSeconds, SoundSource source)
{
    static const StartSoundOutputFunction start = openModule();
    return std::unique_ptr<SoundOutput>(start ? start(sampleRate, channels, bufferSeconds, &source) : nullptr);
}

}  // namespace platform::media
