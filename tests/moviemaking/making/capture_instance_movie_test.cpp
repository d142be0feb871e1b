// A movie of the selected instances while capturing, cut from the finished movie parts.
#include "tests/movie/making_timeline_fixture.h"

#include "model/capture/capture_parts.h"
#include "model/capture/legacy_capture_state.h"
#include "movie/movie_display_state.h"
#include "moviemaking/making/capture_instance_movie.h"
#include "platform/toolbox/files.h"

#include <gtest/gtest.h>

namespace {

class CaptureInstanceMovieTest : public MakingTimelineFixture {
protected:
    ~CaptureInstanceMovieTest() override
    {
        g_CAPTURING = 0;
        g_CAPTURING_and_PAUSED = 0;
        g_current_Total_capturing_movie_Parts = 0;
    }

    // A selected instance of row 1 of the length recorded in the part (0: none) at the time.
    void recorded(double length, SInt32 part, double partTime)
    {
        const SInt32 n = timeline.Add_Instance(1, 100 + partTime, 100 + partTime + length, 0, 0);
        instance_STRUCT& record = *timeline.Get_instance_struct_Handle(1, n);
        record.selected = 1;
        record.first_movie_part = record.last_movie_part = part;
        record.movie_part_time = partTime;
        FSRef ref = fileRef("small.mov");
        FSSpec file{};
        EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &file, nullptr), noErr);
        record.movie_part_file = file;
    }

    // The seconds of the movie made, 0 when no window was made.
    static double madeSeconds()
    {
        for (NSWindow* window : NSWindow::orderedWindows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW) {
                EXPECT_EQ(CFStringToUTF8(window->title()), "Movie...");
                const Movie movie = Movie_Display_State_of_Window(window->windowRef_())->q_Movie_MD;
                return double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
            }
        return 0;
    }
};

TEST_F(CaptureInstanceMovieTest, OnlyFinishedPartsAreCutUnlessTheRecordingIsPaused)
{
    const struct {
        SInt32 parts;
        bool paused;
        double expected;
    } cases[] = {{3, false, 2.0}, {3, true, 5.0}, {1, false, 0.0}};
    for (const auto& c : cases) {
        timeline.Deselect_all_instances(0);
        recorded(2.0, 2, 1.0);   // a finished part
        recorded(3.0, 3, 4.0);   // the part still being written
        recorded(1.0, 0, 0.0);   // recorded in no part: never used
        g_CAPTURING = 1;
        g_current_Total_capturing_movie_Parts = c.parts;
        g_CAPTURING_and_PAUSED = c.paused;
        EXPECT_EQ(Create_Movie_From__All_Selected_Instances_During_capture(timeline), 0);
        EXPECT_NEAR(madeSeconds(), c.expected, 0.05) << c.parts << " parts, paused " << c.paused;
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
                window->close();
        for (SInt32 n = timeline.Get_Number_Of_Instances_In_row_Abs(1); n >= 1; --n)
            timeline.Remove_Instance(1, n);
    }
}

TEST_F(CaptureInstanceMovieTest, NothingSelectedMakesNoWindow)
{
    recorded(2.0, 1, 1.0);
    timeline.Deselect_all_instances(0);
    g_CAPTURING = 1;
    g_current_Total_capturing_movie_Parts = 3;
    EXPECT_EQ(Create_Movie_From__All_Selected_Instances_During_capture(timeline), 0);
    EXPECT_EQ(madeSeconds(), 0);
}

}  // namespace
