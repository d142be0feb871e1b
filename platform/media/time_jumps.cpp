// Joined recordings in transport streams, found by one pass over the packets.
#include "platform/media/time_jumps.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"

#include <algorithm>
#include <string>

namespace platform::media {

namespace {

// Times that move ahead by more than this between two packets of a stream start a new recording; a
// shorter gap (a signal lost for a moment) is time that passed.
constexpr SInt64 kJumpSeconds = 10;

// Where a stream's times jump: its times each side.
struct StreamJump {
    SInt64 before = 0;   // the end of the stream's packets up to the jump
    SInt64 after = 0;    // the time of its first packet after it
};

struct StreamTimes {
    bool started = false;
    SInt64 last = 0;   // the packet before: its decode time, else its presentation time
    SInt64 end = 0;    // the latest end of a packet since the last jump
    std::vector<StreamJump> jumps;
};

// Reads the packets of the playable streams, noting where each stream's times jump ahead.
std::vector<StreamTimes> streamJumps(AVFormatContext* input)
{
    std::vector<StreamTimes> streams(input->nb_streams);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVMediaType type = input->streams[i]->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            input->streams[i]->discard = AVDISCARD_ALL;
    }
    PacketHandle packet(ffmpeg().av_packet_alloc());
    while (packet && ffmpeg().av_read_frame(input, packet.get()) >= 0) {
        const SInt64 shown = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        const SInt64 decoded = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (shown != AV_NOPTS_VALUE && static_cast<unsigned>(packet->stream_index) < streams.size()) {
            StreamTimes& times = streams[static_cast<std::size_t>(packet->stream_index)];
            const AVRational base = input->streams[packet->stream_index]->time_base;
            const SInt64 jump = ffmpeg().av_rescale_q(kJumpSeconds, AVRational{1, 1}, base);
            const SInt64 end = shown + std::max<SInt64>(packet->duration, 0);
            if (times.started && decoded - times.last > jump) {
                times.jumps.push_back({times.end, shown});
                times.end = end;
            }
            times.end = times.started ? std::max(times.end, end) : end;
            times.started = true;
            times.last = decoded;
        }
        ffmpeg().av_packet_unref(packet.get());
    }
    return streams;
}

AVRational rationalOf(TimeJumps::Base base)
{
    return {base.num, base.den};
}

}  // namespace

TimeJumps TimeJumps::find(const std::string& path)
{
    TimeJumps found;
    FormatInput input = openFormatReader(path);
    if (!input || !(input->iformat->flags & AVFMT_TS_DISCONT))
        return found;
    const std::vector<StreamTimes> streams = streamJumps(input.get());
    // The pictures' jumps time the joins where there are pictures; else the first stream's that jumps.
    long reference = -1;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const bool pictures = input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (!streams[i].jumps.empty() && (reference < 0 || (pictures && input->streams[reference]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)))
            reference = static_cast<long>(i);
    }
    if (reference < 0)
        return found;
    found.base_ = {input->streams[reference]->time_base.num, input->streams[reference]->time_base.den};
    SInt64 shift = 0;
    const std::vector<StreamJump>& jumps = streams[static_cast<std::size_t>(reference)].jumps;
    for (const StreamJump& jump : jumps) {
        shift += jump.after - jump.before;
        found.joins_.push_back({jump.after - shift, shift});
    }
    return found;
}

SInt64 TimeJumps::total(Base base) const
{
    return joins_.empty() ? 0 : ffmpeg().av_rescale_q(joins_.back().shift, rationalOf(base_), rationalOf(base));
}

SInt64 TimeJumps::fileTime(SInt64 time, Base base) const
{
    const SInt64 running = ffmpeg().av_rescale_q(time, rationalOf(base), rationalOf(base_));
    const auto after = std::upper_bound(joins_.begin(), joins_.end(), running, [](SInt64 t, const Join& join) { return t < join.from; });
    return after == joins_.begin() ? time : time + ffmpeg().av_rescale_q(std::prev(after)->shift, rationalOf(base_), rationalOf(base));
}

bool TimeJumps::time(const AVFormatContext& input, AVPacket* packet) const
{
    if (joins_.empty() || static_cast<unsigned>(packet->stream_index) >= input.nb_streams)
        return true;
    const AVRational base = input.streams[packet->stream_index]->time_base;
    const SInt64 shown = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (shown == AV_NOPTS_VALUE)
        return true;
    // The recording whose times hold the packet's: the file's times of a later one start halfway
    // across the gap before it.
    const SInt64 fileTime = ffmpeg().av_rescale_q(shown, base, rationalOf(base_));
    std::size_t at = 0;
    while (at < joins_.size() && fileTime >= joins_[at].from + (joins_[at].shift + (at > 0 ? joins_[at - 1].shift : 0)) / 2)
        ++at;
    if (at > 0) {
        const SInt64 shift = ffmpeg().av_rescale_q(joins_[at - 1].shift, rationalOf(base_), base);
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= shift;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts -= shift;
    }
    if (at == joins_.size())
        return true;
    const SInt64 middle = (packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts) + std::max<SInt64>(packet->duration, 0) / 2;
    return middle < ffmpeg().av_rescale_q(joins_[at].from, rationalOf(base_), base);
}

}  // namespace platform::media
