#include "platform/media/capture/capture_library.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/shared_library.h"

#include <optional>
#include <string>

namespace platform::media {

namespace {

std::optional<CaptureLibrary> openCaptureLibrary()
{
    ffmpeg();   // libavformat and libavutil first, as libavdevice depends on them
    void* device = openSharedLibrary("libavdevice.so." + std::to_string(LIBAVDEVICE_VERSION_MAJOR));
    void* format = openSharedLibrary("libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR));
    void* util = openSharedLibrary("libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR));
    CaptureLibrary f{};
    const bool complete = resolveSymbol(device, "avdevice_register_all", f.registerAll)
                          && resolveSymbol(device, "avdevice_list_input_sources", f.listInputSources)
                          && resolveSymbol(device, "avdevice_free_list_devices", f.freeListDevices)
                          && resolveSymbol(format, "av_find_input_format", f.findInputFormat)
                          && resolveSymbol(format, "avio_alloc_context", f.ioAllocContext)
                          && resolveSymbol(format, "avio_context_free", f.ioContextFree)
                          && resolveSymbol(util, "av_strerror", f.strerror);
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

void CaptureSourceCloser::operator()(AVFormatContext* context) const
{
    ffmpeg().avformat_close_input(&context);
}

std::string captureErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (const CaptureLibrary* library = captureLibrary())
        library->strerror(code, text, sizeof text);
    return text;
}

CaptureSourceHandle openCaptureSource(const CaptureSource& source, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return CaptureSourceHandle();
    };
    const CaptureLibrary* library = captureLibrary();
    if (!library)
        return fail("libavdevice is missing");
    const AVInputFormat* format = library->findInputFormat(source.format.c_str());
    if (!format)
        return fail("no capture format \"" + source.format + "\"");
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : source.options)
        ffmpeg().av_dict_set(&options, key.c_str(), value.c_str(), 0);
    AVFormatContext* opened = nullptr;
    int result = ffmpeg().avformat_open_input(&opened, source.device.c_str(), format, &options);
    ffmpeg().av_dict_free(&options);
    if (result < 0)
        return fail("cannot open " + source.device + ": " + captureErrorText(result));
    CaptureSourceHandle input(opened);
    if ((result = ffmpeg().avformat_find_stream_info(opened, nullptr)) < 0)
        return fail("cannot read " + source.device + ": " + captureErrorText(result));
    return input;
}

}  // namespace platform::media
