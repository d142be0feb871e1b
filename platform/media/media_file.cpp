// Media file records, probed with libavformat and shared per file.
#include "platform/media/media_file.h"

#include "platform/media/format_input.h"
#include "platform/media/frame_index.h"
#include "platform/media/movie.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace platform::media {

namespace {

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

SInt64 startTimeOf(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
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
        info.startTime = startTimeOf(stream);
        if (type == VideoMediaType) {
            info.width = stream->codecpar->width;
            info.height = stream->codecpar->height;
        }
        streams.push_back(info);
    }
    return streams;
}

std::shared_ptr<MediaFile> published(const std::string& key)
{
    std::lock_guard lock(sRegistryLock);
    std::erase_if(sRegistry, [](const auto& entry) { return entry.second.expired(); });
    auto found = sRegistry.find(key);
    return found != sRegistry.end() ? found->second.lock() : nullptr;
}

// The record published for key: the one given, unless another thread published one meanwhile.
std::shared_ptr<MediaFile> publish(const std::string& key, std::shared_ptr<MediaFile> file)
{
    std::lock_guard lock(sRegistryLock);
    std::weak_ptr<MediaFile>& entry = sRegistry[key];
    if (std::shared_ptr<MediaFile> earlier = entry.lock())
        return earlier;
    entry = file;
    return file;
}

}  // namespace

MediaFile::MediaFile(std::string path, std::vector<MediaStream> streams)
    : path_(std::move(path)), streams_(std::move(streams)), indexes_(new IndexSlot[streams_.size()])
{
}

std::shared_ptr<MediaFile> MediaFile::open(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(canonical, error))
        return nullptr;
    std::string key = canonical.string();

    if (std::shared_ptr<MediaFile> file = published(key))
        return file;
    FormatInput input = openFormatInput(key);
    if (!input)
        return nullptr;
    std::shared_ptr<MediaFile> file(new MediaFile(key, streamsOf(input.get())));
    input.reset();
    return publish(key, std::move(file));
}

const MediaStream* MediaFile::stream(SInt32 index) const
{
    for (const MediaStream& stream : streams_)
        if (stream.index == index)
            return &stream;
    return nullptr;
}

std::shared_ptr<const FrameIndex> MediaFile::frameIndex(SInt32 index) const
{
    const MediaStream* found = stream(index);
    if (!found)
        return nullptr;
    IndexSlot& slot = indexes_[static_cast<size_t>(found - streams_.data())];
    std::call_once(slot.built, [&] { slot.index = FrameIndex::build(*this, index); });
    return slot.index;
}

}  // namespace platform::media
