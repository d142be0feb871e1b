// Encoding stretches of media streams again, for the movie writer (movie_flatten.cpp) only.
// A StretchSource decodes one stretch of one stream, cut exactly ([from, to) in the stream's time
// base; the picture shown at from starts there, when it starts earlier), retimed by its rate (setpts for pictures, atempo for sound) and converted to what an
// encoder takes (size and pixel format, or sample rate, format and channels), all in one libavfilter
// graph. A StreamEncoder encodes the frames of one or more stretches into the packets of one output
// stream, with the encoder the settings name: H.264 with libx264 (the default), Motion JPEG,
// MPEG-4 or uncompressed RGB pictures; AAC (the default) or 16-bit PCM sound. Any thread; one
// object per thread.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/format_input.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/packet_reader.h"
#include "platform/media/time_jumps.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/audio_fifo.h>
}

#include <memory>
#include <optional>
#include <string>

namespace platform::media {

class StreamEncoder {
public:
    // Pictures of width x height at timeBase (the output stream's), frameRate as a hint, in the
    // settings' codec. A stretch encoder (ownHeaders) is H.264: it writes its parameter sets before
    // its first picture, has no frames out of order, and takes the H.264 profile and the pixel
    // format (when not none) of the stream it joins; null when libx264 cannot write that format.
    // Otherwise the parameter sets are the stream's header and pictures may be reordered.
    // Interlaced pictures (fields in an order other than progressive or unknown) keep that order,
    // coded as fields by H.264 and MPEG-4 (but H.264's baseline profile, which has none).
    static std::unique_ptr<StreamEncoder> video(int width, int height, AVRational timeBase, AVRational frameRate,
                                                int profile, bool ownHeaders, const ExportSettings& settings,
                                                AVPixelFormat format = AV_PIX_FMT_NONE,
                                                AVFieldOrder fields = AV_FIELD_UNKNOWN);
    // Sound at sampleRate with channels channels; times in samples.
    static std::unique_ptr<StreamEncoder> sound(int sampleRate, int channels, bool globalHeader,
                                                const ExportSettings& settings);

    const AVCodecContext* context() const { return codec_.get(); }
    // Takes a frame (pts in the encoder's time base); null flushes. Sound is regrouped into frames of
    // the encoder's size and timed by the samples sent since the first frame. False on failure.
    bool send(AVFrame* frame);
    // The next packet encoded, in the encoder's time base; false when none is ready.
    bool receive(AVPacket* packet);

private:
    explicit StreamEncoder(CodecHandle codec);
    bool sendSound(AVFrame* frame);
    bool sendSamples(int count);

    CodecHandle codec_;
    struct FifoDeleter {
        void operator()(AVAudioFifo* fifo) const;
    };
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo_;
    FrameHandle chunk_;
    SInt64 nextSample_ = AV_NOPTS_VALUE;
    int frameSize_ = 0;   // sound samples per frame sent
};

class StretchSource {
public:
    // The stretch [from, to) of stream `stream` read through input (borrowed: it is seeked, its
    // other streams are discarded) on the time axis that runs on across jumps, played at rate (media time per unit of output time), made ready
    // for encoder; pictures at frameRate (frames dropped or repeated) when its numerator is not 0,
    // turned by pictureTurn (a libavfilter chain; empty: as they are) before they are scaled.
    // Null when the stream or its decoder cannot be opened.
    static std::unique_ptr<StretchSource> open(AVFormatContext* input, const TimeJumps& jumps, int stream, SInt64 from, SInt64 to, double rate,
                                               const AVCodecContext& encoder, AVRational frameRate = {0, 1},
                                               std::string pictureTurn = {});
    ~StretchSource();

    // The next frame, its pts in the encoder's time base counted from the stretch's start; false at
    // the end of the stretch or on a failure (failed() tells).
    bool next(AVFrame* frame);
    bool failed() const { return failed_; }

private:
    StretchSource() = default;
    // The graph from the decoded frames' kind (known for sure once one is decoded) to the encoder's.
    bool buildGraph(const AVFrame& first);
    // Hands the graph more decoded frames; false when the input is exhausted.
    bool feed();
    // Hands the graph the frame at pts (the stream's time base).
    bool addFrame(AVFrame* frame, SInt64 pts);

    std::optional<PacketReader> reader_;
    CodecHandle decoder_;
    FrameHandle held_;   // the last picture before the stretch's start
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    AVStream* stream_ = nullptr;
    const AVCodecContext* encoder_ = nullptr;
    double rate_ = 1;
    AVRational frameRate_{0, 1};
    std::string pictureTurn_;
    AVRational outputBase_{1, 1};
    SInt64 from_ = 0;
    SInt64 to_ = 0;
    bool readDone_ = false;
    bool decodeDone_ = false;
    bool failed_ = false;
};

}  // namespace platform::media
