// Still pictures compressed with the Motion JPEG encoder of libavcodec into a QuickTime file.
#include "platform/media/still_movie.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/mjpeg_pictures.h"
#include "platform/media/still_frame_qt.h"
#include "platform/media/replacement_file.h"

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

bool WriteStillMovie(const std::string& path, const std::vector<StillPicture>& pictures, SInt32 timeScale)
{
    if (!sensible(pictures) || timeScale < 1)
        return false;
    ReplacementFile file(path);
    AVFormatContext* allocated = nullptr;
    if (!file.valid() || ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
        return false;
    OutputHandle output(allocated);
    CodecHandle codec = OpenMotionJPEGEncoder(pictures.front().picture->pixels().image.width(), pictures.front().picture->pixels().image.height(), timeScale, output->oformat->flags & AVFMT_GLOBALHEADER);
    AVStream* stream = codec ? ffmpeg().avformat_new_stream(output.get(), nullptr) : nullptr;
    if (!stream || ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
        return false;
    stream->time_base = codec->time_base;
    FrameHandle frame(ffmpeg().av_frame_alloc());
    if (!frame || !openFormatOutput(output.get(), file.path()))
        return false;
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    if (ffmpeg().av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    SInt64 pts = 0;
    for (const StillPicture& still : pictures) {
        if (!FillMotionJPEGFrame(frame.get(), still.picture->pixels().image))
            return false;
        for (SInt32 copy = 0; copy < still.copies; ++copy) {
            frame->pts = pts;
            pts += still.duration;
            if (!WriteMotionJPEGFrame(codec.get(), stream, output.get(), frame.get(), still.duration))
                return false;
        }
    }
    return WriteMotionJPEGFrame(codec.get(), stream, output.get(), nullptr, 0) && ffmpeg().av_write_trailer(output.get()) >= 0
        && ffmpeg().avio_closep(&output->pb) >= 0 && file.commit();
}

bool StillCodecAvailable(OSType)
{
    return ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
}

}  // namespace platform::media
