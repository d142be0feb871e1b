// The heart-rate import into a timeline whose movie has no timecode: the movie gets a timecode
// starting at the recording's time of day plus its first sample, written into the movie's file
// whole (a reference movie, or a plain media file that keeps its streams), also when the write is
// killed at any step.
#include "blank_movie.h"
#include "shown_timeline_fixture.h"

#include "importers/polar/polar_import.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/kill_at_steps.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kRecording = "10:35\tPolar export\nRunner\nHeart rate\n00:00:05\t120\n00:00:07\t130\n";

// The movie's timecode at its start, "none" without one; the movie is disposed of.
std::string timecodeOf(Movie movie)
{
    MovieTimecode start;
    const std::string text = GetMovieTimecodeAt(movie, 0, &start) == noErr ? MovieTimecodeText(start) : "none";
    DisposeMovie(movie);
    return text;
}

std::string timecodeOfFile(const fs::path& path)
{
    Movie movie = nullptr;
    if (platform::media::ReadReferenceMovie(path.string(), &movie) != noErr)
        return "unreadable";
    return timecodeOf(movie);
}

std::string timecodeOfMediaFile(const fs::path& path)
{
    Movie movie = nullptr;
    if (platform::media::IsReferenceMovieFile(path.string()) || NewMovieFromPath(path.string(), &movie) != noErr)
        return "unreadable";
    return timecodeOf(movie);
}

// A timeline whose source movie window shows the movie of a file in a folder of its own.
class PolarTimecodeTest : public ShownTimelineTest {
protected:
    PolarTimecodeTest() : folder_(fs::temp_directory_path() / ("qm_polar_timecode_" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        timeline_->Get_Source_Movie_Class()->timeline_window = window_;
    }
    ~PolarTimecodeTest() override
    {
        DisposeWindow(timeline_->source_movie_window());
        if (movie_)
            CFRelease(movie_);
        fs::remove_all(folder_);
    }

    // Shows the movie of the file in the source movie window, as the timeline's movie.
    void attach(const fs::path& file)
    {
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(file.string(), &movie), noErr);
        if (movie_)
            CFRelease(movie_);
        movie_ = new QTMovie(movie, file.string());
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        const std::string url = "file://" + file.string();
        timeline_->set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url)));
    }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
};

class PolarTimecode : public PolarTimecodeTest {
protected:
    PolarTimecode()
    {
        CFRelease(Make_Blank_Movie(moviePath(), 600 * 700));
        attach(moviePath());
    }
    fs::path moviePath() const { return folder_ / "movie.mov"; }
};

}  // namespace

TEST_F(PolarTimecode, TheNewTimecodeIsWrittenIntoTheMovieFile)
{
    ASSERT_EQ(timecodeOfFile(moviePath()), "none");
    polar_Import importer;
    ASSERT_GT(importer.importText(kRecording, *timeline_), 0);
    EXPECT_EQ(MovieTimecodeText([&] {
                  MovieTimecode start;
                  EXPECT_EQ(GetMovieTimecodeAt(movie_->quickTimeMovie(), 0, &start), noErr);
                  return start;
              }()),
              "10:35:05:00");
    EXPECT_EQ(timecodeOfFile(moviePath()), "10:35:05:00");
}

TEST_F(PolarTimecode, AKilledWriteLeavesTheOldOrTheNewMovie)
{
    const std::string old = testsupport::treeOf(moviePath()).at("");
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            polar_Import importer;
            return importer.importText(kRecording, *timeline_) > 0;
        },
        [&](unsigned killedAt) {
            const std::string found = timecodeOfFile(moviePath());
            if (killedAt == 0)
                EXPECT_EQ(found, "10:35:05:00");
            else
                EXPECT_TRUE(found == "none" || found == "10:35:05:00") << found;
            std::ofstream(moviePath(), std::ios::binary | std::ios::trunc) << old;
        });
    EXPECT_GT(steps, 0u);
}

// A plain media file takes the timecode too, in every container that holds one; it still plays its
// pictures, and nothing is left beside it.
TEST_F(PolarTimecodeTest, AMediaFileTakesTheNewTimecodeAndKeepsItsPictures)
{
    using platform::media::TestContainer;
    const struct {
        const char* name;
        TestContainer container;
    } cases[] = {{"movie.mov", TestContainer::QuickTime}, {"movie.mp4", TestContainer::Mpeg4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder_ / c.name;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(file.string(), {.frameCount = 50, .container = c.container}));
        ASSERT_NO_FATAL_FAILURE(attach(file));
        ASSERT_EQ(timecodeOfMediaFile(file), "none");
        polar_Import importer;
        ASSERT_GT(importer.importText(kRecording, *timeline_), 0);
        EXPECT_EQ(timecodeOfMediaFile(file), "10:35:05:00");
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(file.string(), &movie), noErr);
        EXPECT_NEAR(double(GetMovieDuration(movie)) / GetMovieTimeScale(movie), 2.0, 0.05);
        DisposeMovie(movie);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        for (const std::string& name : names)
            EXPECT_FALSE(name.starts_with(".")) << name;
    }
}

TEST_F(PolarTimecodeTest, AKilledWriteLeavesTheOldOrTheNewMediaFile)
{
    const fs::path file = folder_ / "movie.mov", original = folder_ / "original";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(original.string(), {.frameCount = 50}));
    fs::copy_file(original, file);
    ASSERT_NO_FATAL_FAILURE(attach(file));
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            polar_Import importer;
            return importer.importText(kRecording, *timeline_) > 0;
        },
        [&](unsigned killedAt) {
            const std::string found = timecodeOfMediaFile(file);
            if (killedAt == 0)
                EXPECT_EQ(found, "10:35:05:00");
            else
                EXPECT_TRUE(found == "none" || found == "10:35:05:00") << found;
            fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        });
    EXPECT_GT(steps, 2u);
}
