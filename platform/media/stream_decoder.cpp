// Reading and decoding one stream of a media file.
#include "platform/media/stream_decoder.h"
#include "platform/media/ffmpeg_library.h"

namespace platform::media {

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path, const TimeJumps& jumps, SInt32 stream, AVMediaType type,
                                                   int threads)
{
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
    decoder->jumps_ = jumps;
    decoder->input_ = openFormatReader(path);
    decoder->packet_.reset(ffmpeg().av_packet_alloc());
    AVFormatContext* input = decoder->input_.get();
    if (!input || stream < 0 || static_cast<unsigned>(stream) >= input->nb_streams || !decoder->packet_)
        return nullptr;
    decoder->stream_ = stream;
    const AVCodecParameters* parameters = input->streams[stream]->codecpar;
    const AVCodec* codec = ffmpeg().avcodec_find_decoder(parameters->codec_id);
    if (!codec || parameters->codec_type != type)
        return nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        input->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    decoder->codec_.reset(ffmpeg().avcodec_alloc_context3(codec));
    AVCodecContext* context = decoder->codec_.get();
    if (!context || ffmpeg().avcodec_parameters_to_context(context, parameters) < 0)
        return nullptr;
    context->pkt_timebase = input->streams[stream]->time_base;
    if (threads > 1) {
        context->thread_count = threads;
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (ffmpeg().avcodec_open2(context, codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

bool StreamDecoder::next(AVFrame* frame)
{
    for (;;) {
        int received = ffmpeg().avcodec_receive_frame(codec_.get(), frame);
        if (received >= 0)
            return true;
        if (received != AVERROR(EAGAIN) || draining_)
            return false;
        if (ffmpeg().av_read_frame(input_.get(), packet_.get()) < 0) {
            draining_ = true;
            ffmpeg().avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_ && jumps_.time(*input_, packet_.get())) {
            packedTimes_.time(*input_, packet_.get());
            ffmpeg().avcodec_send_packet(codec_.get(), packet_.get());   // a damaged packet is skipped
        }
        ffmpeg().av_packet_unref(packet_.get());
    }
}

bool StreamDecoder::seek(SInt64 target, int flags)
{
    draining_ = false;
    ffmpeg().avcodec_flush_buffers(codec_.get());
    const AVRational base = input_->streams[stream_]->time_base;
    if (!(flags & AVSEEK_FLAG_BYTE))
        target = jumps_.fileTime(target, {base.num, base.den});
    return ffmpeg().av_seek_frame(input_.get(), stream_, target, flags) >= 0;
}

}  // namespace platform::media
