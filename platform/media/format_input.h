// Opening a media file with libavformat, for reading or writing, for the files of this folder only.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_library.h"

#include <memory>
#include <string>

namespace platform::media {

struct FormatInputCloser {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};
using FormatInput = std::unique_ptr<AVFormatContext, FormatInputCloser>;

// The file at the canonical path, opened as a local file only, its stream information read; null
// when libavformat finds no media in it.
FormatInput openFormatInput(const std::string& path);
// The same for a reader of packets of a file already probed: the stream information is read only
// when the file's header does not give every stream and its codec.
FormatInput openFormatReader(const std::string& path);
// Opens the file at path as a local file only for the muxer's output and writes the file's header
// (with the muxer's options, when given); false when either fails, with libavformat's error code in
// *error when given.
bool openFormatOutput(AVFormatContext* output, const std::string& path, int* error = nullptr,
                      AVDictionary** muxerOptions = nullptr);

}  // namespace platform::media
