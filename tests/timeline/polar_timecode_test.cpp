// The heart-rate import into a timeline whose movie has no timecode: the movie gets a timecode
// starting at the recording's time of day plus its first sample, written into the movie's file
// whole, also when the write is killed at any step.
#include "blank_movie.h"
#include "shown_timeline_fixture.h"

#include "importers/polar_import.h"
#include "moviewindow/source_movie_window.h"
#include "platform/media/movie_timecode.h"
#include "support/kill_at_steps.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kRecording = "10:35\tPolar export\nRunner\nHeart rate\n00:00:05\t120\n00:00:07\t130\n";

std::string timecodeOfFile(const std::filesystem::path& path)
{
    Movie movie = nullptr;
    if (platform::media::ReadReferenceMovie(path.string(), &movie) != noErr)
        return "unreadable";
    MovieTimecode start;
    const std::string text = GetMovieTimecodeAt(movie, 0, &start) == noErr ? MovieTimecodeText(start) : "none";
    DisposeMovie(movie);
    return text;
}

class PolarTimecode : public ShownTimelineTest {
protected:
    PolarTimecode() : folder_(std::filesystem::temp_directory_path() / ("qm_polar_timecode_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        CFRelease(Make_Blank_Movie(moviePath(), 600 * 700));
        Movie movie = nullptr;
        EXPECT_EQ(platform::media::ReadReferenceMovie(moviePath().string(), &movie), noErr);
        movie_ = new QTMovie(movie, moviePath().string());
        NSWindow* host = nullptr;
        Create_new_Source_Movie_Class_Window(timeline_->source_movie_window, host);
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        timeline_->Get_Source_Movie_Class()->timeline_window = window_;
        const std::string url = "file://" + moviePath().string();
        timeline_->linked_movie_path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url));
    }
    ~PolarTimecode() override
    {
        DisposeWindow(timeline_->source_movie_window);
        CFRelease(movie_);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path moviePath() const { return folder_ / "movie.mov"; }

    std::filesystem::path folder_;
    QTMovie* movie_ = nullptr;
};

}  // namespace

TEST_F(PolarTimecode, TheNewTimecodeIsWrittenIntoTheMovieFile)
{
    ASSERT_EQ(timecodeOfFile(moviePath()), "none");
    polar_Import importer;
    ASSERT_GT(importer.importText(kRecording, *timeline_), 0);
    EXPECT_EQ(MovieTimecodeText([&] {
                  MovieTimecode start;
                  GetMovieTimecodeAt(movie_->quickTimeMovie(), 0, &start);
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
