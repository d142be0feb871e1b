// Damaged movie files: the sources give frames, nulls or a clean end, never a crash.
#include "platform/media/capture/audio_source.h"
#include "platform/media/capture/video_frame_source.h"

#include "platform/media/media_test_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

using namespace platform::media;
namespace fs = std::filesystem;

class DamagedMovieTest : public media_test::MediaFolderTest {
protected:
    // A copy of the movie with part of it overwritten with random bytes, and cut at keep bytes.
    fs::path damaged(const fs::path& movie, const std::string& name, double noiseFrom, double noiseTo, double keep)
    {
        std::ifstream in(movie, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::mt19937 random(7);
        for (size_t at = static_cast<size_t>(bytes.size() * noiseFrom); at < bytes.size() * noiseTo; ++at)
            bytes[at] = static_cast<char>(random());
        bytes.resize(static_cast<size_t>(bytes.size() * keep));
        fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Asks every stream of the file for all it has, both ways; the frames that come are sensible.
    static void exercise(const std::shared_ptr<MediaFile>& file)
    {
        for (const MediaStream& stream : file->streams()) {
            if (std::unique_ptr<VideoFrameSource> video = VideoFrameSource::open(file, stream.index)) {
                const FrameIndex& index = video->index();
                for (long frame = 0; frame < index.count(); ++frame)
                    if (std::shared_ptr<const VideoFrame> picture = video->frameAt(index[frame].time)) {
                        EXPECT_TRUE(picture->width > 0 && picture->height > 0 && picture->planes[0]);
                    }
                for (long frame = index.count() - 1; frame >= 0; frame -= 7)
                    video->frameAt(index[frame].time);
            }
            if (std::unique_ptr<AudioSource> sound = AudioSource::open(file, stream.index)) {
                std::vector<float> block(2 * 4096);
                long total = 0;
                while (long frames = sound->read(block.data(), 4096))
                    total += frames;
                EXPECT_LT(total, 48000 * 10);
                sound->seek(stream.startTime + stream.duration / 2);
                sound->read(block.data(), 4096);
            }
        }
    }
};

TEST_F(DamagedMovieTest, DamagedFilesGiveNullsOrACleanEnd)
{
    std::vector<fs::path> movies = {folder_ / "sound.mov"};
    ASSERT_TRUE(WriteTestPatternMovie(movies[0].string(),
                                      {96, 64, 25, 50, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 10, TestSound::SinePcm}));
    if (TestPatternH264Available()) {
        movies.push_back(folder_ / "stream.ts");
        ASSERT_TRUE(WriteTestPatternMovie(movies[1].string(), {96, 64, 25, 50, TestVideoCodec::H264, TestContainer::TransportStream,
                                                               10, TestSound::SineAac, 440, 48000, 1.4}));
    }
    struct Damage {
        const char* name;
        double noiseFrom, noiseTo, keep;
    };
    int opened = 0;
    for (const fs::path& movie : movies) {
        for (Damage damage : {Damage{"noise", 0.3, 0.5, 1.0}, Damage{"cut", 0, 0, 0.6}, Damage{"early noise", 0.02, 0.2, 1.0},
                              Damage{"late noise", 0.6, 0.99, 1.0}}) {
            SCOPED_TRACE(movie.filename().string() + " " + damage.name);
            fs::path path = damaged(movie, std::string(damage.name) + movie.filename().string(), damage.noiseFrom, damage.noiseTo, damage.keep);
            if (std::shared_ptr<MediaFile> file = MediaFile::open(path.string())) {
                exercise(file);
                ++opened;
            }
        }
    }
    EXPECT_GE(opened, 4);   // most damage leaves a file that opens
}

TEST_F(DamagedMovieTest, AnEmptyFileIsNoMovie)
{
    fs::path empty = folder_ / "empty.mov";
    std::ofstream(empty).close();
    EXPECT_FALSE(MediaFile::open(empty.string()));
}

}  // namespace
