// Still pictures compressed with the Motion JPEG encoder of libavcodec into a QuickTime file.
#include "platform/media/still_movie.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/mjpeg_pictures.h"
#include "platform/media/still_frame_qt.h"
#include "platform/saving/replacement_file.h"

#include "platform/media/ffmpeg_handles.h"

namespace platform::media {

namespace {

bool sensible(const std::vector<StillPicture>& pictures)
{
    if (pictures.empty())
        return false;
    const StillFrame* first = pictures.front().picture;
    if (!first || !first->valid() || first->width() % 2 != 0 || first->height() % 2 != 0)
        return false;
    for (const StillPicture& still : pictures)
        if (!still.picture || still.picture->width() != first->width() || still.picture->height() != first->height()
            || still.copies < 1 || still.duration < 1)
            return false;
    return true;
}

}  // namespace

struct StillMovieWriter::State {
    saving::ReplacementFile file;
    OutputHandle output;
    CodecHandle codec;
    AVStream* stream = nullptr;
    FrameHandle frame;
    SInt64 pts = 0;
    bool failed = false;

    explicit State(const std::string& path) : file(path) {}

    bool open(SInt32 width, SInt32 height, SInt32 timeScale)
    {
        AVFormatContext* allocated = nullptr;
        if (!file.valid() || ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
            return false;
        output.reset(allocated);
        codec = OpenMotionJPEGEncoder(width, height, timeScale, output->oformat->flags & AVFMT_GLOBALHEADER);
        stream = codec ? ffmpeg().avformat_new_stream(output.get(), nullptr) : nullptr;
        if (!stream || ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
            return false;
        stream->time_base = codec->time_base;
        frame.reset(ffmpeg().av_frame_alloc());
        if (!frame || !openFormatOutput(output.get(), file.path()))
            return false;
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        return ffmpeg().av_frame_get_buffer(frame.get(), 0) >= 0;
    }
};

StillMovieWriter::StillMovieWriter(const std::string& path, SInt32 width, SInt32 height, SInt32 timeScale)
    : state_(std::make_unique<State>(path))
{
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 || timeScale < 1 || !state_->open(width, height, timeScale))
        state_->failed = true;
}

StillMovieWriter::~StillMovieWriter() = default;

bool StillMovieWriter::valid() const
{
    return !state_->failed;
}

bool StillMovieWriter::add(const StillFrame& picture, SInt32 duration, SInt32 copies)
{
    State& s = *state_;
    if (s.failed || !picture.valid() || picture.width() != s.codec->width || picture.height() != s.codec->height
        || duration < 1 || copies < 1 || !FillMotionJPEGFrame(s.frame.get(), picture.pixels().image)) {
        s.failed = true;
        return false;
    }
    for (SInt32 copy = 0; copy < copies; ++copy) {
        s.frame->pts = s.pts;
        s.pts += duration;
        if (!WriteMotionJPEGFrame(s.codec.get(), s.stream, s.output.get(), s.frame.get(), duration)) {
            s.failed = true;
            return false;
        }
    }
    return true;
}

bool StillMovieWriter::finish()
{
    State& s = *state_;
    if (s.failed || s.pts == 0)
        return false;
    s.failed = true;   // finished: nothing more is added
    return WriteMotionJPEGFrame(s.codec.get(), s.stream, s.output.get(), nullptr, 0) && ffmpeg().av_write_trailer(s.output.get()) >= 0
        && ffmpeg().avio_closep(&s.output->pb) >= 0 && s.file.commit();
}

bool WriteStillMovie(const std::string& path, const std::vector<StillPicture>& pictures, SInt32 timeScale)
{
    if (!sensible(pictures) || timeScale < 1)
        return false;
    StillMovieWriter writer(path, pictures.front().picture->width(), pictures.front().picture->height(), timeScale);
    for (const StillPicture& still : pictures)
        if (!writer.add(*still.picture, still.duration, still.copies))
            return false;
    return writer.finish();
}

bool StillCodecAvailable(OSType)
{
    return ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
}

}  // namespace platform::media
