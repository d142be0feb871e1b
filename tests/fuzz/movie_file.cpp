// Movie files from outside: any bytes open as a movie or fail cleanly, and what opens decodes its
// first picture and a little sound without a fault.
#include "platform/media/capture/audio_source.h"
#include "platform/media/movie.h"
#include "platform/media/capture/video_frame_source.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

// A fresh file name for each input, so that no record of an earlier input is taken for it.
fs::path inputPath()
{
    static long count = 0;
    return fs::temp_directory_path() / ("quillmatch-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".mov");
}

void decode(const std::shared_ptr<MediaFile>& file)
{
    for (const MediaStream& stream : file->streams()) {
        if (std::unique_ptr<VideoFrameSource> video = VideoFrameSource::open(file, stream.index)) {
            video->frameAt(video->index().start());
            video->frameAt(video->index().end());
        }
        if (std::unique_ptr<AudioSource> sound = AudioSource::open(file, stream.index)) {
            std::vector<float> samples(2 * 2048);
            sound->read(samples.data(), 2048);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fs::path path = inputPath();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (std::shared_ptr<MediaFile> file = MediaFile::open(path.string()))
        decode(file);
    Movie movie = nullptr;
    if (NewMovieFromPath(path.string(), &movie) == noErr)
        DisposeMovie(movie);
    std::error_code error;
    fs::remove(path, error);
    return 0;
}
