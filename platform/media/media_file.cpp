// Media files opened with libavformat and shared per file.
#include "platform/media/media_file.h"

#include "platform/media/movie.h"

#include "platform/media/ffmpeg.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace platform::media {

struct MediaFile::Reader {
    AVFormatContext* context = nullptr;
    ~Reader() { avformat_close_input(&context); }
};

namespace {

// The libraries' own diagnostics follow the developer log: silent unless a developer asks.
const bool sLibraryLogLevelSet = [] {
    av_log_set_level(std::getenv("QUILLMATCH_DEVELOPER_LOG") ? AV_LOG_WARNING : AV_LOG_QUIET);
    return true;
}();

std::mutex sRegistryLock;
std::map<std::string, std::weak_ptr<MediaFile>> sRegistry;

OSType mediaTypeOf(const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    switch (parameters->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? 0 : VideoMediaType;
    case AVMEDIA_TYPE_AUDIO:
        return SoundMediaType;
    case AVMEDIA_TYPE_SUBTITLE:
        return TextMediaType;
    case AVMEDIA_TYPE_DATA:
        return parameters->codec_tag == MKTAG('t', 'm', 'c', 'd') ? TimeCodeMediaType : 0;
    default:
        return 0;
    }
}

SInt64 durationOf(const AVFormatContext* context, const AVStream* stream)
{
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return stream->duration;
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return av_rescale_q(context->duration, AV_TIME_BASE_Q, stream->time_base);
    return 0;
}

std::vector<MediaStream> streamsOf(const AVFormatContext* context)
{
    std::vector<MediaStream> streams;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        OSType type = mediaTypeOf(stream);
        if (type == 0 || stream->time_base.num <= 0 || stream->time_base.den <= 0)
            continue;
        MediaStream info;
        info.index = static_cast<SInt32>(i);
        info.mediaType = type;
        info.timeBase = {stream->time_base.num, stream->time_base.den};
        info.duration = durationOf(context, stream);
        if (type == VideoMediaType) {
            info.width = stream->codecpar->width;
            info.height = stream->codecpar->height;
        }
        streams.push_back(info);
    }
    return streams;
}

}  // namespace

MediaFile::MediaFile(std::string path, std::unique_ptr<Reader> reader, std::vector<MediaStream> streams)
    : path_(std::move(path)), reader_(std::move(reader)), streams_(std::move(streams))
{
}

MediaFile::~MediaFile() = default;

std::shared_ptr<MediaFile> MediaFile::open(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(canonical, error))
        return nullptr;
    std::string key = canonical.string();

    std::lock_guard lock(sRegistryLock);
    std::erase_if(sRegistry, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = sRegistry.find(key); found != sRegistry.end())
        return found->second.lock();

    auto reader = std::make_unique<Reader>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avformat_open_input(&reader->context, ("file:" + key).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(reader->context, nullptr) < 0)
        return nullptr;
    std::vector<MediaStream> streams = streamsOf(reader->context);
    std::shared_ptr<MediaFile> file(new MediaFile(key, std::move(reader), std::move(streams)));
    sRegistry[key] = file;
    return file;
}

const MediaStream* MediaFile::stream(SInt32 index) const
{
    for (const MediaStream& stream : streams_)
        if (stream.index == index)
            return &stream;
    return nullptr;
}

}  // namespace platform::media
