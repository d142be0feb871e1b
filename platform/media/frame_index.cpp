// Frame indexes from libavformat's sample tables or from a pass over a stream's packets.
#include "platform/media/frame_index.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/media_file.h"
#include "platform/media/packed_pictures.h"
#include "platform/media/time_jumps.h"

#include <algorithm>

namespace platform::media {

namespace {

// Packets read before the file's sample table is trusted: enough to cover any reordering.
constexpr int kProbePackets = 48;

// The file opened to read only the packets of stream; null when it cannot be read.
FormatInput openStream(const MediaFile& file, SInt32 stream)
{
    if (!file.stream(stream))
        return nullptr;
    FormatInput input = openFormatReader(file.path());
    if (!input || static_cast<unsigned>(stream) >= input->nb_streams)
        return nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        input->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return input;
}

// Reads the stream's next packets into frames, up to limit of them (all when limit < 0), unless the
// file's record is going.
void readFrames(const MediaFile& file, AVFormatContext* input, SInt32 stream, long limit, std::vector<FrameEntry>& frames)
{
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!packet)
        return;
    PackedPictureTimes packedTimes;
    TimeJumps jumps = file.timeJumps();
    while ((limit < 0 || static_cast<long>(frames.size()) < limit) && !file.closing() &&
           ffmpeg().av_read_frame(input, packet.get()) >= 0) {
        packedTimes.time(*input, packet.get());
        // Packets outside the file's edit list are decoded for reference only: they show no frame;
        // nor do those passed over at a join of recordings.
        bool shown = jumps.time(*input, packet.get()) && !(packet->flags & AV_PKT_FLAG_DISCARD);
        if (packet->stream_index == stream && shown && (packet->pts != AV_NOPTS_VALUE || packet->dts != AV_NOPTS_VALUE)) {
            FrameEntry frame;
            frame.time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            frame.duration = packet->duration;
            frame.keyFrame = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            frame.position = packet->pos;
            frames.push_back(frame);
        }
        ffmpeg().av_packet_unref(packet.get());
    }
}

// The frames of the stream's sample table, on the presentation axis; empty when the table is not
// complete, holds frames that are not shown, or does not agree with the first packets.
std::vector<FrameEntry> tableFrames(const MediaFile& file, AVFormatContext* input, const MediaStream& facts)
{
    SInt32 stream = facts.index;
    AVStream* avStream = input->streams[stream];
    int count = ffmpeg().avformat_index_get_entries_count(avStream);
    if (count <= 0 || avStream->nb_frames != count)
        return {};
    std::vector<FrameEntry> frames(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = ffmpeg().avformat_index_get_entry(avStream, i);
        if (!entry || (entry->flags & AVINDEX_DISCARD_FRAME) || (i > 0 && entry->timestamp <= frames[i - 1].time))
            return {};
        frames[i].time = entry->timestamp;
        frames[i].keyFrame = (entry->flags & AVINDEX_KEYFRAME) != 0;
    }

    // The table gives decode times: presentation times are the same series shifted by the
    // reordering delay, which the first packets show.
    std::vector<FrameEntry> first;
    readFrames(file, input, stream, kProbePackets, first);
    if (first.empty())
        return {};
    SInt64 firstTime = std::min_element(first.begin(), first.end(), [](auto& a, auto& b) { return a.time < b.time; })->time;
    SInt64 shift = firstTime - frames.front().time;
    for (FrameEntry& frame : frames)
        frame.time += shift;
    for (const FrameEntry& probe : first) {
        auto found = std::lower_bound(frames.begin(), frames.end(), probe.time, [](auto& f, SInt64 t) { return f.time < t; });
        if (found == frames.end() || found->time != probe.time)
            return {};
    }
    if (facts.startTime + facts.duration > frames.back().time)
        frames.back().duration = facts.startTime + facts.duration - frames.back().time;
    return frames;
}

std::shared_ptr<const FrameIndex> indexOf(std::vector<FrameEntry> frames)
{
    if (frames.empty())
        return nullptr;
    return std::make_shared<const FrameIndex>(std::move(frames));
}

}  // namespace

FrameIndex::FrameIndex(std::vector<FrameEntry> frames) : frames_(std::move(frames))
{
    std::stable_sort(frames_.begin(), frames_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    frames_.erase(std::unique(frames_.begin(), frames_.end(), [](auto& a, auto& b) { return a.time == b.time; }), frames_.end());
    for (size_t i = 0; i + 1 < frames_.size(); ++i)
        frames_[i].duration = frames_[i + 1].time - frames_[i].time;
    if (!frames_.empty() && frames_.back().duration <= 0)
        frames_.back().duration = frames_.size() > 1 ? frames_[frames_.size() - 2].duration : 1;
}

std::shared_ptr<const FrameIndex> FrameIndex::build(const MediaFile& file, SInt32 stream)
{
    FormatInput input = openStream(file, stream);
    if (!input)
        return nullptr;
    std::vector<FrameEntry> frames = tableFrames(file, input.get(), *file.stream(stream));
    if (!frames.empty())
        return indexOf(std::move(frames));
    return scan(file, stream);
}

std::shared_ptr<const FrameIndex> FrameIndex::scan(const MediaFile& file, SInt32 stream)
{
    FormatInput input = openStream(file, stream);
    if (!input)
        return nullptr;
    std::vector<FrameEntry> frames;
    readFrames(file, input.get(), stream, -1, frames);
    return indexOf(std::move(frames));
}

SInt64 FrameIndex::start() const
{
    return frames_.empty() ? 0 : frames_.front().time;
}

SInt64 FrameIndex::end() const
{
    return frames_.empty() ? 0 : frames_.back().time + frames_.back().duration;
}

long FrameIndex::frameAt(SInt64 time) const
{
    if (frames_.empty())
        return -1;
    auto after = std::upper_bound(frames_.begin(), frames_.end(), time, [](SInt64 t, auto& f) { return t < f.time; });
    return after == frames_.begin() ? 0 : static_cast<long>(after - frames_.begin()) - 1;
}

bool FrameIndex::nextEdge(SInt64 time, SInt64* edge) const
{
    auto after = std::upper_bound(frames_.begin(), frames_.end(), time, [](SInt64 t, auto& f) { return t < f.time; });
    if (after != frames_.end()) {
        *edge = after->time;
        return true;
    }
    if (!frames_.empty() && end() > time) {
        *edge = end();
        return true;
    }
    return false;
}

bool FrameIndex::previousEdge(SInt64 time, SInt64* edge) const
{
    if (frames_.empty() || time <= start())
        return false;
    if (time > end()) {
        *edge = end();
        return true;
    }
    auto at = std::lower_bound(frames_.begin(), frames_.end(), time, [](auto& f, SInt64 t) { return f.time < t; });
    *edge = std::prev(at)->time;
    return true;
}

long FrameIndex::keyFrameAt(SInt64 time) const
{
    long frame = frameAt(time);
    while (frame > 0 && !frames_[static_cast<size_t>(frame)].keyFrame)
        --frame;
    return frame;
}

}  // namespace platform::media
