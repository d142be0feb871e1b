// Timecode tracks made for a movie: read back, kept by reference movies, written by flattening.
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/reference_movie.h"
#include "platform/media/track_text_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace fs = std::filesystem;

namespace {

using media_test::MovieHolder;
using media_test::open;
using platform::media::MediaFile;

MovieTimecode timecode(SInt32 hours, SInt32 minutes, SInt32 seconds, SInt32 frames, double fps, bool drop = false)
{
    MovieTimecode result;
    result.hours = hours;
    result.minutes = minutes;
    result.seconds = seconds;
    result.frames = frames;
    result.framesPerSecond = fps;
    result.dropFrame = drop;
    return result;
}

std::string timecodeAt(Movie movie, TimeValue time)
{
    MovieTimecode read;
    const OSErr error = GetMovieTimecodeAt(movie, time, &read);
    return error == noErr ? MovieTimecodeText(read) : "error " + std::to_string(error);
}

long timecodeTrackCount(Movie movie)
{
    long count = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        count += GetTrackMediaType(GetMovieIndTrack(movie, i)) == TimeCodeMediaType;
    return count;
}

class MovieTimecodeTest : public media_test::MediaFolderTest {};

TEST_F(MovieTimecodeTest, AddedTrackCountsOnFromItsStartAndReplacesTheOldOnes)
{
    MovieHolder movie = open(pattern("pattern.mov", 30));   // 3 s at 10 frames a second
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(1, 2, 5, 12, 25), "CUSTOM TimeCode track [P 1]"), noErr);
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(10, 0, 59, 20, 25), "CUSTOM TimeCode track [P 3]"), noErr);
    EXPECT_EQ(timecodeTrackCount(movie.get()), 1);
    const TimeScale scale = GetMovieTimeScale(movie.get());
    EXPECT_EQ(timecodeAt(movie.get(), 0), "10:00:59:20");
    EXPECT_EQ(timecodeAt(movie.get(), scale / 5), "10:01:00:00");
    EXPECT_EQ(timecodeAt(movie.get(), scale * 2), "10:01:01:20");
    std::string name;
    EXPECT_EQ(GetMovieTimecodeSourceName(movie.get(), &name), noErr);
    EXPECT_EQ(name, "CUSTOM TimeCode track [P 3]");

    Track video = GetMovieIndTrack(movie.get(), 1);
    Track timecodeTrack = GetMovieIndTrack(movie.get(), GetMovieTrackCount(movie.get()));
    EXPECT_EQ(GetTrackReference(video, TimeCodeMediaType, 1), timecodeTrack);
    EXPECT_EQ(GetTrackReferenceCount(video, TimeCodeMediaType), 1);
    EXPECT_EQ(GetTrackDuration(timecodeTrack), GetMovieDuration(movie.get()));
}

TEST_F(MovieTimecodeTest, DropFrameCountsSkipTheFirstTwoFramesOfAMinute)
{
    MovieHolder movie = open(pattern("pattern.mov", 30));
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(0, 0, 59, 28, 30, true), ""), noErr);
    const TimeScale scale = GetMovieTimeScale(movie.get());
    EXPECT_EQ(timecodeAt(movie.get(), 0), "00:00:59;28");
    // Two frames of 30000/1001 later.
    EXPECT_EQ(timecodeAt(movie.get(), static_cast<TimeValue>(2 * 1001 * scale / 30000 + 1)), "00:01:00;02");
}

TEST_F(MovieTimecodeTest, TimecodesFFmpegCannotCountAreRefused)
{
    MovieHolder movie = open(pattern("pattern.mov"));
    struct Case {
        MovieTimecode start;
        const char* what;
    } cases[] = {{timecode(0, 0, 0, 0, 0), "no frame rate"},
                 {timecode(0, 0, 0, 0, 256), "frame rate over 255"},
                 {timecode(24, 0, 0, 0, 25), "24 hours"},
                 {timecode(0, 60, 0, 0, 25), "60 minutes"},
                 {timecode(0, 0, 60, 0, 25), "60 seconds"},
                 {timecode(0, 0, 0, 25, 25), "25 frames at 25"},
                 {timecode(0, 0, 0, -1, 25), "negative frames"},
                 {timecode(0, 0, 0, 0, 25, true), "drop frame at 25"}};
    for (const Case& c : cases)
        EXPECT_EQ(AddMovieTimecodeTrack(movie.get(), c.start, ""), paramErr) << c.what;
    EXPECT_EQ(timecodeTrackCount(movie.get()), 0);
    EXPECT_EQ(AddMovieTimecodeTrack(nullptr, timecode(0, 0, 0, 0, 25), ""), invalidMovie);
}

TEST_F(MovieTimecodeTest, ReferenceMovieKeepsTheTimecodeTrack)
{
    MovieHolder movie = open(pattern("pattern.mov", 30));
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(23, 59, 59, 5, 10), "CUSTOM TimeCode track [P 2]"), noErr);
    const std::string path = (folder_ / "reference.mov").string();
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), path), noErr);
    Movie reopened = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(path, &reopened), noErr);
    MovieHolder held(reopened);
    EXPECT_EQ(timecodeTrackCount(reopened), 1);
    const TimeScale scale = GetMovieTimeScale(reopened);
    EXPECT_EQ(timecodeAt(reopened, 0), "23:59:59:05");
    EXPECT_EQ(timecodeAt(reopened, scale), "00:00:00:05");   // wraps at 24 hours
    std::string name;
    EXPECT_EQ(GetMovieTimecodeSourceName(reopened, &name), noErr);
    EXPECT_EQ(name, "CUSTOM TimeCode track [P 2]");
    Track timecodeTrack = GetMovieIndTrack(reopened, GetMovieTrackCount(reopened));
    EXPECT_EQ(GetTrackReference(GetMovieIndTrack(reopened, 1), TimeCodeMediaType, 1), timecodeTrack);
}

TEST_F(MovieTimecodeTest, FlattenedAndExportedFilesHoldATimecodeTrack)
{
    ASSERT_TRUE(movie("pattern25.mov", {96, 64, 25, 50}));
    MovieHolder timed = open(folder_ / "pattern25.mov");
    ASSERT_EQ(AddMovieTimecodeTrack(timed.get(), timecode(1, 0, 10, 3, 25), ""), noErr);
    const fs::path flat = folder_ / "flat.mov";
    const fs::path exported = folder_ / "exported.mov";
    ASSERT_EQ(platform::media::FlattenMovieToPath(timed.get(), flat.string()), noErr);
    ASSERT_EQ(platform::media::ExportMovieToPath(timed.get(), exported.string(), {}), noErr);
    for (const fs::path& path : {flat, exported}) {
        std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
        ASSERT_TRUE(file) << path;
        const auto& streams = file->streams();
        auto found = std::find_if(streams.begin(), streams.end(),
                                  [](const auto& stream) { return stream.mediaType == TimeCodeMediaType; });
        ASSERT_NE(found, streams.end()) << path;
        EXPECT_EQ(found->timecode, "01:00:10:03") << path;
        MovieHolder written = open(path);
        EXPECT_EQ(timecodeAt(written.get(), GetMovieTimeScale(written.get())), "01:00:11:03") << path;
    }
}

TEST_F(MovieTimecodeTest, WrittenTimecodeKeepsItsRateOverPicturesOfAnother)
{
    MovieHolder movie = open(pattern("pattern.mov", 30));   // 10 frames a second
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(1, 0, 10, 20, 25), ""), noErr);
    const fs::path flat = folder_ / "flat.mov";
    ASSERT_EQ(platform::media::FlattenMovieToPath(movie.get(), flat.string()), noErr);
    MovieHolder written = open(flat);
    const TimeScale scale = GetMovieTimeScale(written.get());
    EXPECT_EQ(timecodeAt(written.get(), scale), "01:00:11:20");
    EXPECT_EQ(timecodeAt(written.get(), scale * 2 + scale / 25), "01:00:12:21");
    std::shared_ptr<MediaFile> file = MediaFile::open(flat.string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->streams().front().sampleCount, 30);   // the pictures keep their own rate
}

TEST_F(MovieTimecodeTest, MovieWithoutTimecodeFlattensWithoutOne)
{
    MovieHolder movie = open(pattern("pattern.mov"));
    const fs::path flat = folder_ / "flat.mov";
    ASSERT_EQ(platform::media::FlattenMovieToPath(movie.get(), flat.string()), noErr);
    MovieHolder written = open(flat);
    EXPECT_EQ(timecodeTrackCount(written.get()), 0);
}

TEST_F(MovieTimecodeTest, AShownTimecodeTrackIsDrawnWithTheTimecodeOfTheTime)
{
    MovieHolder movie = open(pattern("pattern.mov", 30));
    ASSERT_EQ(AddMovieTimecodeTrack(movie.get(), timecode(1, 2, 5, 12, 25), ""), noErr);
    Track track = nullptr;
    for (long i = 1; i <= GetMovieTrackCount(movie.get()); ++i)
        if (GetTrackMediaType(GetMovieIndTrack(movie.get(), i)) == TimeCodeMediaType)
            track = GetMovieIndTrack(movie.get(), i);
    platform::media::TrackTextCache cache;
    EXPECT_TRUE(cache.tracksAt(movie.get(), 0).empty());
    EXPECT_EQ(SetTimecodeTrackShown(track, true), noErr);
    const auto shown = cache.tracksAt(movie.get(), GetMovieTimeScale(movie.get()));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0].sample, nullptr);
    EXPECT_EQ(shown[0].sample->text.toStdString(), "01:02:06:12");
    SetTrackEnabled(track, false);
    EXPECT_TRUE(cache.tracksAt(movie.get(), 0).empty());
    EXPECT_EQ(SetTimecodeTrackShown(GetMovieIndTrack(movie.get(), 1), true), invalidTrack);
}

}  // namespace
