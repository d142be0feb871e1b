#include "platform/media/capture/capture_movie_output.h"

#include "platform/cf/clock.h"
#include "platform/media/capture/capture_frame.h"
#include "platform/media/capture/capture_library.h"
#include "platform/media/ffmpeg_handles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::media {

struct CaptureWriteBudget {
    std::atomic<SInt64> remaining{-1};   // bytes still writable; < 0 unlimited
    std::atomic<SInt64> perPart{-1};     // bytes each part may write before an I/O error; < 0 unlimited
    std::atomic<UInt64> maximumPartSize{0};   // taken by each part as it is made; 0 unlimited
};

bool CaptureError::diskFull() const
{
    return code == ENOSPC;
}

namespace {

// The writer's encoders with the picture or sample format each is fed.
struct EncoderEntry {
    const char* encoder;
    const char* name;
    int format;
};
constexpr EncoderEntry kVideoEncoders[] = {
    {"libx264", "H.264", AV_PIX_FMT_YUV420P},
    {"prores_ks", "ProRes 422", AV_PIX_FMT_YUV422P10LE},
};
constexpr EncoderEntry kAudioEncoders[] = {
    {"aac", "AAC", AV_SAMPLE_FMT_FLTP},
    {"alac", "Apple Lossless", AV_SAMPLE_FMT_S16P},
    {"pcm_s16le", "Linear PCM", AV_SAMPLE_FMT_S16},
};

template <size_t N>
const EncoderEntry* entryFor(const EncoderEntry (&entries)[N], const std::string& encoder)
{
    for (const EncoderEntry& entry : entries)
        if (encoder == entry.encoder)
            return &entry;
    return nullptr;
}

template <size_t N>
std::vector<CaptureCompressionChoice> availableChoices(const EncoderEntry (&entries)[N])
{
    std::vector<CaptureCompressionChoice> choices;
    for (const EncoderEntry& entry : entries)
        if (ffmpeg().avcodec_find_encoder_by_name(entry.encoder))
            choices.push_back({entry.encoder, entry.name});
    return choices;
}

constexpr int kCaptureIoBufferSize = 1 << 16;

CaptureError errorFor(int code, const std::string& what)
{
    return {code < 0 ? AVUNERROR(code) : code, what + ": " + captureErrorText(code < 0 ? code : AVERROR(code))};
}

struct CaptureSwsDeleter {
    void operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }
};
struct CaptureSwrDeleter {
    void operator()(SwrContext* context) const { ffmpeg().swr_free(&context); }
};
struct CaptureFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { ffmpeg().av_audio_fifo_free(fifo); }
};
struct CaptureMuxerDeleter {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_free_context(context); }
};

// The local time of day of the clock service as a timecode at the given rate.
std::string timecodeNow(AVRational frameRate)
{
    const double now = platform::clock().wallSecondsSince1970();
    const auto seconds = static_cast<time_t>(std::floor(now));
    tm local{};
    localtime_r(&seconds, &local);
    const int framesPerSecond = frameRate.den > 0 ? std::max(1, static_cast<int>(std::lround(av_q2d(frameRate)))) : 25;
    const int frame = std::min(framesPerSecond - 1, static_cast<int>((now - std::floor(now)) * framesPerSecond));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec, frame);
    return text;
}

}  // namespace

// One part file: its encoders and muxer over a file descriptor of its own.
class CaptureMovieFileOutput::Part {
    // The track of one sound connection: its encoder, stream, converter and the samples waiting
    // for a whole encoder frame.
    struct SoundTrack {
        SInt32 connection = 0;
        CodecHandle encoder;
        AVStream* stream = nullptr;
        std::unique_ptr<SwrContext, CaptureSwrDeleter> resampler;
        std::unique_ptr<AVAudioFifo, CaptureFifoDeleter> fifo;
        SInt64 nextSample = 0;
    };

public:
    Part(std::string path, std::shared_ptr<CaptureWriteBudget> budget)
        : path_(std::move(path)), budget_(std::move(budget)), maximumSize_(budget_->maximumPartSize.load())
    {
    }
    ~Part()
    {
        if (muxer_ && muxer_->pb) {
            AVIOContext* io = muxer_->pb;
            ffmpeg().av_free(io->buffer);
            captureLibrary()->ioContextFree(&io);
            muxer_->pb = nullptr;
        }
        if (fd_ >= 0)
            ::close(fd_);
    }

    const std::string& path() const { return path_; }
    // Whether open made the file, so that a part that failed to open can take it away again.
    bool createdFile() const { return fd_ >= 0; }
    CaptureRecordingDelegate* delegate = nullptr;
    bool started() const { return started_; }
    // Whether the part holds anything worth keeping: a part with video needs a picture, since one
    // that a switch began with sound holds at most a frame's time of it before its first picture.
    bool holdsRecording() const { return started_ && (!video_ || lastVideoTicks_ >= 0); }
    // The time at which the part begins, when the part before it ends there.
    void setOrigin(SInt64 origin)
    {
        origin_ = origin;
        originSet_ = true;
    }
    const CaptureError& error() const { return error_; }
    // Ticks from the part's beginning to the end of the latest sample given to it.
    SInt64 recordedTicks() const { return recordedTicks_; }

    // Creates the file (never over an existing one) and writes the movie's header: a sound track
    // for each enabled sound connection.
    bool open(const CaptureSourceFormat& format, const CaptureCompression& compression, const std::vector<bool>& soundEnabled,
              bool timeOfDayTimecode)
    {
        if (!captureLibrary()) {
            error_ = {ENOSYS, "libavdevice is missing"};
            return false;
        }
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error_ = errorFor(errno, "cannot create " + path_);
            return false;
        }
        AVFormatContext* muxer = nullptr;
        if (ffmpeg().avformat_alloc_output_context2(&muxer, nullptr, "mov", path_.c_str()) < 0 || !muxer)
            return fail(AVERROR(ENOMEM), "cannot make the movie");
        muxer_.reset(muxer);
        if (format.hasVideo && !openVideo(format, compression, timeOfDayTimecode))
            return false;
        for (size_t connection = 0; connection < format.sounds.size(); ++connection)
            if (soundEnabled[connection] && !openSound(static_cast<SInt32>(connection), format.sounds[connection], compression))
                return false;
        if (!format.hasVideo && sounds_.empty())
            return fail(AVERROR(EINVAL), "the session has no video and no sound to record");
        auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kCaptureIoBufferSize));
        muxer_->pb = captureLibrary()->ioAllocContext(buffer, kCaptureIoBufferSize, 1, this, nullptr, &Part::writeBytes, &Part::seekBytes);
        if (!muxer_->pb) {
            ffmpeg().av_free(buffer);
            return fail(AVERROR(ENOMEM), "cannot write " + path_);
        }
        AVDictionary* options = nullptr;
        ffmpeg().av_dict_set(&options, "movflags", format.hasVideo ? "frag_keyframe+empty_moov+default_base_moof"
                                                                  : "empty_moov+default_base_moof", 0);
        if (!format.hasVideo)
            ffmpeg().av_dict_set(&options, "frag_duration", "1000000", 0);
        // The sound encoder's priming starts before 0; shifting it would move the pictures too.
        ffmpeg().av_dict_set(&options, "avoid_negative_ts", "disabled", 0);
        const int result = ffmpeg().avformat_write_header(muxer_.get(), &options);
        ffmpeg().av_dict_free(&options);
        return result >= 0 || fail(result, "cannot write " + path_);
    }

    // Encodes the sample into the part; false once writing has failed.
    bool write(const CaptureSample& sample)
    {
        if (error_.code)
            return false;
        if (!started_) {
            if (!originSet_ && video_ && sample.mediaType != CaptureMediaType::Video)
                return true;   // a part with video begins with a picture
            origin_ = originSet_ ? origin_ : sample.presentationTime;
            started_ = true;
        }
        const AVFrame* frame = sample.frame ? sample.frame->frame : nullptr;
        if (!frame)
            return true;
        recordedTicks_ = std::max(recordedTicks_, sample.presentationTime + sample.duration - origin_);
        if (sample.mediaType == CaptureMediaType::Video && video_)
            return writeVideo(frame, sample.presentationTime - origin_);
        if (sample.mediaType == CaptureMediaType::Audio)
            for (SoundTrack& track : sounds_)
                if (track.connection == sample.soundConnection)
                    return writeAudio(track, frame, sample.presentationTime - origin_);
        return true;
    }

    // Drains the encoders and writes the trailer; the part's error, if any.
    CaptureError finish()
    {
        if (!error_.code && muxer_) {
            for (SoundTrack& track : sounds_) {
                drainFifo(track, true);
                encode(track.encoder.get(), track.stream, nullptr);
            }
            if (video_)
                encode(video_.get(), videoStream_, nullptr);
            if (!error_.code) {
                const int result = ffmpeg().av_write_trailer(muxer_.get());
                if (result < 0)
                    fail(result, "cannot finish " + path_);
            }
        }
        if (fd_ >= 0 && ::close(fd_) != 0 && !error_.code)
            error_ = errorFor(errno, "cannot finish " + path_);
        fd_ = -1;
        return error_;
    }

private:
    bool fail(int code, const std::string& what)
    {
        if (!error_.code && sizeReached_)
            error_ = {ENOSPC, path_ + ": the part reached its maximum size"};
        if (!error_.code)
            error_ = errorFor(ioError_ ? ioError_ : code, what);
        return false;
    }

    // Whether size more bytes would take the part past its maximum size.
    bool passesMaximumSize(int size) const
    {
        return maximumSize_ > 0 && static_cast<UInt64>(bytesWritten_) + static_cast<UInt64>(size) > maximumSize_;
    }

    bool openVideo(const CaptureSourceFormat& format, const CaptureCompression& compression, bool timeOfDayTimecode)
    {
        fieldMode_ = compression.fieldMode;
        const EncoderEntry* entry = entryFor(kVideoEncoders, compression.videoEncoder);
        const AVCodec* codec = entry ? ffmpeg().avcodec_find_encoder_by_name(entry->encoder) : nullptr;
        if (!codec)
            return fail(AVERROR_ENCODER_NOT_FOUND, "no " + compression.videoEncoder + " encoder");
        video_.reset(ffmpeg().avcodec_alloc_context3(codec));
        const AVRational rate = format.frameRate.num > 0 ? format.frameRate : AVRational{25, 1};
        video_->width = format.width & ~1;
        video_->height = format.height & ~1;
        video_->pix_fmt = static_cast<AVPixelFormat>(entry->format);
        video_->time_base = kCaptureTicks;
        video_->framerate = rate;
        video_->gop_size = compression.keyFrameInterval > 0 ? compression.keyFrameInterval
                                                            : std::max(1, static_cast<int>(std::lround(av_q2d(rate))));
        video_->max_b_frames = 0;
        video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        if (compression.videoEncoder == "libx264") {
            ffmpeg().av_dict_set(&options, "preset", compression.preset.c_str(), 0);
            ffmpeg().av_dict_set(&options, "tune", "zerolatency", 0);
        } else if (compression.videoEncoder == "prores_ks") {
            ffmpeg().av_dict_set(&options, "profile", "standard", 0);
        }
        const int result = ffmpeg().avcodec_open2(video_.get(), codec, &options);
        ffmpeg().av_dict_free(&options);
        if (result < 0)
            return fail(result, "cannot open the " + compression.videoEncoder + " encoder");
        videoStream_ = ffmpeg().avformat_new_stream(muxer_.get(), nullptr);
        videoStream_->time_base = kCaptureTicks;
        videoStream_->avg_frame_rate = rate;
        ffmpeg().avcodec_parameters_from_context(videoStream_->codecpar, video_.get());
        if (timeOfDayTimecode)
            ffmpeg().av_dict_set(&videoStream_->metadata, "timecode", timecodeNow(rate).c_str(), 0);
        return true;
    }

    bool openSound(SInt32 connection, const CaptureSourceFormat::Sound& format, const CaptureCompression& compression)
    {
        const EncoderEntry* entry = entryFor(kAudioEncoders, compression.audioEncoder);
        const AVCodec* codec = entry ? ffmpeg().avcodec_find_encoder_by_name(entry->encoder) : nullptr;
        if (!codec)
            return fail(AVERROR_ENCODER_NOT_FOUND, "no " + compression.audioEncoder + " encoder");
        SoundTrack& track = sounds_.emplace_back();
        track.connection = connection;
        track.encoder.reset(ffmpeg().avcodec_alloc_context3(codec));
        AVCodecContext* audio = track.encoder.get();
        audio->sample_fmt = static_cast<AVSampleFormat>(entry->format);
        audio->sample_rate = format.sampleRate;
        ffmpeg().av_channel_layout_default(&audio->ch_layout, std::max(1, format.channels));
        audio->bit_rate = compression.audioBitRate;
        audio->time_base = {1, format.sampleRate};
        audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int result = ffmpeg().avcodec_open2(audio, codec, nullptr);
        if (result < 0)
            return fail(result, "cannot open the " + compression.audioEncoder + " encoder");
        track.stream = ffmpeg().avformat_new_stream(muxer_.get(), nullptr);
        track.stream->time_base = audio->time_base;
        ffmpeg().avcodec_parameters_from_context(track.stream->codecpar, audio);
        track.fifo.reset(ffmpeg().av_audio_fifo_alloc(audio->sample_fmt, audio->ch_layout.nb_channels, std::max(audio->frame_size, 1024) * 4));
        return track.fifo != nullptr || fail(AVERROR(ENOMEM), "no memory for sound");
    }

    bool writeVideo(const AVFrame* frame, SInt64 ticks)
    {
        if (ticks <= lastVideoTicks_)
            return true;   // a repeated or backward time: the frame is left out
        lastVideoTicks_ = ticks;
        FrameHandle picture(ffmpeg().av_frame_alloc());
        picture->format = video_->pix_fmt;
        picture->width = video_->width;
        picture->height = video_->height;
        if (ffmpeg().av_frame_get_buffer(picture.get(), 0) < 0)
            return fail(AVERROR(ENOMEM), "no memory for a picture");
        // One field is every other line: from the first line (top) or the second (bottom).
        const bool oneField = fieldMode_ != 0 && frame->height >= 2;
        const int bottom = fieldMode_ == 2 ? 1 : 0;
        const uint8_t* lines[AV_NUM_DATA_POINTERS] = {};
        int strides[AV_NUM_DATA_POINTERS] = {};
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS; ++plane) {
            lines[plane] = frame->data[plane] && oneField ? frame->data[plane] + bottom * frame->linesize[plane] : frame->data[plane];
            strides[plane] = oneField ? 2 * frame->linesize[plane] : frame->linesize[plane];
        }
        const int height = oneField ? frame->height / 2 : frame->height;
        scaler_.reset(ffmpeg().sws_getCachedContext(scaler_.release(), frame->width, height,
                                                    static_cast<AVPixelFormat>(frame->format), picture->width,
                                                    picture->height, video_->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_)
            return fail(AVERROR(EINVAL), "cannot convert the picture");
        ffmpeg().sws_scale(scaler_.get(), lines, strides, 0, height, picture->data, picture->linesize);
        picture->pts = ticks;
        return encode(video_.get(), videoStream_, picture.get());
    }

    bool writeAudio(SoundTrack& track, const AVFrame* frame, SInt64 ticks)
    {
        AVCodecContext* audio = track.encoder.get();
        if (!track.resampler) {
            SwrContext* resampler = nullptr;
            ffmpeg().swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, audio->sample_rate,
                                         const_cast<AVChannelLayout*>(&frame->ch_layout), static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                         0, nullptr);
            track.resampler.reset(resampler);
            if (!track.resampler || ffmpeg().swr_init(track.resampler.get()) < 0)
                return fail(AVERROR(EINVAL), "cannot convert the sound");
            track.nextSample = std::max<SInt64>(0, ffmpeg().av_rescale_q(ticks, kCaptureTicks, audio->time_base));
        }
        const int capacity = ffmpeg().swr_get_out_samples(track.resampler.get(), frame->nb_samples);
        FrameHandle converted(ffmpeg().av_frame_alloc());
        converted->format = audio->sample_fmt;
        converted->nb_samples = std::max(1, capacity);
        ffmpeg().av_channel_layout_copy(&converted->ch_layout, &audio->ch_layout);
        if (ffmpeg().av_frame_get_buffer(converted.get(), 0) < 0)
            return fail(AVERROR(ENOMEM), "no memory for sound");
        const int count = ffmpeg().swr_convert(track.resampler.get(), converted->data, converted->nb_samples,
                                               const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (count < 0)
            return fail(count, "cannot convert the sound");
        ffmpeg().av_audio_fifo_write(track.fifo.get(), reinterpret_cast<void**>(converted->data), count);
        return drainFifo(track, false);
    }

    // Encodes whole encoder frames from the track's FIFO; at the end also the rest.
    bool drainFifo(SoundTrack& track, bool atEnd)
    {
        AVCodecContext* audio = track.encoder.get();
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        while (ffmpeg().av_audio_fifo_size(track.fifo.get()) >= (atEnd ? 1 : frameSize)) {
            FrameHandle chunk(ffmpeg().av_frame_alloc());
            chunk->format = audio->sample_fmt;
            chunk->nb_samples = std::min(frameSize, ffmpeg().av_audio_fifo_size(track.fifo.get()));
            chunk->sample_rate = audio->sample_rate;
            ffmpeg().av_channel_layout_copy(&chunk->ch_layout, &audio->ch_layout);
            if (ffmpeg().av_frame_get_buffer(chunk.get(), 0) < 0)
                return fail(AVERROR(ENOMEM), "no memory for sound");
            ffmpeg().av_audio_fifo_read(track.fifo.get(), reinterpret_cast<void**>(chunk->data), chunk->nb_samples);
            chunk->pts = track.nextSample;
            track.nextSample += chunk->nb_samples;
            if (!encode(audio, track.stream, chunk.get()))
                return false;
        }
        return true;
    }

    // Sends the frame (null: the end) and muxes what comes out.
    bool encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame)
    {
        int result = ffmpeg().avcodec_send_frame(encoder, frame);
        if (result < 0)
            return fail(result, "cannot encode");
        PacketHandle packet(ffmpeg().av_packet_alloc());
        while ((result = ffmpeg().avcodec_receive_packet(encoder, packet.get())) >= 0) {
            packet->stream_index = stream->index;
            ffmpeg().av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            result = ffmpeg().av_interleaved_write_frame(muxer_.get(), packet.get());
            if (result < 0)
                return fail(result, "cannot write " + path_);
        }
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF || fail(result, "cannot encode");
    }

    static int writeBytes(void* opaque, uint8_t* bytes, int size)
    {
        auto* part = static_cast<Part*>(opaque);
        CaptureWriteBudget& budget = *part->budget_;
        if (part->passesMaximumSize(size)) {
            part->sizeReached_ = true;
            part->ioError_ = AVERROR(ENOSPC);
            return part->ioError_;
        }
        if (budget.remaining.load() >= 0 && budget.remaining.fetch_sub(size) < size) {
            budget.remaining = 0;
            part->ioError_ = AVERROR(ENOSPC);
            return part->ioError_;
        }
        part->bytesWritten_ += size;
        if (const SInt64 perPart = budget.perPart.load(); perPart >= 0 && part->bytesWritten_ > perPart) {
            part->ioError_ = AVERROR(EIO);
            return part->ioError_;
        }
        for (int done = 0; done < size;) {
            const ssize_t written = ::write(part->fd_, bytes + done, static_cast<size_t>(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                part->ioError_ = AVERROR(written < 0 ? errno : EIO);
                return part->ioError_;
            }
            done += static_cast<int>(written);
        }
        return size;
    }

    static int64_t seekBytes(void* opaque, int64_t offset, int whence)
    {
        auto* part = static_cast<Part*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat status{};
            return ::fstat(part->fd_, &status) == 0 ? status.st_size : AVERROR(errno);
        }
        const off_t position = ::lseek(part->fd_, offset, whence & ~AVSEEK_FORCE);
        return position < 0 ? AVERROR(errno) : position;
    }

    std::string path_;
    std::shared_ptr<CaptureWriteBudget> budget_;
    int fd_ = -1;
    int ioError_ = 0;
    SInt64 bytesWritten_ = 0;
    UInt64 maximumSize_ = 0;
    bool sizeReached_ = false;
    CaptureError error_;
    std::unique_ptr<AVFormatContext, CaptureMuxerDeleter> muxer_;
    CodecHandle video_;
    AVStream* videoStream_ = nullptr;
    std::unique_ptr<SwsContext, CaptureSwsDeleter> scaler_;
    std::vector<SoundTrack> sounds_;
    bool started_ = false;
    SInt64 recordedTicks_ = 0;
    bool originSet_ = false;
    SInt64 origin_ = 0;
    SInt64 lastVideoTicks_ = -1;
    SInt32 fieldMode_ = 0;
};

CaptureMovieFileOutput::CaptureMovieFileOutput()
    : format_(std::make_unique<CaptureSourceFormat>()), budget_(std::make_shared<CaptureWriteBudget>())
{
    finisher_ = std::thread([this] { finisherLoop(); });
}

CaptureMovieFileOutput::~CaptureMovieFileOutput()
{
    stopRecording();
    {
        std::lock_guard lock(finishMutex_);
        ending_ = true;
    }
    finishWake_.notify_all();
    finisher_.join();
}

void CaptureMovieFileOutput::setCompression(const CaptureCompression& compression)
{
    std::lock_guard lock(mutex_);
    compression_ = compression;
}

void CaptureMovieFileOutput::setTimeOfDayTimecode(bool timeOfDay)
{
    std::lock_guard lock(mutex_);
    timeOfDayTimecode_ = timeOfDay;
}

void CaptureMovieFileOutput::setFaults(const CaptureOutputFaults& faults)
{
    budget_->remaining = faults.bytesBeforeDiskFull;
    budget_->perPart = faults.bytesPerPartBeforeIOError;
}

void CaptureMovieFileOutput::setMaximumRecordedFileSize(UInt64 bytes)
{
    budget_->maximumPartSize = bytes;
}

void CaptureMovieFileOutput::setSourceFormat(const CaptureSourceFormat& format)
{
    std::lock_guard lock(mutex_);
    *format_ = format;
    soundEnabled_.assign(format.sounds.size(), true);
}

SInt32 CaptureMovieFileOutput::soundConnectionCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<SInt32>(soundEnabled_.size());
}

bool CaptureMovieFileOutput::isSoundConnectionEnabled(SInt32 connection) const
{
    std::lock_guard lock(mutex_);
    return connection >= 0 && static_cast<size_t>(connection) < soundEnabled_.size() && soundEnabled_[static_cast<size_t>(connection)];
}

void CaptureMovieFileOutput::setSoundConnectionEnabled(SInt32 connection, bool enabled)
{
    std::lock_guard lock(mutex_);
    if (connection >= 0 && static_cast<size_t>(connection) < soundEnabled_.size())
        soundEnabled_[static_cast<size_t>(connection)] = enabled;
}

bool CaptureMovieFileOutput::startRecordingToFile(const std::string& path, CaptureRecordingDelegate* delegate)
{
    std::unique_lock lock(mutex_);
    auto part = std::make_unique<Part>(path, budget_);
    part->delegate = delegate;
    if (!part->open(*format_, compression_, soundEnabled_, timeOfDayTimecode_)) {
        const CaptureError error = part->error();
        const bool created = part->createdFile();
        part.reset();
        if (created)
            ::unlink(path.c_str());   // the file this call made and could not use
        lock.unlock();
        if (delegate)
            delegate->captureOutputDidFailToStartRecording(path, error);
        return false;
    }
    if (!part_) {
        part_ = std::move(part);
        return true;
    }
    std::unique_ptr<Part> replaced = std::move(next_);
    next_ = std::move(part);
    lock.unlock();
    discard(std::move(replaced));
    return true;
}

void CaptureMovieFileOutput::discard(std::unique_ptr<Part> part)
{
    if (!part)
        return;
    const std::string path = part->path();
    part.reset();
    ::unlink(path.c_str());   // made by this output and never written
}

bool CaptureMovieFileOutput::stopRecording()
{
    std::unique_lock lock(mutex_);
    std::unique_ptr<Part> closed = std::move(part_);
    std::unique_ptr<Part> unused = std::move(next_);
    lock.unlock();
    discard(std::move(unused));
    if (closed && !closed->holdsRecording()) {
        discard(std::move(closed));
        return false;
    }
    if (!closed)
        return false;
    finish(std::move(closed));
    return true;
}

bool CaptureMovieFileOutput::isRecording() const
{
    std::lock_guard lock(mutex_);
    return part_ != nullptr;
}

std::string CaptureMovieFileOutput::outputFile() const
{
    std::lock_guard lock(mutex_);
    return part_ ? part_->path() : std::string();
}

double CaptureMovieFileOutput::recordedDuration() const
{
    std::lock_guard lock(mutex_);
    return part_ ? static_cast<double>(part_->recordedTicks()) / kCaptureTimeScale : 0;
}

void CaptureMovieFileOutput::write(const CaptureSample& sample)
{
    std::unique_lock lock(mutex_);
    if (!part_)
        return;
    const bool waiting = !part_->started();
    const bool leftOut = sample.mediaType == CaptureMediaType::Audio
                         && static_cast<size_t>(sample.soundConnection) < soundEnabled_.size() && !soundEnabled_[static_cast<size_t>(sample.soundConnection)];
    const bool written = leftOut || part_->write(sample);
    const bool first = waiting && part_->started();
    const std::string path = part_->path();
    CaptureRecordingDelegate* delegate = part_->delegate;
    std::unique_ptr<Part> closed;
    if (!written || next_) {
        closed = std::move(part_);   // switched, or ended on its own: finished with its error
        part_ = std::move(next_);    // a switch asked is made even when the part it ends has failed
        if (part_)
            part_->setOrigin(sample.presentationTime + sample.duration);
    }
    lock.unlock();
    if (first && written && delegate)
        delegate->captureOutputDidStartRecording(path);
    if (closed)
        finish(std::move(closed));
}

void CaptureMovieFileOutput::waitForFinishes()
{
    std::unique_lock lock(finishMutex_);
    finishWake_.wait(lock, [this] { return finishing_.empty() && !finisherBusy_; });
}

void CaptureMovieFileOutput::finish(std::unique_ptr<Part> part)
{
    {
        std::lock_guard lock(finishMutex_);
        finishing_.push_back(std::move(part));
    }
    finishWake_.notify_all();
}

void CaptureMovieFileOutput::finisherLoop()
{
    std::unique_lock lock(finishMutex_);
    for (;;) {
        finishWake_.wait(lock, [this] { return ending_ || !finishing_.empty(); });
        if (finishing_.empty())
            return;
        std::unique_ptr<Part> part = std::move(finishing_.front());
        finishing_.pop_front();
        finisherBusy_ = true;
        lock.unlock();
        const CaptureError error = part->finish();
        const std::string path = part->path();
        CaptureRecordingDelegate* delegate = part->delegate;
        part.reset();
        if (delegate)
            delegate->captureOutputDidFinishRecording(path, error);
        lock.lock();
        finisherBusy_ = false;
        finishWake_.notify_all();
    }
}

std::vector<CaptureCompressionChoice> CaptureVideoCompressions()
{
    return availableChoices(kVideoEncoders);
}

std::vector<CaptureCompressionChoice> CaptureAudioCompressions()
{
    return availableChoices(kAudioEncoders);
}

}  // namespace platform::media
