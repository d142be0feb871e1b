#include "platform/media/capture/ip_stream_recorder.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/preview_picture.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

namespace platform::media {

namespace {

using Clock = std::chrono::steady_clock;

// A feed is read only through the network.
constexpr const char* kFeedProtocols = "rtsp,rtsps,rtmp,rtmps,rtp,srtp,udp,tcp,tls,http,https,httpproxy,crypto";
constexpr auto kPreviewInterval = std::chrono::milliseconds(125);
constexpr auto kFirstRetry = std::chrono::milliseconds(250);
constexpr auto kLongestRetry = std::chrono::milliseconds(500);
// A feed that comes back has the streams it had: a short look at it is enough.
constexpr const char* kReconnectAnalysis = "500000";   // microseconds
constexpr auto kPollStep = std::chrono::milliseconds(20);

struct InputCloser {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};
using InputHandle = std::unique_ptr<AVFormatContext, InputCloser>;

struct MuxerFreer {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_free_context(context); }
};
using MuxerHandle = std::unique_ptr<AVFormatContext, MuxerFreer>;

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(code, text, sizeof text);
    return text;
}

void setOptions(AVDictionary** dictionary, const std::map<std::string, std::string>& options)
{
    for (const auto& [key, value] : options)
        ffmpeg().av_dict_set(dictionary, key.c_str(), value.c_str(), 0);
}

}  // namespace

std::string redactedURL(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t authority = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", authority);
    const std::size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < authority)
        return url;
    return url.substr(0, authority) + url.substr(at + 1);
}

int IPRecorderErrorCode(int averror)
{
    switch (averror) {
    case AVERROR(ENETUNREACH):
    case AVERROR(EHOSTUNREACH): return kIPErrorNetworkUnreachable;
    case AVERROR(ECONNREFUSED): return kIPErrorConnectionRefused;
    case AVERROR(ETIMEDOUT): return kIPErrorTimeout;
    default: return averror;
    }
}

// The reader thread's connection: the feed's demuxer, the preview decoder and the segment muxer.
struct IPStreamRecorder::Reader {
    IPStreamRecorder& owner;
    InputHandle input;
    int video = -1;
    int audio = -1;
    CodecHandle decoder;
    FrameHandle frame{ffmpeg().av_frame_alloc()};
    PacketHandle packet{ffmpeg().av_packet_alloc()};
    PreviewPictureMaker previewPictures;
    Clock::time_point lastPreview;
    MuxerHandle muxer;
    int muxVideo = -1;
    int muxAudio = -1;
    Clock::time_point deadline;
    bool recordingReported = false;
    // The feed time the open muxer has recorded (first start, last end; none before its first
    // packet) and the seconds of the muxers closed before it.
    double runStart = -1;
    double runEnd = 0;
    double earlierRuns = 0;

    explicit Reader(IPStreamRecorder& recorder) : owner(recorder) {}

    static int interrupted(void* opaque)
    {
        auto* reader = static_cast<Reader*>(opaque);
        return reader->owner.quit_ || Clock::now() > reader->deadline ? 1 : 0;
    }

    void armDeadline()
    {
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(owner.timeout_.load()));
    }

    // libavformat's code, 0 when connected.
    int connect(bool again = false)
    {
        AVFormatContext* context = ffmpeg().avformat_alloc_context();
        if (!context)
            return AVERROR(ENOMEM);
        context->interrupt_callback = {&Reader::interrupted, this};
        AVDictionary* options = nullptr;
        setOptions(&options, owner.configuration_.inputOptions);
        ffmpeg().av_dict_set(&options, "protocol_whitelist", kFeedProtocols, 0);
        if (again)
            ffmpeg().av_dict_set(&options, "analyzeduration", kReconnectAnalysis, 0);
        armDeadline();
        int opened = ffmpeg().avformat_open_input(&context, owner.mediaURL_.c_str(), nullptr, &options);
        ffmpeg().av_dict_free(&options);
        if (opened < 0)
            return opened;   // the context is freed on failure
        input.reset(context);
        armDeadline();
        int found = ffmpeg().avformat_find_stream_info(context, nullptr);
        if (found < 0)
            return found;
        video = audio = -1;
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            const AVMediaType type = context->streams[i]->codecpar->codec_type;
            if (type == AVMEDIA_TYPE_VIDEO && video < 0)
                video = static_cast<int>(i);
            else if (type == AVMEDIA_TYPE_AUDIO && audio < 0)
                audio = static_cast<int>(i);
        }
        if (video < 0 && audio < 0)
            return AVERROR_STREAM_NOT_FOUND;
        if (video >= 0) {
            const AVStream* stream = context->streams[video];
            owner.width_ = stream->codecpar->width;
            owner.height_ = stream->codecpar->height;
            const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            owner.frameRate_ = rate.den > 0 ? static_cast<int>(av_q2d(rate) + 0.5) : 0;
        }
        openDecoder();
        return 0;
    }

    void openDecoder()
    {
        decoder.reset();
        if (video < 0 || !owner.previewEnabled_)
            return;
        const AVCodecParameters* parameters = input->streams[video]->codecpar;
        const AVCodec* codec = ffmpeg().avcodec_find_decoder(parameters->codec_id);
        CodecHandle context(codec ? ffmpeg().avcodec_alloc_context3(codec) : nullptr);
        if (context && ffmpeg().avcodec_parameters_to_context(context.get(), parameters) >= 0
            && ffmpeg().avcodec_open2(context.get(), codec, nullptr) >= 0)
            decoder = std::move(context);
    }

    void preview(const AVPacket& videoPacket)
    {
        if (!decoder || !owner.previewEnabled_ || ffmpeg().avcodec_send_packet(decoder.get(), &videoPacket) < 0)
            return;
        while (ffmpeg().avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            if (Clock::now() - lastPreview >= kPreviewInterval)
                showPicture();
            ffmpeg().av_frame_unref(frame.get());
        }
    }

    void showPicture()
    {
        lastPreview = Clock::now();
        const QImage picture = previewPictures.picture(*frame);
        if (picture.isNull())
            return;
        std::lock_guard lock(owner.previewMutex_);
        if (owner.onPreview_)
            owner.onPreview_(picture);
    }

    // The first index whose segment file does not exist yet.
    int nextSegmentIndex() const
    {
        int index = 0;
        while (std::filesystem::exists(std::filesystem::path(owner.outputFolder_) / ("stream" + std::to_string(index) + ".ts")))
            ++index;
        return index;
    }

    bool openMuxer()
    {
        const std::filesystem::path folder(owner.outputFolder_);
        AVFormatContext* context = nullptr;
        if (ffmpeg().avformat_alloc_output_context2(&context, nullptr, "hls", (folder / owner.playlistName_).c_str()) < 0)
            return false;
        MuxerHandle made(context);
        muxVideo = muxAudio = -1;
        int count = 0;
        for (int source : {video, audio}) {
            if (source < 0)
                continue;
            AVStream* stream = ffmpeg().avformat_new_stream(context, nullptr);
            if (!stream || ffmpeg().avcodec_parameters_copy(stream->codecpar, input->streams[source]->codecpar) < 0)
                return false;
            stream->codecpar->codec_tag = 0;
            stream->time_base = input->streams[source]->time_base;
            (source == video ? muxVideo : muxAudio) = count++;
        }
        AVDictionary* options = nullptr;
        setOptions(&options, owner.configuration_.outputOptions);
        const int first = nextSegmentIndex();
        ffmpeg().av_dict_set(&options, "hls_segment_filename", (folder / "stream%d.ts").c_str(), 0);
        ffmpeg().av_dict_set_int(&options, "start_number", first, 0);
        ffmpeg().av_dict_set(&options, "hls_flags", "temp_file", AV_DICT_APPEND);
        int written = ffmpeg().avformat_write_header(context, &options);
        ffmpeg().av_dict_free(&options);
        if (written < 0)
            return false;
        muxer = std::move(made);
        return true;
    }

    void closeMuxer()
    {
        if (!muxer)
            return;
        ffmpeg().av_write_trailer(muxer.get());
        muxer.reset();
        owner.segments_ = nextSegmentIndex();
        if (runStart >= 0)
            earlierRuns += runEnd - runStart;
        runStart = -1;
    }

    // Counts the packet's time into the seconds recorded: the pictures' time, the sound's without them.
    void countRecordedTime(const AVPacket& source)
    {
        if (source.stream_index != (video >= 0 ? video : audio))
            return;
        const double base = av_q2d(input->streams[source.stream_index]->time_base);
        const double start = static_cast<double>(source.pts != AV_NOPTS_VALUE ? source.pts : source.dts) * base;
        if (runStart < 0)
            runStart = runEnd = start;
        runEnd = std::max(runEnd, start + static_cast<double>(source.duration) * base);
        owner.recordedSeconds_ = earlierRuns + runEnd - runStart;
    }

    // Copies the packet into the segments, the first from a key frame of the pictures on.
    void record(AVPacket& source)
    {
        const bool isVideo = source.stream_index == video;
        if (!muxer) {
            if (isVideo ? !(source.flags & AV_PKT_FLAG_KEY) : video >= 0)
                return;
            if (!openMuxer())
                return;
            if (!recordingReported) {
                recordingReported = true;
                owner.onState_(kIPRecorderRecordingStartedState);
            }
        }
        if (source.pts == AV_NOPTS_VALUE && source.dts == AV_NOPTS_VALUE)
            return;
        countRecordedTime(source);
        const int target = isVideo ? muxVideo : muxAudio;
        AVStream* from = input->streams[source.stream_index];
        source.stream_index = target;
        ffmpeg().av_packet_rescale_ts(&source, from->time_base, muxer->streams[target]->time_base);
        source.pos = -1;
        ffmpeg().av_interleaved_write_frame(muxer.get(), &source);   // a damaged packet is left out
    }

    // Waits a little longer each time until the feed answers again; false when asked to stop.
    bool reconnect()
    {
        input.reset();
        decoder.reset();
        auto wait = kFirstRetry;
        while (!owner.quit_ && !owner.stopWanted_) {
            const auto until = Clock::now() + wait;
            while (Clock::now() < until && !owner.quit_ && !owner.stopWanted_)
                std::this_thread::sleep_for(kPollStep);
            if (owner.quit_ || owner.stopWanted_)
                return false;
            if (connect(true) == 0)
                return true;
            input.reset();
            wait = std::min(wait * 2, kLongestRetry);
        }
        return false;
    }
};

IPStreamRecorder::IPStreamRecorder(IPRecorderConfiguration configuration, std::string mediaURL, std::string outputFolder,
                                   std::string playlistName, StateHandler onState, ErrorHandler onError)
    : configuration_(std::move(configuration)), mediaURL_(std::move(mediaURL)), outputFolder_(std::move(outputFolder)),
      playlistName_(std::move(playlistName)), onState_(std::move(onState)), onError_(std::move(onError))
{
}

IPStreamRecorder::~IPStreamRecorder()
{
    disconnect();
    if (thread_.joinable())
        thread_.join();
}

void IPStreamRecorder::setPreviewHandler(PreviewHandler handler)
{
    std::lock_guard lock(previewMutex_);
    onPreview_ = std::move(handler);
}

void IPStreamRecorder::disablePreview()
{
    previewEnabled_ = false;
}

void IPStreamRecorder::setConnectionTimeout(double seconds)
{
    timeout_ = seconds;
}

void IPStreamRecorder::startPreview()
{
    if (thread_.joinable())
        return;
    quit_ = false;
    thread_ = std::thread([this] { run(); });
}

void IPStreamRecorder::startRecording()
{
    stopWanted_ = false;
    recordWanted_ = true;
}

void IPStreamRecorder::stopRecording()
{
    if (recordWanted_)
        stopWanted_ = true;
}

void IPStreamRecorder::disconnect()
{
    quit_ = true;
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void IPStreamRecorder::run()
{
    static std::once_flag network;
    std::call_once(network, [] { ffmpeg().avformat_network_init(); });
    Reader reader(*this);
    if (!reader.frame || !reader.packet)
        return;
    const int connected = reader.connect();
    if (connected < 0) {
        if (!quit_)
            onError_(errorText(connected), "Could not connect to " + redactedURL(mediaURL_), IPRecorderErrorCode(connected));
        return;
    }
    onState_(kIPRecorderStreamsKnown);
    onState_(kIPRecorderRunningState);
    while (!quit_) {
        if (stopWanted_) {
            reader.closeMuxer();
            onState_(kIPRecorderRecordingStoppedState);
            break;
        }
        reader.armDeadline();
        const int read = ffmpeg().av_read_frame(reader.input.get(), reader.packet.get());
        if (read < 0) {
            if (quit_)
                break;
            if (!recordWanted_ || stopWanted_) {
                if (stopWanted_)
                    continue;
                onError_(errorText(read), "The feed " + redactedURL(mediaURL_) + " ended", IPRecorderErrorCode(read));
                return;
            }
            reader.closeMuxer();
            onState_(kIPRecorderReconnectingState);
            if (!reader.reconnect())
                continue;
            onState_(kIPRecorderReconnectedState);
            continue;
        }
        AVPacket& packet = *reader.packet;
        if (packet.stream_index == reader.video)
            reader.preview(packet);
        if (recordWanted_ && (packet.stream_index == reader.video || packet.stream_index == reader.audio))
            reader.record(packet);
        ffmpeg().av_packet_unref(&packet);
    }
    reader.closeMuxer();
    onState_(kIPRecorderDisconnectedState);
}

}  // namespace platform::media
