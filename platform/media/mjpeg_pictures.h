// Pictures compressed with the Motion JPEG encoder of libavcodec into a movie file being written:
// the encoder, a frame filled from a picture, and the packets of one frame. Any thread.
#pragma once

#include "platform/media/ffmpeg_handles.h"
#include "platform/cf/types.h"

#include <memory>
#include <vector>

class QImage;
struct SwsContext;

namespace platform::media {

// An open encoder for pictures of that size (even sides) in units of the time scale; null when
// it cannot be opened.
CodecHandle OpenMotionJPEGEncoder(int width, int height, SInt32 timeScale, bool globalHeader);
// Scales the picture into the frame, in the frame's size and pixel format; false when it cannot.
bool FillMotionJPEGFrame(AVFrame* frame, const QImage& picture);

// The same for a run of pictures: the scaler is set up once and kept while the sizes stay.
class PictureScaler {
public:
    PictureScaler();
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;
    // A picture of the frame's size is converted in bands of rows side by side on several threads;
    // any other is scaled whole.
    bool fill(AVFrame* frame, const QImage& picture);

private:
    struct Deleter {
        void operator()(SwsContext* context) const;
    };
    // One converter per band, kept between pictures.
    std::vector<std::unique_ptr<SwsContext, Deleter>> scalers_;
};
// Encodes the frame (null: what the encoder holds) and writes its packets, each lasting duration
// units; interleaved writing waits for the other streams, direct writing does not. With lastWritten,
// it receives a copy of the last packet written (kept as it was when none was).
bool WriteMotionJPEGFrame(AVCodecContext* codec, AVStream* stream, AVFormatContext* output, AVFrame* frame, SInt64 duration,
                          bool interleaved = true, PacketHandle* lastWritten = nullptr);

}  // namespace platform::media
