// Flattening a movie by copying the packets of its edits into a new file.
#include "platform/media/movie_flatten.h"

#include "platform/media/format_input.h"
#include "platform/media/movie_model.h"
#include "platform/media/replacement_file.h"

#include "platform/media/ffmpeg.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace platform::media {

namespace {

struct OutputDeleter {
    void operator()(AVFormatContext* context) const
    {
        avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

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
        started_ = false;
        av_seek_frame(input_.get(), edit.stream, start_, AVSEEK_FLAG_BACKWARD);
        return true;
    }

    // Reads the segment's next packet that belongs in the file; false at the segment's end.
    bool readSegment(OSErr* error)
    {
        const Edit& edit = *segments_[index_].edit;
        AVPacket* packet = packet_.get();
        while (av_read_frame(input_.get(), packet) >= 0) {
            SInt64 time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            SInt64 decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : time;
            if (packet->stream_index != edit.stream || time == AV_NOPTS_VALUE) {
                av_packet_unref(packet);
                continue;
            }
            bool past = video() ? decodeTime >= end_ : time >= end_;
            if (past) {
                av_packet_unref(packet);
                return false;
            }
            if (keep(*packet, time, error))
                return true;
            av_packet_unref(packet);
            if (*error != noErr)
                return false;
        }
        return false;
    }

    // Whether the packet is played within the segment; a video segment must begin at a key frame,
    // before its start only for a track's first segment at the start of the movie (the muxer hides
    // the frames before time 0).
    bool keep(const AVPacket& packet, SInt64 time, OSErr* error)
    {
        if (!video())
            return time < end_ && time + std::max<SInt64>(packet.duration, 0) > start_;
        if (time >= end_)
            return false;
        if (!started_) {
            if (!(packet.flags & AV_PKT_FLAG_KEY))
                return false;
            if (time < start_ && (index_ != 0 || segments_[0].movieStart != 0)) {
                *error = movieNeedsEncodingErr;
                return false;
            }
            started_ = true;
            return true;
        }
        return time >= start_ || (index_ == 0 && segments_[0].movieStart == 0);
    }

    bool advance(OSErr* error)
    {
        while (index_ < segments_.size()) {
            if (!input_ && !openSegment(error))
                return false;
            if (readSegment(error)) {
                retime();
                return true;
            }
            if (*error != noErr)
                return false;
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
        SInt64 pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        SInt64 dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : pts;
        pts = av_rescale_q(pts - start_ + offset_, base, output_->time_base);
        dts = av_rescale_q(dts - start_ + offset_, base, output_->time_base);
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
    bool started_ = false;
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

bool openFile(AVFormatContext* output, const std::string& path)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avio_open2(&output->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    return opened >= 0 && avformat_write_header(output, nullptr) >= 0;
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
    if (!file.valid() || !openFile(output.get(), file.path()))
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
