// Reading one stream's packets with decode times.
#include "platform/media/packet_reader.h"

#include "platform/media/ffmpeg_library.h"

#include <algorithm>

namespace platform::media {

namespace {

// H.264 and HEVC hold at most 16 pictures for reordering.
constexpr std::size_t kReadAhead = 17;

SInt64 shownTimeOf(const AVPacket& packet)
{
    return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
}

}  // namespace

PacketReader::PacketReader(AVFormatContext* input, SInt32 stream, TimeJumps jumps)
    : input_(input), stream_(stream), jumps_(std::move(jumps))
{
}

void PacketReader::seek(SInt64 running)
{
    const AVRational base = input_->streams[stream_]->time_base;
    const SInt64 time = jumps_.fileTime(running, {base.num, base.den});
    if (ffmpeg().av_seek_frame(input_, stream_, time, AVSEEK_FLAG_BACKWARD) < 0)
        ffmpeg().av_seek_frame(input_, stream_, time, 0);
    ahead_.clear();
    again_.clear();
    started_ = false;
    ended_ = false;
    given_ = 0;
    lastDecode_ = AV_NOPTS_VALUE;
    shown_ = {};
}

bool PacketReader::seekToKeyFrame(SInt64 time)
{
    constexpr SInt64 kLongestSeekBack = 64;
    const AVRational base = input_->streams[stream_]->time_base;
    for (SInt64 seconds = 1; seconds <= kLongestSeekBack; seconds *= 2) {
        seek(time - ffmpeg().av_rescale_q(seconds, AVRational{1, 1}, base));
        // From the last key frame at or before time up to the first packet decoded after it: no
        // such key frame can follow that one.
        std::deque<PacketHandle> fromKey;
        bool found = false;
        for (bool after = false; !after;) {
            PacketHandle packet(ffmpeg().av_packet_alloc());
            if (!packet || !read(packet.get()))
                break;
            if ((packet->flags & AV_PKT_FLAG_KEY) && packet->pts <= time) {
                fromKey.clear();
                found = true;
            }
            after = packet->dts > time;
            if (found)
                fromKey.push_back(std::move(packet));
        }
        if (found) {
            again_ = std::move(fromKey);
            return true;
        }
    }
    return false;
}

bool PacketReader::readFile(AVPacket* packet)
{
    while (!ended_ && ffmpeg().av_read_frame(input_, packet) >= 0) {
        packedTimes_.time(*input_, packet);
        if (jumps_.time(*input_, packet) && packet->stream_index == stream_ && shownTimeOf(*packet) != AV_NOPTS_VALUE)
            return true;
        ffmpeg().av_packet_unref(packet);
    }
    ended_ = true;
    return false;
}

void PacketReader::startStretch()
{
    started_ = true;
    while (ahead_.size() < kReadAhead) {
        PacketHandle packet(ffmpeg().av_packet_alloc());
        if (!packet || !readFile(packet.get()))
            break;
        ahead_.push_back(std::move(packet));
    }
    // Without decode times libavformat gives some packets none and may give others their presentation
    // times, out of order.
    making_ = false;
    for (std::size_t i = 0; i < ahead_.size() && !making_; ++i)
        making_ = ahead_[i]->dts == AV_NOPTS_VALUE || (i > 0 && ahead_[i]->dts <= ahead_[i - 1]->dts);
    if (!making_)
        return;
    std::vector<SInt64> times;
    for (const PacketHandle& packet : ahead_)
        times.push_back(shownTimeOf(*packet));
    std::vector<SInt64> sorted(times);
    std::sort(sorted.begin(), sorted.end());
    // The decoder's reordering, where the file's stream information tells it, else what the
    // packets read ahead show.
    depth_ = std::max(0, input_->streams[stream_]->codecpar->video_delay);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto rank = std::lower_bound(sorted.begin(), sorted.end(), times[i]) - sorted.begin();
        depth_ = std::max(depth_, static_cast<int>(static_cast<long>(i) - rank));
    }
    firstShown_ = sorted.empty() ? 0 : sorted.front();
    const AVStream* stream = input_->streams[stream_];
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    frame_ = rate.num > 0 ? std::max<SInt64>(1, ffmpeg().av_rescale_q(1, av_inv_q(rate), stream->time_base)) : 1;
    if (rate.num <= 0 && sorted.size() > 1)
        frame_ = std::max<SInt64>(1, sorted[1] - sorted[0]);
}

SInt64 PacketReader::decodeTimeOf(const AVPacket& packet)
{
    const SInt64 shown = shownTimeOf(packet);
    shown_.push(shown);
    SInt64 decode = firstShown_ - (depth_ - given_) * frame_;
    if (given_ >= depth_) {
        decode = shown_.top();
        shown_.pop();
    }
    // A stretch that reorders more than its start: never past the presentation time.
    if (lastDecode_ != AV_NOPTS_VALUE)
        decode = std::max(decode, lastDecode_ + 1);
    return std::min(decode, shown);
}

bool PacketReader::read(AVPacket* packet)
{
    if (!again_.empty()) {
        ffmpeg().av_packet_move_ref(packet, again_.front().get());
        again_.pop_front();
        return true;
    }
    if (!started_)
        startStretch();
    if (!ahead_.empty()) {
        ffmpeg().av_packet_move_ref(packet, ahead_.front().get());
        ahead_.pop_front();
    } else if (!readFile(packet)) {
        return false;
    }
    if (making_ || packet->dts == AV_NOPTS_VALUE)
        packet->dts = decodeTimeOf(*packet);
    if (packet->pts == AV_NOPTS_VALUE)
        packet->pts = packet->dts;
    lastDecode_ = packet->dts;
    ++given_;
    return true;
}

}  // namespace platform::media
