#include "platform/media/capture_library.h"

#include "platform/media/ffmpeg_library.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace platform::media {

namespace {

void* openLibrary(const std::string& soname)
{
    return dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);   // kept open for the run
}

template <typename Function>
bool resolveFrom(void* library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

std::optional<CaptureLibrary> openCaptureLibrary()
{
    ffmpeg();   // libavformat and libavutil first, as libavdevice depends on them
    void* device = openLibrary("libavdevice.so." + std::to_string(LIBAVDEVICE_VERSION_MAJOR));
    void* format = openLibrary("libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR));
    void* util = openLibrary("libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR));
    CaptureLibrary f{};
    const bool complete = resolveFrom(device, "avdevice_register_all", f.registerAll)
                          && resolveFrom(device, "avdevice_list_input_sources", f.listInputSources)
                          && resolveFrom(device, "avdevice_free_list_devices", f.freeListDevices)
                          && resolveFrom(format, "av_find_input_format", f.findInputFormat)
                          && resolveFrom(format, "avio_alloc_context", f.ioAllocContext)
                          && resolveFrom(format, "avio_context_free", f.ioContextFree)
                          && resolveFrom(util, "av_strerror", f.strerror);
    if (!complete)
        return std::nullopt;
    f.registerAll();
    return f;
}

}  // namespace

const CaptureLibrary* captureLibrary()
{
    static const std::optional<CaptureLibrary> library = openCaptureLibrary();
    return library ? &*library : nullptr;
}

}  // namespace platform::media
