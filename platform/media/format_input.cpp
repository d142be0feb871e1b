// Media files opened with libavformat as local files.
#include "platform/media/format_input.h"

#include <cstdlib>

namespace platform::media {

namespace {

// The libraries' own diagnostics follow the developer log: silent unless a developer asks.
const bool sLibraryLogLevelSet = [] {
    av_log_set_level(std::getenv("QUILLMATCH_DEVELOPER_LOG") ? AV_LOG_WARNING : AV_LOG_QUIET);
    return true;
}();

}  // namespace

FormatInput openFormatInput(const std::string& path)
{
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avformat_open_input(&context, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    FormatInput input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

}  // namespace platform::media
