// Flattening a movie by copying the packets of its edits into a new file.
#include "platform/media/export/movie_flatten.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/mixed_sound_packets.h"
#include "platform/media/packet_reader.h"
#include "platform/media/picture_turn.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/picture_filter.h"
#include "platform/media/picture_overlay.h"
#include "platform/saving/replacement_file.h"
#include "platform/media/still_frame_qt.h"
#include "platform/media/export/reference_pictures.h"
#include "platform/media/export/stretch_encoder.h"
#include "platform/media/text_streams.h"
#include "platform/media/track_packets.h"
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::media {

namespace {

using Output = OutputHandle;
using Packet = PacketHandle;

// One segment of a track that plays a stream, with where it starts in the movie and, once planned,
// the stretch of the stream it plays ([start, end) in the stream's time base), where copying takes
// over from encoding (start: copied whole; end: encoded whole) and where encoding takes over again
// for the rest (end: none).
struct Segment {
    const Edit* edit = nullptr;
    SInt64 movieStart = 0;
    SInt64 start = 0;
    SInt64 end = 0;
    SInt64 encodeUntil = 0;
    SInt64 copyUntil = 0;
    SInt64 placedAt = 0;   // where start is written, in the stream's time base
    bool onFrames = false; // placedAt moved onto a frame of the movie's rate
    // Copied on past its end with the picture that those before the end need, hidden by the file's
    // edit list: written at hiddenAt, where the last picture shown ends.
    bool endsLate = false;
    SInt64 hiddenAt = 0;
};

// How a track is written: copied, copied with stretches encoded by encoders of their own, or encoded
// whole by one encoder.
enum class TrackMode { copy, stretches, whole };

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

// How much of its stream the edit plays, in the stream's time base. Pictures: up to just past the
// media time shown at the edit's last movie unit, so that a picture starting on its end (a frame
// edge rounded up to the movie's units) is left out, as the player leaves it out.
SInt64 playedSpan(const Edit& edit, bool pictures, AVRational base, TimeScale movieScale)
{
    const auto scaled = [&](SInt64 span) { return edit.rate == 1.0 ? span : std::llround(static_cast<double>(span) * edit.rate); };
    if (!pictures || edit.duration <= 0)
        return scaled(ffmpeg().av_rescale_q(edit.duration, AVRational{1, movieScale}, base));
    const SInt64 lastShown = ffmpeg().av_rescale_rnd(edit.duration - 1, base.den, SInt64(movieScale) * base.num, AV_ROUND_DOWN);
    return scaled(lastShown) + 1;
}

// The same kind of stream: a stream copy of both plays as one.
bool sameKind(const AVCodecParameters& a, const AVCodecParameters& b)
{
    return a.codec_type == b.codec_type && a.codec_id == b.codec_id && a.width == b.width && a.height == b.height
           && a.sample_rate == b.sample_rate && a.ch_layout.nb_channels == b.ch_layout.nb_channels
           && a.extradata_size == b.extradata_size
           && (a.extradata_size == 0 || std::equal(a.extradata, a.extradata + a.extradata_size, b.extradata));
}

// A packet's presentation and decode times (the reader gives both).
SInt64 timeOf(const AVPacket& packet)
{
    return packet.pts;
}
SInt64 decodeTimeOf(const AVPacket& packet)
{
    return packet.dts;
}

// Seeks to a little before start: files that seek by decode time or by position may land after it.
void seekBefore(PacketReader& reader, AVStream* stream, SInt64 start, SInt64 seconds)
{
    reader.seek(start - ffmpeg().av_rescale_q(seconds, AVRational{1, 1}, stream->time_base));
}

// Reads the video packets from the last key frame at or before start up to the first packet decoded
// after start (no key frame at or before start can follow that one) and hands each to keep, the key
// frame first; false when no key frame at or before start was found.
bool readFromKeyFrame(PacketReader& reader, SInt64 start, const std::function<void(AVPacket*, bool key)>& keep)
{
    Packet packet(ffmpeg().av_packet_alloc());
    if (!packet || !reader.seekToKeyFrame(start))
        return false;
    for (bool first = true; reader.read(packet.get()); first = false) {
        keep(packet.get(), first);
        const bool after = decodeTimeOf(*packet) > start;
        ffmpeg().av_packet_unref(packet.get());
        if (after)
            break;
    }
    return true;
}

// The presentation time of the picture shown at time: the last one at or before it; AV_NOPTS_VALUE
// when there is none.
SInt64 shownAt(PacketReader& reader, SInt64 time)
{
    SInt64 shown = AV_NOPTS_VALUE;
    readFromKeyFrame(reader, time, [&](AVPacket* packet, bool) {
        if (timeOf(*packet) <= time)
            shown = shown == AV_NOPTS_VALUE ? timeOf(*packet) : std::max(shown, timeOf(*packet));
    });
    return shown;
}

// The time of the first key frame after start and before end; end when there is none.
SInt64 nextKeyFrame(PacketReader& reader, AVStream* stream, SInt64 start, SInt64 end)
{
    Packet packet(ffmpeg().av_packet_alloc());
    if (!packet)
        return end;
    seekBefore(reader, stream, start, 1);
    SInt64 found = end;
    while (found == end && reader.read(packet.get())) {
        SInt64 time = timeOf(*packet);
        if (decodeTimeOf(*packet) >= end)
            break;
        if ((packet->flags & AV_PKT_FLAG_KEY) && time > start && time < end)
            found = time;
        ffmpeg().av_packet_unref(packet.get());
    }
    return found;
}

// Where a copy of the stream that ends at end may stop: the latest time, at most end, such that the
// packets decoded before some packet show every picture before that time and none after it. Each
// copied picture then refers only to pictures copied; those from that time to end are encoded
// again. Read from the last key frame at or before end (the pictures before it are taken to be
// shown before those after it, as in closed and open groups of pictures alike).
SInt64 copyEnd(PacketReader& reader, SInt64 end)
{
    std::vector<SInt64> times;   // in decode order
    readFromKeyFrame(reader, end, [&](AVPacket* packet, bool) { times.push_back(timeOf(*packet)); });
    std::vector<SInt64> earliestAfter(times.size() + 1, INT64_MAX);
    for (std::size_t i = times.size(); i-- > 0;)
        earliestAfter[i] = std::min(times[i], earliestAfter[i + 1]);
    SInt64 best = earliestAfter[0];
    SInt64 latestShown = INT64_MIN;
    for (std::size_t i = 0; i < times.size() && (latestShown = std::max(latestShown, times[i])) < end; ++i) {
        if (earliestAfter[i + 1] > latestShown)
            best = std::max(best, earliestAfter[i + 1]);
    }
    return std::min(best, end);
}

// Gives the packet a payload of its own with these bytes; false when memory runs out.
bool replacePayload(AVPacket* packet, const std::vector<UInt8>& bytes)
{
    AVBufferRef* buffer = ffmpeg().av_buffer_alloc(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE);
    if (!buffer)
        return false;
    std::copy(bytes.begin(), bytes.end(), buffer->data);
    std::fill_n(buffer->data + bytes.size(), AV_INPUT_BUFFER_PADDING_SIZE, 0);
    ffmpeg().av_buffer_unref(&packet->buf);
    packet->buf = buffer;
    packet->data = buffer->data;
    packet->size = static_cast<int>(bytes.size());
    return true;
}

// H.264 in length-prefixed form (an avcC header): the size of the lengths and the parameter sets of
// the header as length-prefixed units; 0 for any other form.
struct LengthPrefixed {
    int lengthSize = 0;
    std::vector<UInt8> parameterSets;
};

LengthPrefixed lengthPrefixedForm(const AVCodecParameters& parameters)
{
    const UInt8* header = parameters.extradata;
    int size = parameters.extradata_size;
    LengthPrefixed form;
    if (parameters.codec_id != AV_CODEC_ID_H264 || size < 7 || header[0] != 1)
        return form;
    int lengthSize = (header[4] & 3) + 1;
    int at = 5;
    for (int list = 0; list < 2; ++list) {
        if (at >= size)
            return form;
        int count = list == 0 ? header[at] & 31 : header[at];
        ++at;
        for (int i = 0; i < count; ++i) {
            if (at + 2 > size)
                return form;
            int length = (header[at] << 8) | header[at + 1];
            at += 2;
            if (at + length > size)
                return form;
            for (int shift = 8 * (lengthSize - 1); shift >= 0; shift -= 8)
                form.parameterSets.push_back(static_cast<UInt8>(length >> shift));
            form.parameterSets.insert(form.parameterSets.end(), header + at, header + at + length);
            at += length;
        }
    }
    form.lengthSize = lengthSize;
    return form;
}

// Rewrites an encoder's packet of start-code separated units as length-prefixed units, with prefix
// before them; false when memory runs out.
bool toLengthPrefixed(AVPacket* packet, int lengthSize, const std::vector<UInt8>& prefix)
{
    std::vector<UInt8> out(prefix);
    const UInt8* data = packet->data;
    int size = packet->size;
    auto startCodeAt = [&](int at) { return at + 3 <= size && data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1; };
    int at = 0;
    while (at < size && !startCodeAt(at))
        ++at;
    while (at < size) {
        int begin = at + 3;
        int next = begin;
        while (next < size && !startCodeAt(next))
            ++next;
        int end = next;
        while (end > begin && data[end - 1] == 0 && next < size)
            --end;
        int length = end - begin;
        for (int shift = 8 * (lengthSize - 1); shift >= 0; shift -= 8)
            out.push_back(static_cast<UInt8>(length >> shift));
        out.insert(out.end(), data + begin, data + end);
        at = next;
    }
    return replacePayload(packet, out);
}

// The picture size the settings ask of a source of width x height: a side of 0 follows the other in
// proportion, both 0 keep the source's; even sizes.
std::pair<int, int> pictureSizeOf(const ExportSettings& settings, int width, int height)
{
    auto even = [](double side) { return std::max(2, static_cast<int>(std::lround(side / 2)) * 2); };
    if (settings.width > 0 && settings.height > 0)
        return {settings.width, settings.height};
    if (settings.width > 0)
        return {settings.width, even(static_cast<double>(settings.width) * height / std::max(width, 1))};
    if (settings.height > 0)
        return {even(static_cast<double>(settings.height) * width / std::max(height, 1)), settings.height};
    return {width & ~1, height & ~1};
}

AVCodecID codecIdOf(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::h264: return AV_CODEC_ID_H264;
    case VideoCodec::motionJpeg: return AV_CODEC_ID_MJPEG;
    case VideoCodec::mpeg4: return AV_CODEC_ID_MPEG4;
    case VideoCodec::raw: return AV_CODEC_ID_RAWVIDEO;
    default: return AV_CODEC_ID_NONE;
    }
}

bool isPcm16(AVCodecID codec)
{
    return codec == AV_CODEC_ID_PCM_S16LE || codec == AV_CODEC_ID_PCM_S16BE;
}

// Whether a stream of these parameters (pictures at frameRate) is what the settings ask for, so
// that it may be copied.
bool asTheSettingsAsk(const ExportSettings& settings, const AVCodecParameters& stream, AVRational frameRate)
{
    if (stream.codec_type == AVMEDIA_TYPE_VIDEO) {
        bool codec = settings.videoCodec == VideoCodec::source || codecIdOf(settings.videoCodec) == stream.codec_id;
        bool size = (settings.width == 0 && settings.height == 0)
                    || pictureSizeOf(settings, stream.width, stream.height) == std::pair(stream.width, stream.height);
        bool rate = settings.frameRate <= 0 || std::abs(av_q2d(frameRate) - settings.frameRate) < 0.001;
        bool aspect = settings.pixelAspectH <= 0 || settings.pixelAspectV <= 0
                      || av_cmp_q(stream.sample_aspect_ratio, AVRational{settings.pixelAspectH, settings.pixelAspectV}) == 0;
        return codec && size && rate && aspect;
    }
    bool codec = settings.soundCodec == SoundCodec::source
                 || (settings.soundCodec == SoundCodec::aac ? stream.codec_id == AV_CODEC_ID_AAC : isPcm16(stream.codec_id));
    return codec && (settings.sampleRate == 0 || settings.sampleRate == stream.sample_rate)
           && (settings.channels == 0 || settings.channels == stream.ch_layout.nb_channels);
}

// The turn the settings ask of the pictures.
PictureTurn pictureTurnOf(const ExportSettings& settings)
{
    return {((settings.quarterTurns % 4) + 4) % 4, settings.mirrored};
}

// Whether the muxer takes a stream of these parameters: libavformat's list of the codecs of a format
// names some that its muxer refuses (VP9, AV1 and Opus in QuickTime files), so its set-up is tried
// on the stream alone, written to memory.
bool muxerTakes(const AVOutputFormat* format, const AVCodecParameters& parameters)
{
    AVFormatContext* trial = nullptr;
    if (ffmpeg().avformat_alloc_output_context2(&trial, format, nullptr, nullptr) < 0)
        return false;
    AVStream* stream = ffmpeg().avformat_new_stream(trial, nullptr);
    bool taken = stream && ffmpeg().avcodec_parameters_copy(stream->codecpar, &parameters) >= 0
                 && ffmpeg().avio_open_dyn_buf(&trial->pb) >= 0;
    if (taken) {
        stream->codecpar->codec_tag = 0;
        stream->time_base = AVRational{1, 90000};
        taken = ffmpeg().avformat_init_output(trial, nullptr) >= 0;
        uint8_t* written = nullptr;
        ffmpeg().avio_close_dyn_buf(trial->pb, &written);
        ffmpeg().av_free(written);
        trial->pb = nullptr;
    }
    ffmpeg().avformat_free_context(trial);
    return taken;
}

// The source's display matrix given to the written stream, whose copied pictures it turns.
bool copyDisplayMatrix(const AVStream& source, AVStream* output)
{
    std::size_t size = 0;
    const uint8_t* matrix = ffmpeg().av_stream_get_side_data(&source, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix)
        return true;
    uint8_t* copy = ffmpeg().av_stream_new_side_data(output, AV_PKT_DATA_DISPLAYMATRIX, size);
    if (copy)
        std::copy(matrix, matrix + size, copy);
    return copy != nullptr;
}

// The packets of one track's segments in order, with times on the written stream's axis.
// Hands decoded pictures to the settings' drawing as RGB pictures and puts what was drawn back.
class PictureDrawer {
public:
    explicit PictureDrawer(const PictureDrawing& drawing) : drawing_(drawing) {}
    PictureDrawer(const PictureDrawer&) = delete;
    PictureDrawer& operator=(const PictureDrawer&) = delete;
    ~PictureDrawer()
    {
        ffmpeg().sws_freeContext(toPicture_);
        ffmpeg().sws_freeContext(fromPicture_);
    }

    // False when the frame cannot be converted.
    bool draw(AVFrame* frame, double seconds)
    {
        const int width = frame->width;
        const int height = frame->height;
        const auto format = static_cast<AVPixelFormat>(frame->format);
        StillFrame picture(0, 0);
        QImage& image = picture.pixels().image;
        image = scalerImage(QSize(width, height));
        if (!picture.valid() || ffmpeg().av_frame_make_writable(frame) < 0)
            return false;
        toPicture_ = ffmpeg().sws_getCachedContext(toPicture_, width, height, format, width, height, AV_PIX_FMT_RGB32,
                                                   SWS_POINT, nullptr, nullptr, nullptr);
        fromPicture_ = ffmpeg().sws_getCachedContext(fromPicture_, width, height, AV_PIX_FMT_RGB32, width, height, format,
                                                     SWS_POINT, nullptr, nullptr, nullptr);
        if (!toPicture_ || !fromPicture_)
            return false;
        uint8_t* lines[1] = {image.bits()};
        const int strides[1] = {static_cast<int>(image.bytesPerLine())};
        if (ffmpeg().sws_scale(toPicture_, frame->data, frame->linesize, 0, height, lines, strides) != height)
            return false;
        drawing_(picture, seconds);
        const uint8_t* drawn[1] = {image.constBits()};
        return ffmpeg().sws_scale(fromPicture_, drawn, strides, 0, height, frame->data, frame->linesize) == height;
    }

private:
    const PictureDrawing& drawing_;
    SwsContext* toPicture_ = nullptr;
    SwsContext* fromPicture_ = nullptr;
};

class TrackCopy : public PacketSource {
public:
    // Segments of a track written into output, a stream of a file of the container's format.
    TrackCopy(std::vector<Segment> segments, TimeScale movieScale, AVStream* output, const AVOutputFormat* container)
        : segments_(std::move(segments)), movieScale_(movieScale), output_(output), container_(container),
          packet_(ffmpeg().av_packet_alloc()), frame_(ffmpeg().av_frame_alloc())
    {
    }

    // Plans each segment and sets the output stream's codec parameters: those of the first segment
    // copied, with its display matrix, or those of the encoder of a track encoded whole, whose
    // pictures are turned as the matrix asks. movieNeedsEncodingErr when a segment cannot be copied
    // and encoding is not allowed (settings null).
    OSErr prepare(const ExportSettings* settings)
    {
        if (!packet_ || !frame_)
            return memFullErr;
        settings_ = settings;
        bool encode = false;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            OSErr planned = plan(i);
            if (planned != noErr)
                return planned;
            encode = encode || segments_[i].encodeUntil > segments_[i].start || segments_[i].copyUntil < segments_[i].end;
        }
        OSErr chosen = chooseMode(encode);
        if (chosen == noErr && video() && mode_ != TrackMode::whole) {
            AVFormatContext* input = readerOf(*segments_[0].edit);
            if (!input || !copyDisplayMatrix(*input->streams[segments_[0].edit->stream], output_))
                return memFullErr;
        }
        return chosen;
    }

    AVPacket* next(OSErr* error) override
    {
        if (!pending_)
            pending_ = advance(error);
        return pending_ ? packet_.get() : nullptr;
    }
    void consumed() override { pending_ = false; }

private:
    // Copied, copied with stretches encoded again, or encoded whole: whole when the settings turn or
    // draw on pictures, when the stream is not what they ask for or not what the container holds,
    // or when its segments' pictures are turned in different ways.
    OSErr chooseMode(bool encode)
    {
        if (settings_ && (settings_->drawOnPictures || settings_->overlayOnPictures) && video()) {
            if (settings_->drawOnPictures)
                drawer_ = std::make_unique<PictureDrawer>(settings_->drawOnPictures);
            return encodeWhole();
        }
        if (settings_ && video() && (!pictureTurnOf(*settings_).none() || !turnedAlike()))
            return encodeWhole();
        if (settings_ && output_->codecpar->codec_id != AV_CODEC_ID_NONE
            && (!asTheSettingsAsk(*settings_, *output_->codecpar, sourceFrameRate_) || !muxerTakes(container_, *output_->codecpar)))
            return encodeWhole();
        if (!encode)
            return noErr;
        if (!settings_)
            return movieNeedsEncodingErr;
        bool copiesSome = std::any_of(segments_.begin(), segments_.end(), [](const Segment& s) { return s.encodeUntil < s.end; });
        // Stretches join the copied pictures when libx264 can write them as the stream has them.
        if (video() && copiesSome && output_->codecpar->codec_id == AV_CODEC_ID_H264 && newStretchEncoder(*segments_[0].edit)) {
            mode_ = TrackMode::stretches;
            headers_ = lengthPrefixedForm(*output_->codecpar);
            stretchDecodeDelay_ = copiedDecodeDelay();
            return noErr;
        }
        return encodeWhole();
    }

    // How long before its presentation the first copied key frame is decoded, in the output's time
    // base: encoded stretches are decoded as long before theirs, so that decode times keep a frame
    // apart where stretches and copies join.
    SInt64 copiedDecodeDelay()
    {
        for (const Segment& segment : segments_) {
            if (segment.encodeUntil >= segment.end)
                continue;
            AVFormatContext* input = readerOf(*segment.edit);
            if (!input)
                return 0;
            PacketReader reader(input, segment.edit->stream, segment.edit->media->timeJumps());
            SInt64 delay = 0;
            readFromKeyFrame(reader, segment.encodeUntil, [&](AVPacket* packet, bool key) {
                if (key)
                    delay = std::max<SInt64>(0, timeOf(*packet) - decodeTimeOf(*packet));
            });
            return ffmpeg().av_rescale_q(delay, timeBaseOf(*segment.edit), output_->time_base);
        }
        return 0;
    }

    // The turn that shows the edit's pictures upright, as its stream's display matrix says.
    static PictureTurn sourceTurnOf(const Edit& edit)
    {
        const MediaStream* stream = edit.media ? edit.media->stream(edit.stream) : nullptr;
        return stream ? PictureTurn{stream->quarterTurns, stream->mirrored} : PictureTurn{};
    }

    bool turnedAlike()
    {
        const PictureTurn first = sourceTurnOf(*segments_[0].edit);
        return std::all_of(segments_.begin(), segments_.end(), [&](const Segment& s) { return sourceTurnOf(*s.edit) == first; });
    }

    // How the pictures of the edit are turned when encoded: upright, then as the settings ask, when
    // the track is encoded whole; not at all in stretches, which the copied display matrix turns.
    PictureTurn encodedTurnOf(const Edit& edit)
    {
        return mode_ == TrackMode::whole ? sourceTurnOf(edit).followedBy(pictureTurnOf(*settings_)) : PictureTurn{};
    }

    bool video() const { return output_->codecpar->codec_type == AVMEDIA_TYPE_VIDEO; }

    // A track's first segment at the start of the movie may begin before its start: the muxer hides
    // the frames before time 0.
    bool mayBeginEarly(std::size_t index) const { return index == 0 && segments_[0].movieStart == 0; }

    // A track's last segment may end after its end where no encoded stretch can join the copy (the
    // whole track would be encoded): the file's edit list hides the picture after the end, written
    // where the last picture shown ends and lasting no time, so that the edit ends there.
    bool mayEndLate(std::size_t index) const
    {
        const std::string_view container = container_->name;
        const bool editList = container == "mov" || container == "mp4" || container == "3gp";
        return editList && index + 1 == segments_.size() && output_->codecpar->codec_id != AV_CODEC_ID_H264;
    }

    // What a copy on past end needs: how many pictures shown at or after end are decoded before it
    // and referred to, and where the last picture shown before end ends (where the next one starts).
    struct LateEnd {
        int needed = 0;
        SInt64 shownUntil = 0;
    };
    static LateEnd lateEndOf(PacketReader& reader, const AVCodecParameters& stream, SInt64 end)
    {
        LateEnd late;
        SInt64 lastShown = INT64_MIN;
        SInt64 lastEnds = INT64_MAX;
        SInt64 next = INT64_MAX;
        readFromKeyFrame(reader, end, [&](AVPacket* packet, bool) {
            const SInt64 time = timeOf(*packet);
            if (time < end && time > lastShown) {
                lastShown = time;
                lastEnds = packet->duration > 0 ? time + packet->duration : INT64_MAX;
            }
            if (time >= end)
                next = std::min(next, time);
            if (decodeTimeOf(*packet) < end && time >= end && !UnreferencedPicture(stream, *packet))
                ++late.needed;
        });
        late.shownUntil = std::min(next, lastEnds);
        return late;
    }

    OSErr missingMedia() const { return settings_ ? fnfErr : movieNeedsEncodingErr; }

    // Where the segment plays in its stream, and whether it can be copied from its start, from a
    // later key frame, or not at all, and up to its end or only up to where no later picture is
    // needed.
    OSErr plan(std::size_t index)
    {
        Segment& segment = segments_[index];
        const Edit& edit = *segment.edit;
        const MediaStream* stream = edit.media ? edit.media->stream(edit.stream) : nullptr;
        AVFormatContext* input = stream ? readerOf(edit) : nullptr;
        if (!input || static_cast<unsigned>(edit.stream) >= input->nb_streams)
            return missingMedia();
        AVRational base = timeBaseOf(edit);
        segment.start = stream->startTime + edit.mediaStart;
        segment.end = segment.start + playedSpan(edit, stream->mediaType == VideoMediaType, base, movieScale_);
        segment.placedAt = ffmpeg().av_rescale_q(segment.movieStart, AVRational{1, movieScale_}, base);
        const AVCodecParameters* parameters = input->streams[edit.stream]->codecpar;
        if (edit.rate <= 0)
            return paramErr;
        if (edit.rate == 1.0 && stream->mediaType == VideoMediaType)
            placeOnFrames(index, input);
        segment.encodeUntil = segment.end;
        segment.copyUntil = segment.end;
        if (edit.rate != 1.0)
            return noErr;
        if (output_->codecpar->codec_id == AV_CODEC_ID_NONE) {
            if (ffmpeg().avcodec_parameters_copy(output_->codecpar, parameters) < 0)
                return memFullErr;
            output_->codecpar->codec_tag = 0;
            output_->time_base = base;
            sourceFrameRate_ = input->streams[edit.stream]->avg_frame_rate;
        } else if (!sameKind(*output_->codecpar, *parameters)) {
            return noErr;
        }
        segment.encodeUntil = segment.start;
        if (!video())
            return noErr;
        AVStream* source = input->streams[edit.stream];
        PacketReader reader(input, edit.stream, edit.media->timeJumps());
        if (!mayBeginEarly(index)) {
            SInt64 lastKey = AV_NOPTS_VALUE;
            readFromKeyFrame(reader, segment.start, [&](AVPacket* packet, bool key) {
                if (key)
                    lastKey = timeOf(*packet);
            });
            if (lastKey != segment.start)
                segment.encodeUntil = nextKeyFrame(reader, source, segment.start, segment.end);
        }
        if (segment.encodeUntil < segment.end) {
            segment.copyUntil = copyEnd(reader, segment.end);
            const LateEnd late = segment.copyUntil < segment.end && mayEndLate(index) ? lateEndOf(reader, *parameters, segment.end)
                                                                                       : LateEnd{2, 0};
            if (late.needed <= 1 && late.shownUntil != INT64_MAX) {
                segment.copyUntil = segment.end;
                segment.endsLate = true;
                segment.hiddenAt = late.shownUntil;
            } else if (segment.copyUntil <= std::max(segment.start, segment.encodeUntil)) {
                segment.encodeUntil = segment.copyUntil = segment.end;
            }
        }
        return noErr;
    }

    // The pictures of a movie of several segments at a constant frame rate are written one to each
    // frame of that rate, counted from the pictures of the first segment: a segment after the first
    // starts on the first frame at or after its start, with the picture that the movie shows then,
    // and every segment but the last ends on the first frame at or after its end. A picture that a
    // join leaves shown for less than a frame is left out where no frame starts within it.
    void placeOnFrames(std::size_t index, AVFormatContext* input)
    {
        Segment& segment = segments_[index];
        const Edit& edit = *segment.edit;
        const AVStream* source = input->streams[edit.stream];
        const AVRational rate = source->avg_frame_rate;
        if (index == 0)
            frames_ = {};
        if (segments_.size() < 2 || (settings_ && settings_->frameRate > 0) || rate.num <= 0 || rate.den <= 0
            || av_cmp_q(rate, source->r_frame_rate) != 0)
            return;
        const AVRational base = timeBaseOf(edit);
        PacketReader reader(input, edit.stream, edit.media->timeJumps());
        if (index == 0) {
            frames_.base = base;
            frames_.rate = rate;
            frames_.length = ffmpeg().av_rescale_q(1, av_inv_q(rate), base);
            const SInt64 shown = mayBeginEarly(0) ? shownAt(reader, segment.start) : AV_NOPTS_VALUE;
            frames_.phase = shown == AV_NOPTS_VALUE || frames_.length <= 0 ? 0 : (shown + frames_.length - segment.start) % frames_.length;
        }
        if (frames_.length <= 0 || av_cmp_q(rate, frames_.rate) != 0)
            return;
        const auto inFrames = [&](SInt64 movieTime) { return ffmpeg().av_rescale_q(movieTime, AVRational{1, movieScale_}, frames_.base); };
        const auto inStream = [&](SInt64 time) { return ffmpeg().av_rescale_q(time, frames_.base, base); };
        const auto frameAtOrAfter = [&](SInt64 time) {
            const SInt64 after = time - frames_.phase;
            return frames_.phase + (after <= 0 ? -(-after / frames_.length) : (after + frames_.length - 1) / frames_.length) * frames_.length;
        };
        const SInt64 movieStart = inFrames(segment.movieStart);
        const SInt64 movieEnd = inFrames(segment.movieStart + edit.duration);
        const SInt64 first = mayBeginEarly(index) ? 0 : frameAtOrAfter(movieStart);
        const SInt64 start = index == 0 ? segment.start : shownAt(reader, segment.start + inStream(first - movieStart));
        if (start == AV_NOPTS_VALUE)
            return;
        const SInt64 last = index + 1 == segments_.size() ? movieEnd : frameAtOrAfter(movieEnd);
        // The last segment ends with the movie, a picture after the movie's end hidden.
        const SInt64 end = index + 1 == segments_.size() ? segment.end + (start - segment.start) - inStream(first - movieStart)
                                                          : start + inStream(last - first);
        if (end <= start)
            return;
        segment.start = start;
        segment.end = end;
        segment.placedAt = inStream(first);
        segment.onFrames = true;
    }

    // Every segment encoded by one encoder, whose header the stream takes: pictures at the size of
    // the first segment, sound at its rate and channels.
    OSErr encodeWhole()
    {
        mode_ = TrackMode::whole;
        AVFormatContext* input = readerOf(*segments_[0].edit);
        if (!input)
            return missingMedia();
        const AVStream* first = input->streams[segments_[0].edit->stream];
        const AVCodecParameters& parameters = *first->codecpar;
        if (video()) {
            AVRational rate = first->avg_frame_rate.num > 0 ? first->avg_frame_rate : AVRational{25, 1};
            if (settings_->frameRate > 0)
                rate = fixedFrameRate_ = ffmpeg().av_d2q(settings_->frameRate, 1001000);
            const bool across = encodedTurnOf(*segments_[0].edit).across();
            auto [width, height] = pictureSizeOf(*settings_, across ? parameters.height : parameters.width,
                                                 across ? parameters.width : parameters.height);
            // The pictures keep the shape of the source's pixels unless the settings name a pixel
            // aspect or both sides of the picture (a frame of that size has square pixels).
            ExportSettings encoding = *settings_;
            const AVRational aspect = first->sample_aspect_ratio.num > 0 ? first->sample_aspect_ratio : parameters.sample_aspect_ratio;
            const bool sizeNamed = encoding.width > 0 && encoding.height > 0;
            if (!sizeNamed && (encoding.pixelAspectH <= 0 || encoding.pixelAspectV <= 0) && aspect.num > 0 && aspect.den > 0) {
                encoding.pixelAspectH = across ? aspect.den : aspect.num;
                encoding.pixelAspectV = across ? aspect.num : aspect.den;
            }
            // A time base fine enough for the frame times of retimed segments.
            encoder_ = StreamEncoder::video(width, height, AVRational{1, 90000}, rate, 0, false, encoding, AV_PIX_FMT_NONE,
                                            parameters.field_order);
        } else {
            int rate = settings_->sampleRate > 0 ? settings_->sampleRate : parameters.sample_rate;
            int channels = settings_->channels > 0 ? settings_->channels : std::clamp(parameters.ch_layout.nb_channels, 1, 2);
            encoder_ = StreamEncoder::sound(rate, channels, true, *settings_);
        }
        if (!encoder_)
            return movieEncodingFailedErr;
        if (ffmpeg().avcodec_parameters_from_context(output_->codecpar, encoder_->context()) < 0)
            return memFullErr;
        output_->time_base = encoder_->context()->time_base;
        for (Segment& segment : segments_)
            segment.encodeUntil = segment.end;
        return noErr;
    }

    bool openSegment(OSErr* error)
    {
        const Segment& segment = segments_[index_];
        start_ = segment.start;
        end_ = segment.copyUntil;
        // Placed from the movie's own time where it was not moved, so that a stream whose units are
        // long (compressed sound frames) adds no rounding of its own.
        offset_ = segment.onFrames ? ffmpeg().av_rescale_q(segment.placedAt, timeBaseOf(*segment.edit), output_->time_base)
                                   : ffmpeg().av_rescale_q(segment.movieStart, AVRational{1, movieScale_}, output_->time_base);
        if (segment.encodeUntil > segment.start)
            return openStretch(segment.start, segment.encodeUntil, error);
        return openCopy(error);
    }

    bool openCopy(OSErr* error)
    {
        const Edit& edit = *segments_[index_].edit;
        input_ = readerOf(edit);
        if (!input_) {
            *error = missingMedia();
            return false;
        }
        queued_.clear();
        reader_.emplace(input_, edit.stream, edit.media->timeJumps());
        if (video())
            return findStart(error);
        seekBefore(*reader_, input_->streams[edit.stream], start_, 1);
        return true;
    }

    // The stretch [from, to) of the current segment, encoded.
    bool openStretch(SInt64 from, SInt64 to, OSErr* error)
    {
        const Segment& segment = segments_[index_];
        const Edit& edit = *segment.edit;
        if (mode_ == TrackMode::stretches)
            stretchEncoder_ = newStretchEncoder(edit);
        StreamEncoder* encoder = currentEncoder();
        if (encoder)
            encoderBase_ = encoder->context()->time_base;
        AVFormatContext* input = readerOf(edit);
        const PictureTurn turn = encodedTurnOf(edit);
        stretch_ = encoder && input ? StretchSource::open(input, edit.media->timeJumps(), edit.stream, from, to, edit.rate, *encoder->context(), fixedFrameRate_,
                                                 video() ? pictureTurnFilters(turn.mirrored, turn.quarterTurns) : std::string())
                           : nullptr;
        if (!stretch_) {
            *error = movieEncodingFailedErr;
            return false;
        }
        stretchOffset_ = ffmpeg().av_rescale_q(segment.placedAt + from - segment.start, timeBaseOf(edit), encoderBase_);
        stretchDone_ = false;
        flushed_ = false;
        return true;
    }

    // An encoder of a stretch of the edit that joins the copied H.264 pictures: their size, profile
    // and pixel format; null when there can be none.
    std::unique_ptr<StreamEncoder> newStretchEncoder(const Edit& edit)
    {
        const AVCodecParameters& parameters = *output_->codecpar;
        AVFormatContext* input = readerOf(edit);
        AVRational rate = input ? input->streams[edit.stream]->avg_frame_rate : AVRational{0, 1};
        return StreamEncoder::video(parameters.width, parameters.height, output_->time_base,
                                    rate.num > 0 ? rate : AVRational{25, 1}, parameters.profile, true, *settings_,
                                    static_cast<AVPixelFormat>(parameters.format), parameters.field_order);
    }

    // The track's reader of the edit's media file, opened on first use; null when it cannot be. Its
    // stream information is read: a header may leave out what stretches must match (the pixel
    // format and profile of pictures).
    AVFormatContext* readerOf(const Edit& edit)
    {
        FormatInput& reader = readers_[edit.media->path()];
        if (!reader)
            reader = openFormatInput(edit.media->path());
        return reader.get();
    }

    StreamEncoder* currentEncoder() const { return mode_ == TrackMode::whole ? encoder_.get() : stretchEncoder_.get(); }

    // The next encoded packet of the stretch on the output's axis; false at its end (*error set on
    // a failure).
    bool readStretch(OSErr* error)
    {
        StreamEncoder* encoder = currentEncoder();
        AVPacket* packet = packet_.get();
        for (;;) {
            if (encoder->receive(packet))
                return placeEncoded(error);
            if (stretchDone_) {
                if (mode_ == TrackMode::whole || flushed_)
                    return false;
                flushed_ = true;
                if (!encoder->send(nullptr))
                    break;
                continue;
            }
            if (stretch_->next(frame_.get())) {
                frame_->pts += stretchOffset_;
                const double seconds = static_cast<double>(frame_->pts) * av_q2d(encoderBase_);
                if ((drawer_ && !drawer_->draw(frame_.get(), seconds)) || !overlay(frame_.get(), seconds)) {
                    ffmpeg().av_frame_unref(frame_.get());
                    break;
                }
                bool sent = encoder->send(frame_.get());
                ffmpeg().av_frame_unref(frame_.get());
                if (!sent)
                    break;
                continue;
            }
            if (stretch_->failed())
                break;
            stretchDone_ = true;
        }
        *error = movieEncodingFailedErr;
        return false;
    }

    // Lays the settings' overlay of the time over the frame; false when it cannot be blended in.
    bool overlay(AVFrame* frame, double seconds)
    {
        if (!settings_ || !settings_->overlayOnPictures)
            return true;
        const std::shared_ptr<const PictureOverlay> picture = settings_->overlayOnPictures(seconds);
        if (!picture)
            return true;
        return ffmpeg().av_frame_make_writable(frame) >= 0 && picture->blendInto(frame);
    }

    // Moves an encoded packet onto the output's axis, in the stream's form of H.264.
    bool placeEncoded(OSErr* error)
    {
        AVPacket* packet = packet_.get();
        const AVCodecContext& encoder = *currentEncoder()->context();
        // The encoder leaves pictures without a duration: the last one of the stream needs one.
        if (packet->duration <= 0 && video() && encoder.framerate.num > 0)
            packet->duration = std::llround(ffmpeg().av_rescale_q(1, av_inv_q(encoder.framerate), encoder.time_base)
                                            / segments_[std::min(index_, segments_.size() - 1)].edit->rate);
        ffmpeg().av_packet_rescale_ts(packet, encoder.time_base, output_->time_base);
        if (mode_ == TrackMode::stretches)
            packet->dts -= stretchDecodeDelay_;
        if (mode_ == TrackMode::stretches && headers_.lengthSize > 0 && !toLengthPrefixed(packet, headers_.lengthSize, {})) {
            *error = memFullErr;
            return false;
        }
        placed(packet);
        headersDue_ = mode_ == TrackMode::stretches && headers_.lengthSize > 0;
        return true;
    }

    // Queues the packets from the last key frame at or before the segment's start up to the first
    // packet decoded after the start. movieNeedsEncodingErr when there is none, or when it lies
    // before the start of a segment that may not begin early.
    bool findStart(OSErr* error)
    {
        readFromKeyFrame(*reader_, start_, [&](AVPacket* packet, bool) { queued_.emplace_back(ffmpeg().av_packet_clone(packet)); });
        if (queued_.empty() || (timeOf(*queued_.front()) < start_ && !mayBeginEarly(index_))) {
            *error = movieNeedsEncodingErr;
            return false;
        }
        shownAtStart_ = AV_NOPTS_VALUE;
        for (const Packet& queued : queued_) {
            if (timeOf(*queued) <= start_)
                shownAtStart_ = std::max(shownAtStart_, timeOf(*queued));
        }
        return true;
    }

    // Reads the segment's next packet that belongs in the file; false at the segment's end.
    bool readSegment()
    {
        AVPacket* packet = packet_.get();
        for (;;) {
            if (!queued_.empty()) {
                ffmpeg().av_packet_move_ref(packet, queued_.front().get());
                queued_.pop_front();
            } else if (!reader_->read(packet)) {
                return false;
            }
            SInt64 time = timeOf(*packet);
            if (video() ? decodeTimeOf(*packet) >= end_ : time >= end_) {
                ffmpeg().av_packet_unref(packet);
                return false;
            }
            if (keep(*packet, time))
                return true;
            ffmpeg().av_packet_unref(packet);
        }
    }

    // Whether the packet is played within the segment: video from the segment's key frame on,
    // sound whose span reaches into the segment and that keeps the sound in step. Of the pictures
    // that the file's edit list hides, those before the start or after the end, only those that
    // other pictures may refer to.
    bool keep(const AVPacket& packet, SInt64 time) const
    {
        if (!video())
            return time < end_ && time + std::max<SInt64>(packet.duration, 0) > start_ && inStep(packet, time);
        if (time >= end_)
            return segments_[index_].endsLate && !UnreferencedPicture(*output_->codecpar, packet);
        if (time < start_)
            return mayBeginEarly(index_) && (time == shownAtStart_ || !UnreferencedPicture(*output_->codecpar, packet));
        return true;
    }

    // A player lays sound packets end to end: a packet that mostly repeats sound already written
    // (where segments join), or that would carry the sound more than half a packet past the
    // segment's end, is left out, so that the sound keeps within half a packet of the pictures
    // however many segments join.
    bool inStep(const AVPacket& packet, SInt64 time) const
    {
        if (soundEnd_ == AV_NOPTS_VALUE)
            return true;
        const AVRational base = timeBaseOf(*segments_[index_].edit);
        const SInt64 at = ffmpeg().av_rescale_q(time - start_, base, output_->time_base) + offset_;
        const SInt64 half = ffmpeg().av_rescale_q(std::max<SInt64>(packet.duration, 0), base, output_->time_base) / 2;
        const SInt64 segmentEnd = ffmpeg().av_rescale_q(end_ - start_, base, output_->time_base) + offset_;
        return at + half >= soundEnd_ && soundEnd_ + half <= segmentEnd;
    }

    bool advance(OSErr* error)
    {
        while (index_ < segments_.size()) {
            if (stretch_) {
                if (readStretch(error))
                    return true;
                if (*error != noErr)
                    return false;
                if (!finishStretch(error))
                    return false;
                continue;
            }
            if (!input_ && !openSegment(error))
                return false;
            if (stretch_)
                continue;
            if (readSegment()) {
                retime();
                return true;
            }
            input_ = nullptr;
            reader_.reset();
            const Segment& segment = segments_[index_];
            if (segment.copyUntil < segment.end) {
                tailStretch_ = true;
                if (!openStretch(segment.copyUntil, segment.end, error))
                    return false;
                continue;
            }
            ++index_;
        }
        return mode_ == TrackMode::whole && drain(error);
    }

    // After a stretch: the copy of the rest of its segment from the key frame that ends the
    // stretch, or the next segment.
    bool finishStretch(OSErr* error)
    {
        const Segment& segment = segments_[index_];
        stretch_.reset();
        stretchEncoder_.reset();
        if (tailStretch_ || segment.encodeUntil >= segment.end) {
            tailStretch_ = false;
            ++index_;
            return true;
        }
        offset_ += ffmpeg().av_rescale_q(segment.encodeUntil - start_, timeBaseOf(*segment.edit), output_->time_base);
        start_ = segment.encodeUntil;
        return openCopy(error);
    }

    // The packets that the whole track's encoder still holds once every segment was sent.
    bool drain(OSErr* error)
    {
        if (!flushed_) {
            flushed_ = true;
            if (!encoder_->send(nullptr)) {
                *error = movieEncodingFailedErr;
                return false;
            }
        }
        return encoder_->receive(packet_.get()) && placeEncoded(error);
    }

    // The duration, in the output's time base, of a picture shown from shown (in the stream's).
    SInt64 shownUntilTheEnd(SInt64 shown, SInt64 duration) const
    {
        const SInt64 left = ffmpeg().av_rescale_q(end_ - shown, timeBaseOf(*segments_[index_].edit), output_->time_base);
        return left >= 0 && 2 * left < duration ? left : duration;
    }

    // Moves the packet onto the output's axis with decode times that always grow. The first key
    // frame copied after an encoded stretch carries the stream's parameter sets again.
    // The picture shown at the segment's start, when it starts earlier, starts with the segment.
    void retime()
    {
        AVPacket* packet = packet_.get();
        AVRational base = timeBaseOf(*segments_[index_].edit);
        const bool hidden = video() && timeOf(*packet) >= end_;
        const SInt64 shown = hidden ? segments_[index_].hiddenAt : video() && timeOf(*packet) == shownAtStart_ ? start_ : timeOf(*packet);
        SInt64 pts = ffmpeg().av_rescale_q(shown - start_, base, output_->time_base) + offset_;
        SInt64 dts = ffmpeg().av_rescale_q(decodeTimeOf(*packet) - start_, base, output_->time_base) + offset_;
        packet->duration = ffmpeg().av_rescale_q(packet->duration, base, output_->time_base);
        // A picture hidden after the end adds no time to the track's edit, and one that the end
        // leaves shown for less than half its time lasts until the end (where a join's gap put it
        // off the movie's frames), so that the track ends with the movie within half a frame.
        if (hidden)
            packet->duration = 0;
        else if (video())
            packet->duration = shownUntilTheEnd(shown, packet->duration);
        if (!video()) {
            // End to end, as it is played, unless the segments leave a gap that a packet would fill.
            const SInt64 length = std::max<SInt64>(packet->duration, 0);
            if (soundEnd_ != AV_NOPTS_VALUE && pts < soundEnd_ + length)
                pts = dts = soundEnd_;
            soundEnd_ = pts + length;
        }
        packet->pts = pts;
        packet->dts = dts;
        if (headersDue_ && (packet->flags & AV_PKT_FLAG_KEY)) {
            std::vector<UInt8> payload(headers_.parameterSets);
            payload.insert(payload.end(), packet->data, packet->data + packet->size);
            replacePayload(packet, payload);
            headersDue_ = false;
        }
        placed(packet);
    }

    void placed(AVPacket* packet)
    {
        if (lastDts_ != AV_NOPTS_VALUE && packet->dts <= lastDts_)
            packet->dts = lastDts_ + 1;
        lastDts_ = packet->dts;
        packet->pts = std::max(packet->pts, packet->dts);
        packet->stream_index = output_->index;
        packet->pos = -1;
    }

    std::vector<Segment> segments_;
    TimeScale movieScale_;
    AVStream* output_;
    const AVOutputFormat* container_;
    Packet packet_;
    FrameHandle frame_;
    const ExportSettings* settings_ = nullptr;
    AVRational sourceFrameRate_{0, 1};   // of the stream copied
    AVRational fixedFrameRate_{0, 1};    // the settings' frame rate of a track encoded whole; 0: the source's timing
    TrackMode mode_ = TrackMode::copy;
    bool pending_ = false;
    std::size_t index_ = 0;
    std::map<std::string, FormatInput> readers_;   // by media file, kept across segments
    AVFormatContext* input_ = nullptr;             // the current segment's file
    std::optional<PacketReader> reader_;           // of its stream, while copied
    SInt64 start_ = 0;
    SInt64 end_ = 0;
    SInt64 offset_ = 0;                            // where the copy's start lies in the output, in its time base
    std::deque<Packet> queued_;
    SInt64 shownAtStart_ = AV_NOPTS_VALUE;         // of the picture shown at the copy's start
    SInt64 lastDts_ = AV_NOPTS_VALUE;
    SInt64 soundEnd_ = AV_NOPTS_VALUE;               // copied sound: where the written packets end, on the output's axis
    // Encoding: the whole track's encoder or the current stretch's, the stretch, its offset in the
    // encoder's time base, and the parameter sets that copied key frames carry after a stretch.
    std::unique_ptr<StreamEncoder> encoder_;
    std::unique_ptr<StreamEncoder> stretchEncoder_;
    std::unique_ptr<StretchSource> stretch_;
    AVRational encoderBase_{1, 1};
    SInt64 stretchOffset_ = 0;
    bool stretchDone_ = false;
    bool tailStretch_ = false;                     // the stretch ends its segment
    bool flushed_ = false;
    LengthPrefixed headers_;
    bool headersDue_ = false;
    SInt64 stretchDecodeDelay_ = 0;                // in the output's time base
    // The frames that the pictures of the segments are placed on: their rate, length and the
    // time of one of them, in the first segment's time base; length 0: none.
    struct Frames {
        AVRational base{1, 1};
        AVRational rate{0, 1};
        SInt64 length = 0;
        SInt64 phase = 0;
    } frames_;
    std::unique_ptr<PictureDrawer> drawer_;
};

// A muxer for the named container, else for path's extension, else QuickTime's.
Output newOutput(const std::string& path, const std::string& container)
{
    const AVOutputFormat* format = container.empty() ? ffmpeg().av_guess_format(nullptr, path.c_str(), nullptr)
                                                     : ffmpeg().av_guess_format(container.c_str(), nullptr, nullptr);
    AVFormatContext* allocated = nullptr;
    if (ffmpeg().avformat_alloc_output_context2(&allocated, format ? format : ffmpeg().av_guess_format("mov", nullptr, nullptr), nullptr, nullptr) < 0)
        return nullptr;
    return Output(allocated);
}

// The result of a failed write: dskFulErr when the drive (or the user's quota) is full.
OSErr writeFailure(int error)
{
    return error == AVERROR(ENOSPC) || error == AVERROR(EDQUOT) ? dskFulErr : ioErr;
}

// The stream whose next packet decodes first; null when every stream has ended.
PacketSource* earliest(std::vector<std::unique_ptr<PacketSource>>& tracks, AVFormatContext* output, OSErr* error)
{
    PacketSource* first = nullptr;
    AVPacket* firstPacket = nullptr;
    for (auto& track : tracks) {
        AVPacket* packet = track->next(error);
        if (*error != noErr)
            return nullptr;
        if (packet && (!firstPacket
                       || ffmpeg().av_compare_ts(packet->dts, output->streams[packet->stream_index]->time_base, firstPacket->dts,
                                        output->streams[firstPacket->stream_index]->time_base) < 0)) {
            first = track.get();
            firstPacket = packet;
        }
    }
    return first;
}

OSErr copyPackets(std::vector<std::unique_ptr<PacketSource>>& tracks, AVFormatContext* output, double seconds,
                  const FlattenProgress& progress)
{
    OSErr error = noErr;
    for (long written = 1;; ++written) {
        PacketSource* track = earliest(tracks, output, &error);
        if (!track)
            return error;
        AVPacket* packet = track->next(&error);
        double at = static_cast<double>(packet->dts) * av_q2d(output->streams[packet->stream_index]->time_base);
        track->consumed();
        if (const int written = ffmpeg().av_interleaved_write_frame(output, packet); written < 0)
            return writeFailure(written);
        if (progress && written % 8 == 0 && !progress(seconds > 0 ? std::clamp(at / seconds, 0.0, 1.0) : 0))
            return flattenCancelledErr;
    }
}


// The chapter track, when the movie has one, as the file's chapters.
OSErr addChapterTrack(const MovieRecord& movie, AVFormatContext* output)
{
    const TrackRecord* chapters = chapterTrackOf(movie);
    if (chapters && !addChapters(output, timedTextsOf(*chapters, movie.timeScale), movie.timeScale))
        return memFullErr;
    return noErr;
}

// The enabled text tracks as timed text streams, and the chapter track as the file's chapters.
OSErr addTextTracks(const MovieRecord& movie, AVFormatContext* output, std::vector<std::unique_ptr<PacketSource>>& tracks)
{
    if (OSErr added = addChapterTrack(movie, output); added != noErr)
        return added;
    const TrackRecord* chapters = chapterTrackOf(movie);
    for (const auto& track : movie.tracks) {
        if (track.get() == chapters || track->mediaType != TextMediaType || !track->enabled)
            continue;
        std::vector<TimedText> texts = timedTextsOf(*track, movie.timeScale);
        if (texts.empty())
            continue;
        AVStream* stream = ffmpeg().avformat_new_stream(output, nullptr);
        if (!stream)
            return memFullErr;
        auto packets = std::make_unique<TimedTextPackets>(std::move(texts), movie.timeScale, stream);
        if (!packets->valid())
            return memFullErr;
        tracks.push_back(std::move(packets));
    }
    return noErr;
}

// The movie's timecode at its start, given to the video streams so that the muxer writes a timecode
// track that refers to them, counting at the timecode's frame rate.
void markTimecode(Movie movie, AVFormatContext* output)
{
    MovieTimecode start;
    if (GetMovieTimecodeAt(movie, 0, &start) != noErr)
        return;
    const std::string text = MovieTimecodeText(start);
    const AVRational rate = start.dropFrame
        ? AVRational{static_cast<int>(std::lround(start.framesPerSecond * 1.001)) * 1000, 1001}
        : AVRational{static_cast<int>(std::lround(start.framesPerSecond)), 1};
    for (unsigned i = 0; i < output->nb_streams; ++i) {
        AVStream* stream = output->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        ffmpeg().av_dict_set(&stream->metadata, "timecode", text.c_str(), 0);
        stream->avg_frame_rate = rate;
    }
}

// Writes the movie's tracks; settings null: copying only.
OSErr writeMovie(Movie movie, const std::string& path, const ExportSettings* settings, const FlattenProgress& progress)
{
    if (!movie)
        return invalidMovie;
    if (MovieUsesMediaFile(movie, path))
        return ioErr;
    Output output = newOutput(path, settings ? settings->container : std::string());
    if (!output)
        return ioErr;
    std::vector<std::unique_ptr<PacketSource>> tracks;
    const bool mixSound = settings && settings->mixSound;
    for (const auto& track : movie->tracks) {
        if (mixSound && track->mediaType == SoundMediaType)
            continue;
        std::vector<Segment> segments = copyable(*track) ? segmentsOf(*track) : std::vector<Segment>{};
        if (segments.empty())
            continue;
        AVStream* stream = ffmpeg().avformat_new_stream(output.get(), nullptr);
        if (!stream)
            return memFullErr;
        auto copy = std::make_unique<TrackCopy>(std::move(segments), movie->timeScale, stream, output->oformat);
        if (OSErr prepared = copy->prepare(settings); prepared != noErr)
            return prepared;
        tracks.push_back(std::move(copy));
    }
    if (mixSound && MixedSoundPackets::hasSound(*movie)) {
        AVStream* stream = ffmpeg().avformat_new_stream(output.get(), nullptr);
        if (!stream)
            return memFullErr;
        OSErr made = noErr;
        auto mixed = std::make_unique<MixedSoundPackets>(*movie, *settings, stream, &made);
        if (made != noErr)
            return made;
        tracks.push_back(std::move(mixed));
    }
    if (tracks.empty())
        return paramErr;
    markTimecode(movie, output.get());
    if (settings) {
        if (OSErr added = addTextTracks(*movie, output.get(), tracks); added != noErr)
            return added;
    } else if (OSErr added = addChapterTrack(*movie, output.get()); added != noErr) {
        return added;
    }

    saving::ReplacementFile file(path);
    if (!file.valid())
        return writeFailure(AVERROR(errno));
    AVDictionary* muxerOptions = nullptr;
    if (settings && settings->hintTracks)
        ffmpeg().av_dict_set(&muxerOptions, "movflags", "rtphint", 0);
    int opened = 0;
    const bool open = openFormatOutput(output.get(), file.path(), &opened, &muxerOptions);
    ffmpeg().av_dict_free(&muxerOptions);
    if (!open)
        return writeFailure(opened);
    double seconds = static_cast<double>(movieDuration(*movie)) / movie->timeScale;
    if (OSErr copied = copyPackets(tracks, output.get(), seconds, progress); copied != noErr)
        return copied;
    if (const int ended = ffmpeg().av_write_trailer(output.get()); ended < 0)
        return writeFailure(ended);
    if (const int closed = ffmpeg().avio_closep(&output->pb); closed < 0)
        return writeFailure(closed);
    if (!file.commit())
        return writeFailure(AVERROR(errno));
    if (progress)
        progress(1);
    return noErr;
}

}  // namespace

OSErr MuxerWriteFailure(int error)
{
    return writeFailure(error);
}

std::unique_ptr<PacketSource> NewTrackPackets(const TrackRecord& track, TimeScale movieScale, AVStream* stream,
                                              const AVOutputFormat* container, const ExportSettings& settings, OSErr* error)
{
    std::vector<Segment> segments = copyable(track) ? segmentsOf(track) : std::vector<Segment>{};
    *error = segments.empty() ? paramErr : noErr;
    if (segments.empty())
        return nullptr;
    auto packets = std::make_unique<TrackCopy>(std::move(segments), movieScale, stream, container);
    *error = packets->prepare(&settings);
    if (*error != noErr)
        return nullptr;
    return packets;
}

OSErr FlattenMovieToPath(Movie movie, const std::string& path, const FlattenProgress& progress)
{
    return writeMovie(movie, path, nullptr, progress);
}

OSErr ExportMovieToPath(Movie movie, const std::string& path, const ExportSettings& settings, const FlattenProgress& progress)
{
    return writeMovie(movie, path, &settings, progress);
}

}  // namespace platform::media
