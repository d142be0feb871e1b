#include "platform/media/capture/live_movie.h"

#include "platform/media/capture/capture_frame.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/mjpeg_pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform::media {

namespace {

constexpr SInt32 kPictureTimeScale = 600;

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { ffmpeg().sws_freeContext(scaler); }
};

}  // namespace

struct LiveMovie::State {
    std::string path;
    OutputHandle output;
    CodecHandle video;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    FrameHandle picture;
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
    SInt64 picturePts = 0;   // kPictureTimeScale units
    SInt64 soundPts = 0;     // sound frames
    int sampleRate = 0;
    int channels = 0;

    // The frame scaled into the picture buffer.
    bool scale(const AVFrame& frame)
    {
        if (frame.width <= 0 || frame.height <= 0 || frame.format < 0)
            return false;
        if (!scaler || scalerWidth != frame.width || scalerHeight != frame.height || scalerFormat != frame.format) {
            scaler.reset(ffmpeg().sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), picture->width,
                                                 picture->height, static_cast<AVPixelFormat>(picture->format), SWS_BILINEAR,
                                                 nullptr, nullptr, nullptr));
            scalerWidth = frame.width;
            scalerHeight = frame.height;
            scalerFormat = frame.format;
        }
        return scaler && ffmpeg().av_frame_make_writable(picture.get()) >= 0
            && ffmpeg().sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, picture->data, picture->linesize)
                   == picture->height;
    }
};

std::unique_ptr<LiveMovie> LiveMovie::create(const std::string& path, int width, int height, int sampleRate, int channels,
                                             std::string* error)
{
    const auto fail = [error](const char* reason) -> std::unique_ptr<LiveMovie> {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return fail("The live movie's picture size is not usable.");
    auto state = std::make_unique<State>();
    state->path = path;
    AVFormatContext* allocated = nullptr;
    if (ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
        return fail("The live movie cannot be made.");
    state->output.reset(allocated);
    state->video = OpenMotionJPEGEncoder(width, height, kPictureTimeScale, state->output->oformat->flags & AVFMT_GLOBALHEADER);
    state->videoStream = state->video ? ffmpeg().avformat_new_stream(state->output.get(), nullptr) : nullptr;
    if (!state->videoStream || ffmpeg().avcodec_parameters_from_context(state->videoStream->codecpar, state->video.get()) < 0)
        return fail("The live movie's picture encoder cannot be opened.");
    state->videoStream->time_base = state->video->time_base;
    if (sampleRate > 0 && channels > 0) {
        state->soundStream = ffmpeg().avformat_new_stream(state->output.get(), nullptr);
        if (!state->soundStream)
            return fail("The live movie's sound track cannot be made.");
        AVCodecParameters* sound = state->soundStream->codecpar;
        sound->codec_type = AVMEDIA_TYPE_AUDIO;
        sound->codec_id = AV_CODEC_ID_PCM_S16LE;
        sound->sample_rate = sampleRate;
        ffmpeg().av_channel_layout_default(&sound->ch_layout, channels);
        sound->bits_per_coded_sample = 16;
        sound->block_align = 2 * channels;
        state->soundStream->time_base = AVRational{1, sampleRate};
        state->sampleRate = sampleRate;
        state->channels = channels;
    }
    state->picture.reset(ffmpeg().av_frame_alloc());
    if (!state->picture)
        return fail("The live movie cannot be made.");
    state->picture->format = state->video->pix_fmt;
    state->picture->width = width;
    state->picture->height = height;
    if (ffmpeg().av_frame_get_buffer(state->picture.get(), 0) < 0)
        return fail("The live movie cannot be made.");
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "movflags", "frag_custom+empty_moov", 0);
    ffmpeg().av_dict_set(&options, "frag_duration", "1000000", 0);   // fragments of about a second go to the disk unasked
    const bool opened = openFormatOutput(state->output.get(), path, nullptr, &options);
    ffmpeg().av_dict_free(&options);
    if (!opened)
        return fail("The live movie file cannot be written.");
    return std::unique_ptr<LiveMovie>(new LiveMovie(std::move(state)));
}

LiveMovie::LiveMovie(std::unique_ptr<State> state) : state_(std::move(state)) {}

LiveMovie::~LiveMovie()
{
    WriteMotionJPEGFrame(state_->video.get(), state_->videoStream, state_->output.get(), nullptr, 0, false);
    ffmpeg().av_write_trailer(state_->output.get());
    ffmpeg().avio_closep(&state_->output->pb);
}

bool LiveMovie::addPicture(const AVFrame& frame, double seconds)
{
    const auto duration = static_cast<SInt64>(std::llround(seconds * kPictureTimeScale));
    if (duration <= 0 || !state_->scale(frame))
        return false;
    state_->picture->pts = state_->picturePts;
    if (!WriteMotionJPEGFrame(state_->video.get(), state_->videoStream, state_->output.get(), state_->picture.get(), duration, false))
        return false;
    state_->picturePts += duration;
    return true;
}

bool LiveMovie::addSound(const std::vector<float>& interleaved)
{
    if (!state_->soundStream || interleaved.empty())
        return false;
    const auto frames = static_cast<SInt64>(interleaved.size() / static_cast<size_t>(state_->channels));
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!packet || frames <= 0 || ffmpeg().av_new_packet(packet.get(), static_cast<int>(frames * state_->channels * 2)) < 0)
        return false;
    auto* samples = reinterpret_cast<int16_t*>(packet->data);
    for (SInt64 i = 0; i < frames * state_->channels; ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(interleaved[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f));
    packet->pts = packet->dts = state_->soundPts;
    packet->duration = frames;
    packet->stream_index = state_->soundStream->index;
    ffmpeg().av_packet_rescale_ts(packet.get(), AVRational{1, state_->sampleRate}, state_->soundStream->time_base);
    if (ffmpeg().av_write_frame(state_->output.get(), packet.get()) < 0)
        return false;
    state_->soundPts += frames;
    return true;
}

bool LiveMovie::updateMovieFile()
{
    if (ffmpeg().av_write_frame(state_->output.get(), nullptr) < 0)
        return false;
    ffmpeg().avio_flush(state_->output->pb);
    return true;
}

bool LiveMovie::hasSoundTrack() const
{
    return state_->soundStream != nullptr;
}

double LiveMovie::pictureDuration() const
{
    return static_cast<double>(state_->picturePts) / kPictureTimeScale;
}

double LiveMovie::soundDuration() const
{
    return state_->sampleRate > 0 ? static_cast<double>(state_->soundPts) / state_->sampleRate : 0;
}

UInt64 LiveMovie::dataSize() const
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(state_->path, failure);
    return failure ? 0 : static_cast<UInt64>(size);
}

const std::string& LiveMovie::path() const
{
    return state_->path;
}

LivePictures::LivePictures() = default;

LivePictures::~LivePictures()
{
    clear();
}

bool LivePictures::offer(const CaptureSample& sample)
{
    if (sample.mediaType != CaptureMediaType::Video || !sample.frame || !sample.frame->frame)
        return false;
    AVFrame* picture = ffmpeg().av_frame_clone(sample.frame->frame);
    if (!picture)
        return false;
    AVFrame* previous = nullptr;
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex_);
        previous = newest_;
        newest_ = picture;
        wasEmpty = ticks_ == 0;
        ticks_ += std::max<SInt64>(sample.duration, 0);
    }
    ffmpeg().av_frame_free(&previous);
    return wasEmpty;
}

double LivePictures::takeInto(LiveMovie& movie)
{
    AVFrame* picture = nullptr;
    SInt64 ticks = 0;
    {
        std::lock_guard lock(mutex_);
        picture = newest_;
        newest_ = nullptr;
        ticks = ticks_;
        ticks_ = 0;
    }
    if (!picture)
        return 0;
    const double seconds = static_cast<double>(ticks) / kCaptureTimeScale;
    const bool added = ticks > 0 && movie.addPicture(*picture, seconds);
    ffmpeg().av_frame_free(&picture);
    return added ? seconds : 0;
}

void LivePictures::clear()
{
    AVFrame* picture = nullptr;
    {
        std::lock_guard lock(mutex_);
        picture = newest_;
        newest_ = nullptr;
        ticks_ = 0;
    }
    ffmpeg().av_frame_free(&picture);
}

}  // namespace platform::media
