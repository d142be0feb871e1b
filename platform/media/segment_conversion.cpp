#include "platform/media/segment_conversion.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/format_input.h"
#include "platform/media/time_jumps.h"
#include "platform/media/movie.h"
#include "platform/saving/replacement_file.h"
#include "platform/media/export/stretch_encoder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <vector>

namespace platform::media {

namespace {

constexpr AVRational kPictureTimeBase{1, 90000};

// One stream of the segment on its own reader, encoded into one stream of the movie.
struct ConvertedTrack {
    FormatInput input;
    std::unique_ptr<StreamEncoder> encoder;
    std::unique_ptr<StretchSource> source;
    AVStream* output = nullptr;
    SInt64 offset = 0;   // encoder time base: from the movie's time 0 to this stream's start
};

double startSeconds(const AVStream* stream)
{
    return stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time * av_q2d(stream->time_base);
}

OSErr writeFailure(int error)
{
    return error == AVERROR(ENOSPC) || error == AVERROR(EDQUOT) ? dskFulErr : ioErr;
}

std::unique_ptr<StreamEncoder> encoderFor(const AVStream& stream, const ExportSettings& settings, bool globalHeader)
{
    const AVCodecParameters& source = *stream.codecpar;
    if (source.codec_type == AVMEDIA_TYPE_VIDEO) {
        const int width = (settings.width > 0 ? settings.width : source.width) & ~1;
        const int height = (settings.height > 0 ? settings.height : source.height) & ~1;
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        return width > 0 && height > 0 ? StreamEncoder::video(width, height, kPictureTimeBase, rate, 0, false, settings) : nullptr;
    }
    const int rate = settings.sampleRate > 0 ? settings.sampleRate : source.sample_rate;
    const int channels = std::min(settings.channels > 0 ? settings.channels : source.ch_layout.nb_channels, 2);
    return rate > 0 && channels > 0 ? StreamEncoder::sound(rate, channels, globalHeader, settings) : nullptr;
}

// One picture's time in the encoder's time base; 0 for sound or an unknown rate. A picture packet
// without a duration would leave the movie's last picture, and a one-picture movie, without length.
SInt64 pictureDuration(const AVCodecContext& encoder)
{
    if (encoder.codec_type != AVMEDIA_TYPE_VIDEO || encoder.framerate.num <= 0 || encoder.framerate.den <= 0)
        return 0;
    return ffmpeg().av_rescale_q(1, av_inv_q(encoder.framerate), encoder.time_base);
}

// Encodes what the track's source gives (then flushes) into the movie.
OSErr encodeTrack(ConvertedTrack& track, AVFormatContext* movie, const FlattenProgress& progress)
{
    FrameHandle frame(ffmpeg().av_frame_alloc());
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!frame || !packet)
        return memFullErr;
    const AVRational base = track.encoder->context()->time_base;
    const SInt64 pictureTime = pictureDuration(*track.encoder->context());
    auto drain = [&]() -> OSErr {
        while (track.encoder->receive(packet.get())) {
            if (packet->duration <= 0)
                packet->duration = pictureTime;
            packet->stream_index = track.output->index;
            ffmpeg().av_packet_rescale_ts(packet.get(), base, track.output->time_base);
            if (const int written = ffmpeg().av_interleaved_write_frame(movie, packet.get()); written < 0)
                return writeFailure(written);
        }
        return noErr;
    };
    while (track.source->next(frame.get())) {
        frame->pts += track.offset;
        const bool sent = track.encoder->send(frame.get());
        ffmpeg().av_frame_unref(frame.get());
        if (!sent)
            return movieEncodingFailedErr;
        if (OSErr drained = drain(); drained != noErr)
            return drained;
        if (progress && !progress(0))
            return flattenCancelledErr;
    }
    if (track.source->failed() || !track.encoder->send(nullptr))
        return movieEncodingFailedErr;
    return drain();
}

}  // namespace

OSErr ConvertSegmentToMovie(const std::string& input, const std::string& output, const ExportSettings& settings,
                            const FlattenProgress& progress)
{
    std::error_code failure;
    const std::string path = std::filesystem::canonical(input, failure).string();
    FormatInput probe = failure ? nullptr : openFormatInput(path);
    if (!probe)
        return noMovieFound;
    std::vector<int> chosen;
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
        for (unsigned i = 0; i < probe->nb_streams; ++i)
            if (probe->streams[i]->codecpar->codec_type == type) {
                chosen.push_back(static_cast<int>(i));
                break;
            }
    if (chosen.empty())
        return noMovieFound;
    double origin = std::numeric_limits<double>::max();
    for (int index : chosen)
        origin = std::min(origin, startSeconds(probe->streams[index]));

    AVFormatContext* allocated = nullptr;
    if (ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
        return memFullErr;
    OutputHandle movie(allocated);
    const bool globalHeader = (movie->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    std::vector<ConvertedTrack> tracks;
    for (int index : chosen) {
        ConvertedTrack track;
        track.input = openFormatInput(path);
        if (!track.input)
            return noMovieFound;
        const AVStream* stream = track.input->streams[index];
        track.encoder = encoderFor(*stream, settings, globalHeader);
        if (!track.encoder)
            return movieEncodingFailedErr;
        const AVCodecContext& encoder = *track.encoder->context();
        track.output = ffmpeg().avformat_new_stream(movie.get(), nullptr);
        if (!track.output || ffmpeg().avcodec_parameters_from_context(track.output->codecpar, &encoder) < 0)
            return memFullErr;
        track.output->time_base = encoder.time_base;
        // The stretch runs from the stream's time 0 (seeking a transport stream to its first time can
        // land past it); the times it gives are moved to the movie's.
        const SInt64 end = (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time)
                           + ffmpeg().av_rescale_q(24LL * 3600 * AV_TIME_BASE, AV_TIME_BASE_Q, stream->time_base);
        track.source = StretchSource::open(track.input.get(), TimeJumps(), index, 0, end, 1.0, encoder);
        if (!track.source)
            return movieEncodingFailedErr;
        track.offset = -static_cast<SInt64>(origin / av_q2d(encoder.time_base) + 0.5);
        tracks.push_back(std::move(track));
    }

    saving::ReplacementFile file(output);
    if (!file.valid())
        return writeFailure(AVERROR(errno));
    if (int opened = 0; !openFormatOutput(movie.get(), file.path(), &opened))
        return writeFailure(opened);
    for (ConvertedTrack& track : tracks)
        if (OSErr encoded = encodeTrack(track, movie.get(), progress); encoded != noErr)
            return encoded;
    if (const int ended = ffmpeg().av_write_trailer(movie.get()); ended < 0)
        return writeFailure(ended);
    if (const int closed = ffmpeg().avio_closep(&movie->pb); closed < 0)
        return writeFailure(closed);
    return file.commit() ? noErr : writeFailure(AVERROR(errno));
}

}  // namespace platform::media
