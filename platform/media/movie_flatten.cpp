// Flattening a movie by copying the packets of its edits into a new file.
#include "platform/media/movie_flatten.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/format_input.h"
#include "platform/media/movie_model.h"
#include "platform/media/replacement_file.h"

#include "platform/media/ffmpeg.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <vector>

namespace platform::media {

namespace {

using Output = OutputHandle;
using Packet = PacketHandle;

// One segment of a track that plays a stream, with where it starts in the movie.
struct Segment {
    const Edit* edit = nullptr;
    SInt64 movieStart = 0;
};

bool copyable(const TrackRecord& track)
{
    return track.enabled && (track.mediaType == VideoMediaType || track.mediaType == SoundMediaType);
}

std::vector<Segment> segmentsOf(const TrackRecord& track)
{
    std::vector<Segment> segments;
    SInt64 start = 0;
    for (const Edit& edit : track.edits) {
        if (!edit.source.empty() && edit.duration > 0)
            segments.push_back({&edit, start});
        start += edit.duration;
    }
    return segments;
}

AVRational timeBaseOf(const Edit& edit)
{
    return AVRational{edit.timeBase.num, edit.timeBase.den};
}

// The same kind of stream: a stream copy of both plays as one.
bool sameKind(const AVCodecParameters& a, const AVCodecParameters& b)
{
    return a.codec_type == b.codec_type && a.codec_id == b.codec_id && a.width == b.width && a.height == b.height
           && a.sample_rate == b.sample_rate && a.ch_layout.nb_channels == b.ch_layout.nb_channels
           && a.extradata_size == b.extradata_size
           && (a.extradata_size == 0 || std::equal(a.extradata, a.extradata + a.extradata_size, b.extradata));
}

// The packets of one track's segments in order, with times on the written stream's axis.
class TrackCopy {
public:
    TrackCopy(std::vector<Segment> segments, TimeScale movieScale, AVStream* output)
        : segments_(std::move(segments)), movieScale_(movieScale), output_(output), packet_(av_packet_alloc())
    {
    }

    // The codec parameters of the first segment's stream, checked against every other segment's;
    // movieNeedsEncodingErr when a segment cannot be copied alike.
    OSErr prepare()
    {
        if (!packet_)
            return memFullErr;
        for (const Segment& segment : segments_) {
            if (!segment.edit->media || segment.edit->rate != 1.0)
                return movieNeedsEncodingErr;
            FormatInput input = openFormatInput(segment.edit->media->path());
            if (!input || static_cast<unsigned>(segment.edit->stream) >= input->nb_streams)
                return movieNeedsEncodingErr;
            const AVCodecParameters* parameters = input->streams[segment.edit->stream]->codecpar;
            if (output_->codecpar->codec_id == AV_CODEC_ID_NONE) {
                if (avcodec_parameters_copy(output_->codecpar, parameters) < 0)
                    return memFullErr;
                output_->codecpar->codec_tag = 0;
                output_->time_base = timeBaseOf(*segment.edit);
            } else if (!sameKind(*output_->codecpar, *parameters)) {
                return movieNeedsEncodingErr;
            }
        }
        return noErr;
    }

    // The next packet to write (times in the output stream's time base), or null at the end of the
    // track; *error is set when a segment cannot be copied.
    AVPacket* next(OSErr* error)
    {
        if (!pending_)
            pending_ = advance(error);
        return pending_ ? packet_.get() : nullptr;
    }
    void consumed() { pending_ = false; }

private:
    bool video() const { return output_->codecpar->codec_type == AVMEDIA_TYPE_VIDEO; }

    // A packet's presentation and decode times; the one the file gives for the other.
    static SInt64 timeOf(const AVPacket& packet) { return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts; }
    static SInt64 decodeTimeOf(const AVPacket& packet) { return packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts; }

    // A track's first segment at the start of the movie may begin before its start: the muxer hides
    // the frames before time 0.
    bool mayBeginEarly() const { return index_ == 0 && segments_[0].movieStart == 0; }

    bool openSegment(OSErr* error)
    {
        const Segment& segment = segments_[index_];
        const Edit& edit = *segment.edit;
        input_ = openFormatInput(edit.media->path());
        const MediaStream* stream = edit.media->stream(edit.stream);
        if (!input_ || !stream) {
            *error = movieNeedsEncodingErr;
            return false;
        }
        AVRational base = timeBaseOf(edit);
        start_ = stream->startTime + edit.mediaStart;
        end_ = start_ + av_rescale_q(edit.duration, AVRational{1, movieScale_}, base);
        offset_ = av_rescale_q(segment.movieStart, AVRational{1, movieScale_}, base);
        queued_.clear();
        if (video())
            return findStart(error);
        seekBefore(1);
        return true;
    }

    // Seeks to a little before the segment's start: files that seek by decode time or by position
    // may land after it.
    void seekBefore(SInt64 seconds)
    {
        const Edit& edit = *segments_[index_].edit;
        AVRational base = timeBaseOf(edit);
        av_seek_frame(input_.get(), edit.stream, start_ - av_rescale_q(seconds, AVRational{1, 1}, base), AVSEEK_FLAG_BACKWARD);
    }

    // The stream's next packet; false at the end of the file.
    bool readStream(AVPacket* packet)
    {
        SInt32 stream = segments_[index_].edit->stream;
        while (av_read_frame(input_.get(), packet) >= 0) {
            if (packet->stream_index == stream && timeOf(*packet) != AV_NOPTS_VALUE)
                return true;
            av_packet_unref(packet);
        }
        return false;
    }

    // Queues the packets from the last key frame at or before the segment's start up to the first
    // packet decoded after the start (no key frame at or before the start can follow that one),
    // seeking further back while none is found. movieNeedsEncodingErr when there is none, or when
    // it lies before the start of a segment that may not begin early.
    bool findStart(OSErr* error)
    {
        constexpr SInt64 kLongestSeekBack = 64;
        AVPacket* packet = packet_.get();
        for (SInt64 seconds = 1; seconds <= kLongestSeekBack && queued_.empty(); seconds *= 2) {
            seekBefore(seconds);
            while (readStream(packet)) {
                if ((packet->flags & AV_PKT_FLAG_KEY) && timeOf(*packet) <= start_)
                    queued_.clear();
                if (!queued_.empty() || ((packet->flags & AV_PKT_FLAG_KEY) && timeOf(*packet) <= start_))
                    queued_.emplace_back(av_packet_clone(packet));
                bool after = decodeTimeOf(*packet) > start_;
                av_packet_unref(packet);
                if (after)
                    break;
            }
        }
        if (queued_.empty() || (timeOf(*queued_.front()) < start_ && !mayBeginEarly())) {
            *error = movieNeedsEncodingErr;
            return false;
        }
        return true;
    }

    // Reads the segment's next packet that belongs in the file; false at the segment's end.
    bool readSegment()
    {
        AVPacket* packet = packet_.get();
        for (;;) {
            if (!queued_.empty()) {
                av_packet_move_ref(packet, queued_.front().get());
                queued_.pop_front();
            } else if (!readStream(packet)) {
                return false;
            }
            SInt64 time = timeOf(*packet);
            if (video() ? decodeTimeOf(*packet) >= end_ : time >= end_) {
                av_packet_unref(packet);
                return false;
            }
            if (keep(*packet, time))
                return true;
            av_packet_unref(packet);
        }
    }

    // Whether the packet is played within the segment: video from the segment's key frame on,
    // sound whose span reaches into the segment.
    bool keep(const AVPacket& packet, SInt64 time) const
    {
        if (!video())
            return time < end_ && time + std::max<SInt64>(packet.duration, 0) > start_;
        return time < end_ && (time >= start_ || mayBeginEarly());
    }

    bool advance(OSErr* error)
    {
        while (index_ < segments_.size()) {
            if (!input_ && !openSegment(error))
                return false;
            if (readSegment()) {
                retime();
                return true;
            }
            input_.reset();
            ++index_;
        }
        return false;
    }

    // Moves the packet onto the output's axis with decode times that always grow.
    void retime()
    {
        AVPacket* packet = packet_.get();
        AVRational base = timeBaseOf(*segments_[index_].edit);
        SInt64 pts = av_rescale_q(timeOf(*packet) - start_ + offset_, base, output_->time_base);
        SInt64 dts = av_rescale_q(decodeTimeOf(*packet) - start_ + offset_, base, output_->time_base);
        if (lastDts_ != AV_NOPTS_VALUE && dts <= lastDts_)
            dts = lastDts_ + 1;
        packet->dts = lastDts_ = dts;
        packet->pts = std::max(pts, dts);
        packet->duration = av_rescale_q(packet->duration, base, output_->time_base);
        packet->stream_index = output_->index;
        packet->pos = -1;
    }

    std::vector<Segment> segments_;
    TimeScale movieScale_;
    AVStream* output_;
    Packet packet_;
    bool pending_ = false;
    std::size_t index_ = 0;
    FormatInput input_;
    SInt64 start_ = 0;
    SInt64 end_ = 0;
    SInt64 offset_ = 0;
    std::deque<Packet> queued_;
    SInt64 lastDts_ = AV_NOPTS_VALUE;
};

Output newOutput(const std::string& path)
{
    const AVOutputFormat* format = av_guess_format(nullptr, path.c_str(), nullptr);
    AVFormatContext* allocated = nullptr;
    if (avformat_alloc_output_context2(&allocated, format ? format : av_guess_format("mov", nullptr, nullptr), nullptr, nullptr) < 0)
        return nullptr;
    return Output(allocated);
}

// The track whose next packet decodes first; null when every track has ended.
TrackCopy* earliest(std::vector<std::unique_ptr<TrackCopy>>& tracks, AVFormatContext* output, OSErr* error)
{
    TrackCopy* first = nullptr;
    AVPacket* firstPacket = nullptr;
    for (auto& track : tracks) {
        AVPacket* packet = track->next(error);
        if (*error != noErr)
            return nullptr;
        if (packet && (!firstPacket
                       || av_compare_ts(packet->dts, output->streams[packet->stream_index]->time_base, firstPacket->dts,
                                        output->streams[firstPacket->stream_index]->time_base) < 0)) {
            first = track.get();
            firstPacket = packet;
        }
    }
    return first;
}

OSErr copyPackets(std::vector<std::unique_ptr<TrackCopy>>& tracks, AVFormatContext* output, double seconds,
                  const FlattenProgress& progress)
{
    OSErr error = noErr;
    for (long written = 1;; ++written) {
        TrackCopy* track = earliest(tracks, output, &error);
        if (!track)
            return error;
        AVPacket* packet = track->next(&error);
        double at = static_cast<double>(packet->dts) * av_q2d(output->streams[packet->stream_index]->time_base);
        track->consumed();
        if (av_interleaved_write_frame(output, packet) < 0)
            return ioErr;
        if (progress && written % 8 == 0 && !progress(seconds > 0 ? std::clamp(at / seconds, 0.0, 1.0) : 0))
            return flattenCancelledErr;
    }
}

}  // namespace

OSErr FlattenMovieToPath(Movie movie, const std::string& path, const FlattenProgress& progress)
{
    if (!movie)
        return invalidMovie;
    if (MovieUsesMediaFile(movie, path))
        return ioErr;
    Output output = newOutput(path);
    if (!output)
        return ioErr;
    std::vector<std::unique_ptr<TrackCopy>> tracks;
    for (const auto& track : movie->tracks) {
        std::vector<Segment> segments = copyable(*track) ? segmentsOf(*track) : std::vector<Segment>{};
        if (segments.empty())
            continue;
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream)
            return memFullErr;
        tracks.push_back(std::make_unique<TrackCopy>(std::move(segments), movie->timeScale, stream));
        if (OSErr prepared = tracks.back()->prepare(); prepared != noErr)
            return prepared;
    }
    if (tracks.empty())
        return paramErr;

    ReplacementFile file(path);
    if (!file.valid() || !openFormatOutput(output.get(), file.path()))
        return ioErr;
    double seconds = static_cast<double>(movieDuration(*movie)) / movie->timeScale;
    if (OSErr copied = copyPackets(tracks, output.get(), seconds, progress); copied != noErr)
        return copied;
    if (av_write_trailer(output.get()) < 0 || avio_closep(&output->pb) < 0 || !file.commit())
        return ioErr;
    if (progress)
        progress(1);
    return noErr;
}

}  // namespace platform::media
