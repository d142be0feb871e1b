// Media file records, probed with libavformat and shared per file.
#include "platform/media/media_file.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/frame_index.h"
#include "platform/media/movie_model.h"
#include "platform/media/time_jumps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform::media {

namespace {

std::mutex sRegistryLock;
std::map<std::string, std::weak_ptr<MediaFile>> sRegistry;
std::mutex sGateLock;
std::function<void(const MediaFile&)> sBuildGate;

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
    if (context->duration == AV_NOPTS_VALUE || context->duration <= 0)
        return 0;
    const SInt64 duration = ffmpeg().av_rescale_q(context->duration, AV_TIME_BASE_Q, stream->time_base);
    // A Matroska segment's duration runs from time 0 to its end, whenever its streams start.
    const bool fromZero = std::string_view(context->iformat->name).find("matroska") != std::string_view::npos;
    if (fromZero && stream->start_time != AV_NOPTS_VALUE)
        return std::max<SInt64>(duration - stream->start_time, 0);
    return duration;
}

SInt64 startTimeOf(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

// The time of the stream's earliest packet that the container's index places beyond the file's
// end (a file cut short); AV_NOPTS_VALUE when every indexed packet lies inside the file.
SInt64 firstMissingTimeOf(AVStream* stream, SInt64 fileSize)
{
    SInt64 first = AV_NOPTS_VALUE;
    const int count = ffmpeg().avformat_index_get_entries_count(stream);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = ffmpeg().avformat_index_get_entry(stream, i);
        if (entry && entry->pos >= 0 && entry->pos + entry->size > fileSize
            && (first == AV_NOPTS_VALUE || entry->timestamp < first))
            first = entry->timestamp;
    }
    return first;
}

// Limits the stream's duration to the media that the file holds.
void limitToMediaThere(MediaStream& info, AVStream* stream, SInt64 fileSize)
{
    const SInt64 missing = firstMissingTimeOf(stream, fileSize);
    if (missing == AV_NOPTS_VALUE)
        return;
    info.endsEarly = true;
    info.duration = std::clamp<SInt64>(missing - info.startTime, 0, info.duration);
}

// Reads the stream's display matrix: a point (x, y) of the coded picture is shown at
// (a x + c y, b x + d y), with a, b, c, d of magnitude 1 or 0 for the turns and mirrors that
// cameras write; other angles count as the nearest quarter turn.
void orientationOf(AVStream* stream, MediaStream& info)
{
    size_t size = 0;
    const auto* matrix = reinterpret_cast<const int32_t*>(
        ffmpeg().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!matrix || size < 9 * sizeof(int32_t))
        return;
    const double a = matrix[0], b = matrix[1], c = matrix[3], d = matrix[4];
    if (std::abs(a) + std::abs(d) >= std::abs(b) + std::abs(c)) {
        info.mirrored = (a < 0) != (d < 0);
        info.quarterTurns = d < 0 ? 2 : 0;
    } else {
        info.mirrored = (b < 0) == (c < 0);
        info.quarterTurns = c < 0 ? 1 : 3;
    }
}

constexpr OSType code(const char (&text)[5])
{
    return OSType(UInt8(text[0])) << 24 | OSType(UInt8(text[1])) << 16 | OSType(UInt8(text[2])) << 8 | UInt8(text[3]);
}

// Codec tags of the containers this layer writes, for codecs whose files carry none.
OSType codecTypeOf(const AVCodecParameters* parameters)
{
    const UInt32 tag = parameters->codec_tag;   // first character in the lowest byte
    const char text[5] = {char(tag), char(tag >> 8), char(tag >> 16), char(tag >> 24), 0};
    if (std::all_of(text, text + 4, [](char c) { return std::isprint(UInt8(c)); }))
        return fourCharCodeOf(std::string_view(text, 4));
    switch (parameters->codec_id) {
    case AV_CODEC_ID_H264: return code("avc1");
    case AV_CODEC_ID_HEVC: return code("hvc1");
    case AV_CODEC_ID_MPEG4: return code("mp4v");
    case AV_CODEC_ID_MJPEG: return code("jpeg");
    case AV_CODEC_ID_MPEG2VIDEO: return code("m2v1");
    case AV_CODEC_ID_MPEG1VIDEO: return code("m1v ");
    case AV_CODEC_ID_PRORES: return code("apcn");
    case AV_CODEC_ID_AAC: return code("mp4a");
    case AV_CODEC_ID_MP2: return code(".mp2");
    case AV_CODEC_ID_MP3: return code(".mp3");
    case AV_CODEC_ID_PCM_S16LE: return code("sowt");
    case AV_CODEC_ID_PCM_S16BE: return code("twos");
    default: return 0;
    }
}

std::string codecNameOf(const AVCodecParameters* parameters)
{
    const AVCodecDescriptor* descriptor = ffmpeg().avcodec_descriptor_get(parameters->codec_id);
    std::string name = descriptor ? descriptor->name : "";
    if (descriptor && parameters->codec_id == AV_CODEC_ID_H264)
        name = "H.264";
    return name.substr(0, 31);
}

SInt64 sampleCountOf(const AVStream* stream, SInt64 duration)
{
    if (stream->nb_frames > 0)
        return stream->nb_frames;
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || duration <= 0)
        return 0;
    return ffmpeg().av_rescale_q(duration, stream->time_base, av_inv_q(rate));
}

// The frame rate of a timecode stream: the frames a second that its description counts (exact,
// where the time scale over the frame duration may be rounded), else the stream's average rate.
void timecodeRateOf(const AVStream* stream, SInt32* num, SInt32* den)
{
    const AVCodecParameters* parameters = stream->codecpar;
    const int frames = parameters->extradata && parameters->extradata_size > 16 ? parameters->extradata[16] : 0;
    const bool drop = parameters->extradata && parameters->extradata_size > 16 && (parameters->extradata[7] & 1);
    if (frames > 0) {
        *num = drop ? frames * 1000 : frames;
        *den = drop ? 1001 : 1;
        return;
    }
    *num = stream->avg_frame_rate.num;
    *den = stream->avg_frame_rate.den;
}

std::vector<MediaChapter> chaptersOf(const AVFormatContext* context)
{
    constexpr AVRational kMilliseconds{1, 1000};
    std::vector<MediaChapter> chapters;
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter* chapter = context->chapters[i];
        if (chapter->time_base.num <= 0 || chapter->time_base.den <= 0)
            continue;
        MediaChapter found;
        found.startMs = ffmpeg().av_rescale_q(chapter->start, chapter->time_base, kMilliseconds);
        found.endMs = ffmpeg().av_rescale_q(chapter->end, chapter->time_base, kMilliseconds);
        if (found.startMs < 0 || found.endMs < found.startMs)
            continue;
        if (const AVDictionaryEntry* title = ffmpeg().av_dict_get(chapter->metadata, "title", nullptr, 0))
            found.title = title->value;
        chapters.push_back(std::move(found));
    }
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const MediaChapter& a, const MediaChapter& b) { return a.startMs < b.startMs; });
    return chapters;
}

std::vector<MediaStream> streamsOf(const AVFormatContext* context, SInt64 fileSize)
{
    std::vector<MediaStream> streams;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        OSType type = mediaTypeOf(stream);
        // A stream the demuxer discards (a chapter list) is read as the file's chapters.
        if (type == 0 || stream->discard == AVDISCARD_ALL || stream->time_base.num <= 0 || stream->time_base.den <= 0)
            continue;
        MediaStream info;
        info.index = static_cast<SInt32>(i);
        info.mediaType = type;
        info.timeBase = {stream->time_base.num, stream->time_base.den};
        info.duration = durationOf(context, stream);
        info.startTime = startTimeOf(stream);
        limitToMediaThere(info, context->streams[i], fileSize);
        if (type == VideoMediaType) {
            info.width = stream->codecpar->width;
            info.height = stream->codecpar->height;
            const AVRational aspect = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                                                        : stream->codecpar->sample_aspect_ratio;
            if (aspect.num > 0 && aspect.den > 0) {
                info.pixelAspectH = aspect.num;
                info.pixelAspectV = aspect.den;
            }
            orientationOf(context->streams[i], info);
        }
        if (type == SoundMediaType) {
            info.channels = stream->codecpar->ch_layout.nb_channels;
            info.sampleRate = stream->codecpar->sample_rate;
        }
        if (type == VideoMediaType || type == SoundMediaType) {
            info.sampleCount = sampleCountOf(stream, info.duration);
            info.codecType = codecTypeOf(stream->codecpar);
            info.codecName = codecNameOf(stream->codecpar);
            const AVDictionaryEntry* vendor = ffmpeg().av_dict_get(stream->metadata, "vendor_id", nullptr, 0);
            info.codecVendor = vendor ? fourCharCodeOf(vendor->value) : 0;
            info.bitRate = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : 0;
        }
        if (type == TimeCodeMediaType) {
            const AVDictionaryEntry* timecode = ffmpeg().av_dict_get(stream->metadata, "timecode", nullptr, 0);
            info.timecode = timecode ? std::string(timecode->value).substr(0, 31) : std::string();
            timecodeRateOf(stream, &info.frameRateNum, &info.frameRateDen);
        }
        streams.push_back(info);
    }
    return streams;
}

// The coded picture's width at its pixel aspect.
SInt64 widthAtAspect(const MediaStream& stream)
{
    if (stream.pixelAspectH <= 0 || stream.pixelAspectV <= 0)
        return stream.width;
    return (static_cast<SInt64>(stream.width) * stream.pixelAspectH + stream.pixelAspectV / 2) / stream.pixelAspectV;
}

}  // namespace

SInt32 MediaStream::displayWidth() const
{
    return static_cast<SInt32>(std::clamp<SInt64>(quarterTurns % 2 ? height : widthAtAspect(*this), 0, INT32_MAX));
}

SInt32 MediaStream::displayHeight() const
{
    return static_cast<SInt32>(std::clamp<SInt64>(quarterTurns % 2 ? widthAtAspect(*this) : height, 0, INT32_MAX));
}

namespace {

bool playsPictureOrSound(const MediaStream& stream)
{
    return stream.mediaType == VideoMediaType || stream.mediaType == SoundMediaType;
}

// Video and sound streams whose file tells no duration (the WebM of a live recording) last to the
// end of their last packet, found by reading the file's packets once.
void measureUnknownDurations(AVFormatContext* context, std::vector<MediaStream>& streams)
{
    if (std::none_of(streams.begin(), streams.end(),
                     [](const MediaStream& stream) { return playsPictureOrSound(stream) && stream.duration <= 0; }))
        return;
    std::vector<SInt64> ends(context->nb_streams, AV_NOPTS_VALUE);
    PacketHandle packet(ffmpeg().av_packet_alloc());
    while (packet && ffmpeg().av_read_frame(context, packet.get()) >= 0) {
        if (packet->pts != AV_NOPTS_VALUE && static_cast<unsigned>(packet->stream_index) < ends.size()) {
            SInt64& end = ends[static_cast<size_t>(packet->stream_index)];   // AV_NOPTS_VALUE is the least
            end = std::max(end, packet->pts + std::max<SInt64>(packet->duration, 0));
        }
        ffmpeg().av_packet_unref(packet.get());
    }
    for (MediaStream& stream : streams) {
        const SInt64 end = ends[static_cast<size_t>(stream.index)];
        if (stream.duration > 0 || end == AV_NOPTS_VALUE)
            continue;
        stream.duration = std::max<SInt64>(end - stream.startTime, 0);
        if (playsPictureOrSound(stream))
            stream.sampleCount = sampleCountOf(context->streams[stream.index], stream.duration);
    }
}

// Streams of joined recordings last as long as they run with the gaps between them closed.
void closeGaps(AVFormatContext* context, const TimeJumps& jumps, std::vector<MediaStream>& streams)
{
    if (jumps.empty())
        return;
    for (MediaStream& stream : streams) {
        stream.duration = std::max<SInt64>(stream.duration - jumps.total({stream.timeBase.num, stream.timeBase.den}), 0);
        if (playsPictureOrSound(stream))
            stream.sampleCount = sampleCountOf(context->streams[stream.index], stream.duration);
    }
}

// What tells the file at path from one written there later: its device, inode, size and time of
// change; records are shared per path and identity.
std::string identityOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' + std::to_string(status.st_size) + ':' +
           std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec);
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

void passBuildGate(const MediaFile& file)
{
    std::function<void(const MediaFile&)> gate;
    {
        std::lock_guard guard(sGateLock);
        gate = sBuildGate;
    }
    if (gate)
        gate(file);
}

}  // namespace

MediaFile::MediaFile(std::string path, std::vector<MediaStream> streams, std::vector<MediaChapter> chapters, TimeJumps jumps)
    : path_(std::move(path)), streams_(std::move(streams)), chapters_(std::move(chapters)), timeJumps_(std::move(jumps)),
      indexes_(new IndexSlot[streams_.size()])
{
}

MediaFile::~MediaFile()
{
    closing_ = true;
    for (std::thread& builder : builders_)
        builder.join();
}

std::shared_ptr<MediaFile> MediaFile::open(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(canonical, error))
        return nullptr;
    const std::string key = canonical.string() + '\0' + identityOf(canonical.string());
    if (std::shared_ptr<MediaFile> file = published(key))
        return file;
    FormatInput input = openFormatInput(canonical.string());
    if (!input)
        return nullptr;
    const auto fileSize = static_cast<SInt64>(std::filesystem::file_size(canonical, error));
    if (error)
        return nullptr;
    std::vector<MediaStream> streams = streamsOf(input.get(), fileSize);
    measureUnknownDurations(input.get(), streams);
    TimeJumps jumps = TimeJumps::find(canonical.string());
    closeGaps(input.get(), jumps, streams);
    std::shared_ptr<MediaFile> file(
        new MediaFile(canonical.string(), std::move(streams), chaptersOf(input.get()), std::move(jumps)));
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
    std::call_once(slot.built, [&] {
        passBuildGate(*this);
        slot.index = FrameIndex::build(*this, index);
        {
            std::lock_guard guard(builtLock_);
            slot.done = true;
        }
        built_.notify_all();
    });
    return slot.index;
}

bool MediaFile::frameIndexBuilt(SInt32 index) const
{
    const MediaStream* found = stream(index);
    return found && indexes_[static_cast<size_t>(found - streams_.data())].done;
}

bool MediaFile::waitForFrameIndex(SInt32 index, std::stop_token stop) const
{
    if (!stream(index))
        return true;
    buildFrameIndexInBackground(index);
    std::unique_lock guard(builtLock_);
    return built_.wait(guard, stop, [this, index] { return frameIndexBuilt(index); });
}

void MediaFile::setBuildGate(std::function<void(const MediaFile&)> gate)
{
    std::lock_guard guard(sGateLock);
    sBuildGate = std::move(gate);
}

void MediaFile::buildFrameIndexInBackground(SInt32 index) const
{
    const MediaStream* found = stream(index);
    if (!found)
        return;
    std::lock_guard guard(buildersLock_);
    IndexSlot& slot = indexes_[static_cast<size_t>(found - streams_.data())];
    if (std::exchange(slot.started, true))
        return;
    builders_.emplace_back([this, index] { frameIndex(index); });
}

}  // namespace platform::media
