// A player's own demuxer over libavformat.
#include "platform/media/media_demuxer.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/time_jumps.h"

namespace platform::media {

struct MediaDemuxer::Input {
    FormatInput context;
    TimeJumps jumps;
    AVPacket* packet = ffmpeg().av_packet_alloc();
    ~Input() { ffmpeg().av_packet_free(&packet); }
};

namespace {

MediaPacket packetOf(const AVPacket& packet)
{
    MediaPacket read;
    read.stream = packet.stream_index;
    read.timed = packet.pts != AV_NOPTS_VALUE || packet.dts != AV_NOPTS_VALUE;
    if (read.timed) {
        read.pts = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        read.dts = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    }
    read.duration = packet.duration;
    read.keyFrame = (packet.flags & AV_PKT_FLAG_KEY) != 0;
    read.size = packet.size;
    return read;
}

}  // namespace

MediaDemuxer::MediaDemuxer(std::shared_ptr<const MediaFile> file, std::unique_ptr<Input> input)
    : file_(std::move(file)), input_(std::move(input))
{
}

MediaDemuxer::~MediaDemuxer() = default;

std::unique_ptr<MediaDemuxer> MediaDemuxer::open(std::shared_ptr<const MediaFile> file)
{
    if (!file)
        return nullptr;
    auto input = std::make_unique<Input>();
    input->context = openFormatInput(file->path());
    input->jumps = file->timeJumps();
    if (!input->context || !input->packet)
        return nullptr;
    for (const MediaStream& stream : file->streams())
        if (static_cast<unsigned>(stream.index) >= input->context->nb_streams)
            return nullptr;
    return std::unique_ptr<MediaDemuxer>(new MediaDemuxer(std::move(file), std::move(input)));
}

std::optional<MediaPacket> MediaDemuxer::read()
{
    AVPacket* packet = input_->packet;
    while (ffmpeg().av_read_frame(input_->context.get(), packet) >= 0) {
        std::optional<MediaPacket> read;
        if (input_->jumps.time(*input_->context, packet) && file_->stream(packet->stream_index))
            read = packetOf(*packet);
        ffmpeg().av_packet_unref(packet);
        if (read)
            return read;
    }
    return std::nullopt;
}

bool MediaDemuxer::seek(SInt32 stream, SInt64 time)
{
    const MediaStream* facts = file_->stream(stream);
    if (!facts)
        return false;
    const SInt64 fileTime = input_->jumps.fileTime(time, {facts->timeBase.num, facts->timeBase.den});
    return ffmpeg().av_seek_frame(input_->context.get(), stream, fileTime, AVSEEK_FLAG_BACKWARD) >= 0;
}

}  // namespace platform::media
