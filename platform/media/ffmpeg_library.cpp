#include "platform/media/ffmpeg_library.h"

#include "platform/media/shared_library.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::media {

namespace {

// The libraries by their sonames, each kept open for the run.
std::array<void*, 5> openLibraries()
{
    const std::array<std::string, 5> sonames = {
        "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
        "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
        "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
    std::array<void*, 5> libraries{};
    for (size_t i = 0; i < sonames.size(); ++i) {
        libraries[i] = openSharedLibrary(sonames[i]);
        if (!libraries[i]) {
            std::fprintf(stderr, "Quillmatch: cannot open %s: %s\n", sonames[i].c_str(), dlerror());
            std::abort();
        }
    }
    return libraries;
}

template <typename Function>
void resolve(const std::array<void*, 5>& libraries, const char* name, Function& function)
{
    for (void* library : libraries)
        if (resolveSymbol(library, name, function))
            return;
    std::fprintf(stderr, "Quillmatch: the FFmpeg libraries lack %s\n", name);
    std::abort();
}

FFmpegLibrary openFFmpeg()
{
    const std::array<void*, 5> libraries = openLibraries();
    FFmpegLibrary f{};
#define QUILL_FFMPEG_RESOLVE(name) resolve(libraries, #name, f.name);
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_RESOLVE)
#undef QUILL_FFMPEG_RESOLVE
    // The libraries' own diagnostics follow the developer log: silent unless a developer asks.
    f.av_log_set_level(std::getenv("QUILLMATCH_DEVELOPER_LOG") ? AV_LOG_WARNING : AV_LOG_QUIET);
    return f;
}

}  // namespace

const FFmpegLibrary& ffmpeg()
{
    static const FFmpegLibrary library = openFFmpeg();
    return library;
}

}  // namespace platform::media
