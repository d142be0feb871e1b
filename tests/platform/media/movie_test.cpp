// The movie model over media files: test-pattern movies, insertion, reference movies.
#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/user_data_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::media::MediaFile;

constexpr OSType code(const char (&text)[5])
{
    return (OSType(UInt8(text[0])) << 24) | (OSType(UInt8(text[1])) << 16) | (OSType(UInt8(text[2])) << 8) | OSType(UInt8(text[3]));
}

using media_test::MovieHolder;
using media_test::open;

using mediatest::bytesOf;
using mediatest::setBytes;

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

using MediaTest = media_test::MediaFolderTest;

TEST_F(MediaTest, TestPatternMovieHasOneVideoTrackOfItsLength)
{
    mode_t previous = umask(027);
    fs::path path = pattern("clip.mov");
    umask(previous);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    MovieHolder movie = open(path);
    ASSERT_TRUE(movie);
    EXPECT_EQ(GetMovieTimeScale(movie.get()), 600);
    EXPECT_EQ(GetMovieDuration(movie.get()), 600);
    ASSERT_EQ(GetMovieTrackCount(movie.get()), 1);
    Track track = GetMovieIndTrack(movie.get(), 1);
    EXPECT_EQ(GetTrackMediaType(track), VideoMediaType);
    SInt32 width = 0, height = 0;
    GetTrackSourceDimensions(track, &width, &height);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    Rect box{};
    GetMovieBox(movie.get(), &box);
    EXPECT_EQ(box.bottom, 64);
    EXPECT_EQ(box.right, 96);
}

TEST_F(MediaTest, OneRecordServesEveryOpeningOfAFile)
{
    fs::path path = pattern("clip.mov");
    std::shared_ptr<MediaFile> first = MediaFile::open(path.string());
    std::shared_ptr<MediaFile> second = MediaFile::open((folder_ / "." / "clip.mov").string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(MediaFile::open((folder_ / "missing.mov").string()));
    std::ofstream(folder_ / "notes.mov") << "not a movie";
    EXPECT_FALSE(MediaFile::open((folder_ / "notes.mov").string()));
    Movie none = nullptr;
    EXPECT_EQ(NewMovieFromPath((folder_ / "notes.mov").string(), &none), noMovieFound);
    EXPECT_EQ(none, nullptr);
}

// A record is shared while its file is unchanged: a movie written anew at the path, while a
// record of the file before is still held, is read afresh.
TEST_F(MediaTest, AFileWrittenAnewAtItsPathIsReadAfresh)
{
    const fs::path path = folder_ / "part.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {}));
    const std::shared_ptr<MediaFile> before = MediaFile::open(path.string());
    ASSERT_TRUE(before);
    platform::media::TestPattern withSound;
    withSound.sound = platform::media::TestSound::SineAac;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path.string(), withSound));
    const std::shared_ptr<MediaFile> after = MediaFile::open(path.string());
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->streams().size(), before->streams().size() + 1);
    EXPECT_EQ(MediaFile::open(path.string()), after);
}

TEST_F(MediaTest, MovieFileCutShortLastsTheMediaThereAndIsToldOnce)
{
    // Ten seconds with sound, the index before the media, cut to its first half.
    const fs::path whole = folder_ / "whole.mp4";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(
        whole.string(), {96, 64, 10, 100, platform::media::TestVideoCodec::Mpeg4, platform::media::TestContainer::Mpeg4, 0,
                         platform::media::TestSound::SineAac, 440, 48000, 0, 1, true}));
    const fs::path cut = folder_ / "cut.mp4";
    fs::copy_file(whole, cut);
    fs::resize_file(cut, fs::file_size(whole) / 2);

    std::vector<std::pair<std::string, double>> told;
    SetShortMovieFileHandler([&](const std::string& path, double seconds) { told.emplace_back(path, seconds); });
    MovieHolder complete = open(whole);
    MovieHolder first = open(cut);
    MovieHolder again = open(cut);
    SetShortMovieFileHandler(nullptr);
    ASSERT_TRUE(complete && first && again);

    EXPECT_NEAR(GetMovieDuration(complete.get()), 6000, 60);
    const double seconds = static_cast<double>(GetMovieDuration(first.get())) / GetMovieTimeScale(first.get());
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 7.0);
    for (long i = 1; i <= GetMovieTrackCount(first.get()); ++i)
        EXPECT_LE(GetTrackDuration(GetMovieIndTrack(first.get(), i)), GetMovieDuration(first.get()));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, fs::canonical(cut).string());
    EXPECT_DOUBLE_EQ(told[0].second, seconds);
}

TEST_F(MediaTest, InsertingMovesLaterMaterialBackInEveryTrack)
{
    MovieHolder first = open(pattern("first.mov", 10));
    MovieHolder second = open(pattern("second.mov", 6));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(first.get(), movie.get(), 0, 600, 0), noErr);
    EXPECT_EQ(InsertMovieSegment(second.get(), movie.get(), 0, 360, 600), noErr);
    EXPECT_EQ(GetMovieDuration(movie.get()), 960);
    EXPECT_EQ(GetMovieTrackCount(movie.get()), 1);

    // Half a second of the first movie into the middle of the first stretch.
    EXPECT_EQ(InsertMovieSegment(first.get(), movie.get(), 120, 300, 300), noErr);
    EXPECT_EQ(GetMovieDuration(movie.get()), 1260);
    EXPECT_EQ(GetMovieTrackCount(movie.get()), 1);
    EXPECT_TRUE(MovieUsesMediaFile(movie.get(), (folder_ / "second.mov").string()));
    EXPECT_FALSE(MovieUsesMediaFile(movie.get(), (folder_ / "other.mov").string()));

    EXPECT_EQ(InsertMovieSegment(first.get(), movie.get(), -1, 10, 0), paramErr);
    EXPECT_EQ(InsertMovieSegment(nullptr, movie.get(), 0, 10, 0), invalidMovie);
}

TEST_F(MediaTest, ReferenceMovieKeepsTheModelAndFindsItsMediaAfterAMove)
{
    fs::path package = folder_ / "Game.WQpkg";
    MovieHolder part = open(pattern("Game.WQpkg/MOVIE DATA folder/part 1.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 300, 300, 600), noErr);
    Rect box{10, 20, 130, 180};
    SetMovieBox(movie.get(), &box);
    setBytes(GetMovieUserData(movie.get()), code("SP_H"), std::string("2.0\0x", 5));
    setBytes(GetTrackUserData(GetMovieIndTrack(movie.get(), 1)), code("ZOOM"), "\xFF\xFE" "1");
    SetTrackLayer(GetMovieIndTrack(movie.get(), 1), -1);
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (package / "movie reference.mov").string()), noErr);
    EXPECT_TRUE(platform::media::IsReferenceMovieFile((package / "movie reference.mov").string()));

    fs::rename(package, folder_ / "Moved.WQpkg");
    part.reset();
    MovieHolder read = open(folder_ / "Moved.WQpkg" / "movie reference.mov");
    ASSERT_TRUE(read);
    EXPECT_EQ(GetMovieTimeScale(read.get()), 600);
    EXPECT_EQ(GetMovieDuration(read.get()), 900);
    Rect readBox{};
    GetMovieBox(read.get(), &readBox);
    EXPECT_EQ(std::memcmp(&readBox, &box, sizeof box), 0);
    EXPECT_EQ(bytesOf(GetMovieUserData(read.get()), code("SP_H")), std::string("2.0\0x", 5));
    EXPECT_EQ(bytesOf(GetTrackUserData(GetMovieIndTrack(read.get(), 1)), code("ZOOM")), "\xFF\xFE" "1");
    EXPECT_EQ(GetTrackLayer(GetMovieIndTrack(read.get(), 1)), -1);
    EXPECT_TRUE(MovieUsesMediaFile(read.get(), (folder_ / "Moved.WQpkg/MOVIE DATA folder/part 1.mov").string()));
}

TEST_F(MediaTest, MissingMediaKeepsItsEditsThroughAnotherWrite)
{
    MovieHolder part = open(pattern("part.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    part.reset();
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / "ref.mov").string()), noErr);
    movie.reset();
    fs::remove(folder_ / "part.mov");

    MovieHolder read = open(folder_ / "ref.mov");
    ASSERT_TRUE(read);
    EXPECT_EQ(GetMovieDuration(read.get()), 600);
    ASSERT_EQ(platform::media::WriteReferenceMovie(read.get(), (folder_ / "again.mov").string()), noErr);
    EXPECT_TRUE(MovieUsesMediaFile(open(folder_ / "again.mov").get(), (folder_ / "part.mov").string()));
}

TEST_F(MediaTest, DamagedDescriptionsAreNoMovies)
{
    MovieHolder part = open(pattern("part.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / "ref.mov").string()), noErr);
    std::string good = contentsOf(folder_ / "ref.mov");
    ASSERT_NE(good.find("\"timeScale\": 600"), std::string::npos);
    ASSERT_NE(good.find("\"duration\": 600"), std::string::npos);

    struct Case {
        const char* find;
        const char* replacement;
    };
    const Case cases[] = {
        {"\"timeScale\": 600", "\"timeScale\": 0"},
        {"\"duration\": 600", "\"duration\": -600"},
        {"\"duration\": 600", "\"duration\": 1.5"},
        {"\"version\": 3", "\"version\": 4"},
        {"\"rate\": 1", "\"rate\": 0"},
        {"\"enabled\": true", "\"enabled\": 1"},
        {"\"volume\": 256", "\"volume\": 70000"},
        {"\"matrix\": [", "\"matrix\": [1,"},
        {"\"preferredRate\": 1", "\"preferredRate\": 1e300"},
        {"Quillmatch reference movie", "another description"},
        {"\"layer\": 0", "\"layer\": 40000"},
        {"\"stream\": 0", "\"stream\": \"0\""},
        {"\"timeScale\": 600,", "\"timeScale\": 600"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        damaged.replace(damaged.find(c.find), std::strlen(c.find), c.replacement);
        std::ofstream(folder_ / "damaged.mov", std::ios::trunc) << damaged;
        Movie read = nullptr;
        EXPECT_EQ(NewMovieFromPath((folder_ / "damaged.mov").string(), &read), noMovieFound) << c.replacement;
        DisposeMovie(read);
    }
}

// Media of a reference movie must be movie files the user could open: an edit naming a device, a
// file of /proc, a named pipe or a file that is no movie refuses the movie at once; media merely
// missing keeps it.
TEST_F(MediaTest, ReferenceMoviesNamingDevicesOrSystemFilesAreRefused)
{
    MovieHolder part = open(pattern("part.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / "ref.mov").string()), noErr);
    const std::string good = contentsOf(folder_ / "ref.mov");
    const std::string source = (folder_ / "part.mov").string();
    ASSERT_NE(good.find(source), std::string::npos);
    ASSERT_EQ(mkfifo((folder_ / "pipe.mov").c_str(), 0600), 0);
    std::ofstream(folder_ / "notes.mov") << "Pressing high wins the ball\n";
    const struct {
        std::string media;
        OSErr result;
    } cases[] = {
        {"/dev/zero", noMovieFound},
        {"/proc/self/mem", noMovieFound},
        {"/sys/kernel/notes", noMovieFound},
        {(folder_ / "pipe.mov").string(), noMovieFound},
        {folder_.string(), noMovieFound},
        {(folder_ / "notes.mov").string(), noMovieFound},
        {"/etc/passwd", noMovieFound},
        {(folder_ / "gone.mov").string(), noErr},
    };
    for (const auto& c : cases) {
        std::string hostile = good;
        for (std::size_t at = hostile.find(source); at != std::string::npos; at = hostile.find(source, at + c.media.size()))
            hostile.replace(at, source.size(), c.media);
        const std::size_t relative = hostile.find("\"source\": \"part.mov\"");
        ASSERT_NE(relative, std::string::npos);
        hostile.replace(relative, std::strlen("\"source\": \"part.mov\""), "\"source\": \"none.mov\"");
        std::ofstream(folder_ / "hostile.mov", std::ios::trunc) << hostile;
        Movie read = nullptr;
        EXPECT_EQ(NewMovieFromPath((folder_ / "hostile.mov").string(), &read), c.result) << c.media;
        DisposeMovie(read);
    }
}

TEST_F(MediaTest, ReferenceMovieKeepsThePlaySettingsOfTheMovieAndItsTracks)
{
    MovieHolder part = open(pattern("part.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    Track track = GetMovieIndTrack(movie.get(), 1);
    SetTrackEnabled(track, false);
    SetTrackVolume(track, 0x0080);
    SetTrackDimensions(track, X2Fix(320.5), X2Fix(240));
    MatrixRecord matrix;
    matrix.matrix[0][0] = X2Fix(2);
    matrix.matrix[2][0] = X2Fix(-15.25);
    matrix.matrix[2][1] = X2Fix(7);
    SetTrackMatrix(track, &matrix);
    track->edits[1].rate = 0.5;
    SetMoviePreferredRate(movie.get(), X2Fix(1.5));
    SetMovieVolume(movie.get(), 0x0040);
    SetMoviePlayHints(movie.get(), hintsLoop | hintsPalindrome, hintsLoop | hintsPalindrome);
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / "ref.mov").string()), noErr);

    MovieHolder read = open(folder_ / "ref.mov");
    ASSERT_TRUE(read);
    Track readTrack = GetMovieIndTrack(read.get(), 1);
    EXPECT_FALSE(GetTrackEnabled(readTrack));
    EXPECT_EQ(GetTrackVolume(readTrack), 0x0080);
    Fixed width = 0, height = 0;
    GetTrackDimensions(readTrack, &width, &height);
    EXPECT_EQ(width, X2Fix(320.5));
    EXPECT_EQ(height, X2Fix(240));
    MatrixRecord readMatrix;
    GetTrackMatrix(readTrack, &readMatrix);
    EXPECT_EQ(std::memcmp(&readMatrix, &matrix, sizeof matrix), 0);
    ASSERT_EQ(readTrack->edits.size(), 2u);
    EXPECT_EQ(readTrack->edits[0].rate, 1.0);
    EXPECT_EQ(readTrack->edits[1].rate, 0.5);
    EXPECT_EQ(GetMoviePreferredRate(read.get()), X2Fix(1.5));
    EXPECT_EQ(GetMovieVolume(read.get()), 0x0040);
    EXPECT_EQ(GetMoviePlayHints(read.get()), hintsLoop | hintsPalindrome);
}

TEST_F(MediaTest, FirstVersionDescriptionsReadWithDefaultPlaySettings)
{
    MovieHolder part = open(pattern("part.mov"));
    MovieHolder movie(NewMovie(0));
    EXPECT_EQ(InsertMovieSegment(part.get(), movie.get(), 0, 600, 0), noErr);
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / "ref.mov").string()), noErr);
    std::string text = contentsOf(folder_ / "ref.mov");
    text.replace(text.find("\"version\": 3"), 12, "\"version\": 1");
    for (const char* key : {"\"preferredRate\"", "\"volume\"", "\"playHints\"", "\"enabled\"", "\"volume\"", "\"width\"",
                            "\"height\"", "\"rate\""}) {
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        text.erase(at, text.find('\n', at) + 1 - at);
    }
    std::size_t matrix = text.find("\"matrix\"");
    text.erase(matrix, text.find(']', matrix) + 2 - matrix);
    text = std::regex_replace(text, std::regex(",(\\s*)\\}"), "$1}");
    std::ofstream(folder_ / "old.mov", std::ios::trunc) << text;

    MovieHolder read = open(folder_ / "old.mov");
    ASSERT_TRUE(read) << text;
    Track track = GetMovieIndTrack(read.get(), 1);
    EXPECT_TRUE(GetTrackEnabled(track));
    EXPECT_EQ(GetTrackVolume(track), 0x0100);
    EXPECT_EQ(track->width, -1);
    EXPECT_EQ(track->edits[0].rate, 1.0);
    EXPECT_EQ(GetMoviePreferredRate(read.get()), fixed1);
    EXPECT_EQ(GetMoviePlayHints(read.get()), 0);
    EXPECT_EQ(GetMovieDuration(read.get()), 600);
}

// A description written while a track's source size was its stream's coded size, of a movie whose
// pictures are shown turned or at wide pixels, reads with the size they are shown at.
TEST_F(MediaTest, OlderDescriptionsOfTurnedOrWidePicturesReadAtTheShownSize)
{
    platform::media::TestPattern turned{96, 64, 10, 10};
    const SInt32 clockwise[4] = {0, 1, -1, 0};
    std::copy(std::begin(clockwise), std::end(clockwise), turned.displayMatrix);
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "turned.mov").string(), turned));
    struct Case {
        const char* name;
        bool codedSize;   // the description holds the coded size 96 x 64
    } cases[] = {{"old.mov", true}, {"current.mov", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieHolder movie = open(folder_ / "turned.mov");
        ASSERT_TRUE(movie);
        Track track = GetMovieIndTrack(movie.get(), 1);
        if (c.codedSize) {
            track->sourceWidth = 96;
            track->sourceHeight = 64;
            const Rect coded{0, 0, 64, 96};
            SetMovieBox(movie.get(), &coded);
        }
        ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), (folder_ / c.name).string()), noErr);
        MovieHolder read = open(folder_ / c.name);
        ASSERT_TRUE(read);
        SInt32 width = 0;
        SInt32 height = 0;
        GetTrackSourceDimensions(GetMovieIndTrack(read.get(), 1), &width, &height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(64, 96));
        Rect box{};
        GetMovieBox(read.get(), &box);
        EXPECT_EQ(std::make_pair(box.right - box.left, box.bottom - box.top), std::make_pair(64, 96));
    }
}

// A Matroska file's duration counts from time 0; a movie of its streams lasts as long as they do,
// however late they start, also when the file tells no duration.
TEST_F(MediaTest, MatroskaMoviesStartingLateLastAsLongAsTheirStreams)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    for (const double start : {0.0, 1.5}) {
        SCOPED_TRACE(start);
        const fs::path path = folder_ / ("late " + std::to_string(start) + ".mkv");
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(
            path.string(), {96, 64, 25, 50, platform::media::TestVideoCodec::H264, platform::media::TestContainer::Matroska,
                            25, platform::media::TestSound::None, 440, 48000, start}));
        MovieHolder movie = open(path);
        ASSERT_TRUE(movie);
        EXPECT_NEAR(static_cast<double>(GetMovieDuration(movie.get())) / GetMovieTimeScale(movie.get()), 2.0, 0.01);
        // Written as a live recording is, without an index or a duration.
        const fs::path live = folder_ / ("live " + std::to_string(start) + ".webm");
        std::system(("ffmpeg -nostdin -v error -y -i '" + path.string() + "' -c copy -live 1 -f matroska '" + live.string() + "'").c_str());
        MovieHolder recorded = open(live);
        ASSERT_TRUE(recorded);
        EXPECT_NEAR(static_cast<double>(GetMovieDuration(recorded.get())) / GetMovieTimeScale(recorded.get()), 2.0, 0.01);
    }
}

TEST_F(MediaTest, OnlyReferenceMoviesCanBeUpdated)
{
    fs::path path = pattern("clip.mov");
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string())), kCFURLPOSIXPathStyle, false));
    QTMovie* media = QTMovie::movieWithURL(url);
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->canUpdateMovieFile());
    EXPECT_FALSE(media->updateMovieFile());

    CFRef<CFStringRef> target = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "new.mov").string()));
    CFRef<QTMovie*> reference = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(target));
    ASSERT_TRUE(reference);
    reference->insertSegmentOfMovie_timeRange_atTime(media, QTMakeTimeRange(QTZeroTime, media->duration()), QTZeroTime);
    EXPECT_TRUE(reference->canUpdateMovieFile());
    ASSERT_TRUE(reference->updateMovieFile());
    MovieHolder read = open(folder_ / "new.mov");
    EXPECT_EQ(GetMovieDuration(read.get()), 600);
}

TEST_F(MediaTest, UserDataKeepsItemsPerTypeInOrder)
{
    MovieHolder movie(NewMovie(0));
    UserData userData = GetMovieUserData(movie.get());
    setBytes(userData, code("PR_H"), "a");
    setBytes(userData, code("PR_V"), "b");
    setBytes(userData, code("PR_H"), "c");
    EXPECT_EQ(bytesOf(userData, code("PR_H")), "c");
    EXPECT_EQ(CountUserDataType(userData, code("PR_H")), 1);
    EXPECT_EQ(GetNextUserDataType(userData, 0), static_cast<long>(code("PR_H")));
    EXPECT_EQ(GetNextUserDataType(userData, code("PR_H")), static_cast<long>(code("PR_V")));
    EXPECT_EQ(GetNextUserDataType(userData, code("PR_V")), 0);
    Handle data = NewHandle(1);
    EXPECT_EQ(AddUserDataText(userData, data, code("PR_H"), 3, 0), paramErr);
    EXPECT_EQ(GetUserDataText(userData, data, code("ZOOM"), 1, 0), userDataItemNotFound);
    DisposeHandle(data);
    EXPECT_EQ(RemoveUserDataText(userData, code("PR_H"), 1, 0), noErr);
    EXPECT_EQ(CountUserDataType(userData, code("PR_H")), 0);
    EXPECT_EQ(GetNextUserDataType(userData, 0), static_cast<long>(code("PR_V")));
}

}  // namespace
