// Media files opened with libavformat as local files.
#include "platform/media/format_input.h"

#include "platform/appkit/services/file_data.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>

namespace platform::media {

namespace {

// The file opened and its header read, its stream information not yet; null when libavformat
// does not know it.
FormatInput openHeader(const std::string& path)
{
    // libavformat would wait for ever on a named pipe and read a device without end.
    if (regularFileReadFailure(path) != FileReadFailure::none)
        return nullptr;
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = ffmpeg().avformat_open_input(&context, ("file:" + path).c_str(), nullptr, &options);
    ffmpeg().av_dict_free(&options);
    return FormatInput(opened < 0 ? nullptr : context);
}

// Whether the header gave every stream with what its decoder needs.
bool headerDescribesStreams(const AVFormatContext* context)
{
    if (context->ctx_flags & AVFMTCTX_NOHEADER)
        return false;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* parameters = context->streams[i]->codecpar;
        if (parameters->codec_id == AV_CODEC_ID_NONE
            || (parameters->codec_type == AVMEDIA_TYPE_VIDEO && (parameters->width <= 0 || parameters->height <= 0))
            || (parameters->codec_type == AVMEDIA_TYPE_AUDIO && (parameters->sample_rate <= 0 || parameters->ch_layout.nb_channels <= 0)))
            return false;
    }
    return true;
}

}  // namespace

FormatInput openFormatInput(const std::string& path)
{
    FormatInput input = openHeader(path);
    if (!input || ffmpeg().avformat_find_stream_info(input.get(), nullptr) < 0)
        return nullptr;
    return input;
}

FormatInput openFormatReader(const std::string& path)
{
    FormatInput input = openHeader(path);
    if (!input || headerDescribesStreams(input.get()))
        return input;
    if (ffmpeg().avformat_find_stream_info(input.get(), nullptr) < 0)
        return nullptr;
    return input;
}

bool openFormatOutput(AVFormatContext* output, const std::string& path, int* error, AVDictionary** muxerOptions)
{
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = ffmpeg().avio_open2(&output->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    ffmpeg().av_dict_free(&options);
    if (result >= 0)
        result = ffmpeg().avformat_write_header(output, muxerOptions);
    if (error)
        *error = std::min(result, 0);
    return result >= 0;
}

}  // namespace platform::media
