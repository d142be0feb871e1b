// Shifting one angle of a stacked movie in time, and the fading display of every angle's offset.
#include "moviewindow/stacked_track_offsets.h"

#include "core/window_types.h"
#include "moviewindow/stack_arrangement_panel.h"
#include "ui/windows/front_windows.h"

#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_handles.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "tests/movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(StackedOffsetLabels, TextSizeAndNarrowAngles)
{
    const struct {
        double offset, earliest, width, height;
        bool shown;
        const char* text;
        double points;
    } cases[] = {
        {1.0, 1.0, 160, 100, true, "0.00", 20},  {2.25, 1.0, 160, 100, true, "1.25", 20},
        {4.5, 1.0, 160, 119, true, "3.50", 20},  {4.5, 1.0, 160, 120, true, "3.50", 20},
        {0, 0, 320, 240, true, "0.00", 40},      {0, 0, 800, 600, true, "0.00", 50},
        {3, 0, 40, 100, false, "", 0},           {3, 0, 41, 100, true, "3.00", 20},
    };
    for (const auto& c : cases) {
        const StackedOffsetLabel label = TIMELINE_SHARE_STACKED__Offset_Label(c.offset, c.earliest, c.width, c.height);
        EXPECT_EQ(label.shown, c.shown) << c.width;
        EXPECT_EQ(label.text, c.text) << c.offset;
        EXPECT_DOUBLE_EQ(label.points, c.points) << c.height;
    }
}

class StackedTrackOffsets : public MovieWindowsTest {
protected:
    // A movie of the pattern as the angles at positions 1 .. angles, shown in a display window.
    CFRef<QTMovie*> stacked(int angles)
    {
        auto movie = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
        for (int position = 1; position <= angles; ++position) {
            const CFRef<QTMovie*> angle = openMovie();
            EXPECT_EQ(MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
                          angle.get()->quickTimeMovie(), movie.get()->quickTimeMovie(), 0, position, QTZeroTime),
                      0);
        }
        window_ = showInDisplayWindow(movie.get())->window_Ref_MD;
        return movie;
    }
    static double offsetAt(QTMovie* movie, SInt32 position)
    {
        const Movie m = movie->quickTimeMovie();
        return TRACK__get_offset_seconds(m, USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(m, position));
    }
    void shift(QTMovie* movie, SInt32 position, float amount)
    {
        const Movie m = movie->quickTimeMovie();
        EXPECT_EQ(TRACKS_STACKED__Adjust_Track_OFFSET_in_movie(
                      movie, m, USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(m, position), amount),
                  0);
    }

    WindowRef window_ = nullptr;
};

TEST_F(StackedTrackOffsets, AnAngleMovesByQuarterFramesAndOneAtTheStartPushesTheOthers)
{
    const CFRef<QTMovie*> movie = stacked(2);
    setSeconds(movie.get(), 1);
    shift(movie.get(), 2, -1);   // later by a quarter of a 0.1 s frame
    EXPECT_NEAR(offsetAt(movie.get(), 2), 0.025, 0.002);
    EXPECT_NEAR(offsetAt(movie.get(), 1), 0, 1e-9);
    EXPECT_EQ(TIMELINE_SHARE_STACKED__Offset_Display_Window(), NSWindow::fromWindowRef(window_));

    shift(movie.get(), 1, 3);    // angle 1 cannot start earlier: angle 2 starts three steps later
    EXPECT_NEAR(offsetAt(movie.get(), 1), 0, 1e-9);
    EXPECT_NEAR(offsetAt(movie.get(), 2), 0.1, 0.004);
    shift(movie.get(), 2, 0.005f);   // too small a notch
    EXPECT_NEAR(offsetAt(movie.get(), 2), 0.1, 0.004);

    // The display lasts two seconds after the last shift.
    clock_.advance(1.5);
    shift(movie.get(), 2, 1);
    clock_.advance(1.5);
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_NE(TIMELINE_SHARE_STACKED__Offset_Display_Window(), nullptr);
    clock_.advance(1);
    EXPECT_TRUE(testsupport::runUntil([] { return TIMELINE_SHARE_STACKED__Offset_Display_Window() == nullptr; }, 2));
}

TEST_F(StackedTrackOffsets, OneAngleGetsNoDisplay)
{
    const CFRef<QTMovie*> movie = stacked(1);
    EXPECT_EQ(QTTRACK__Display_Video_Track_offsets_on_Movie(movie.get()), 0);
    EXPECT_EQ(TIMELINE_SHARE_STACKED__Offset_Display_Window(), nullptr);
}

TEST_F(StackedTrackOffsets, TheArrangementPanelIsOneAndGoesWhenClosed)
{
    EXPECT_EQ(STACK_Arrangement_Create_Window(), 0);
    NSWindow* panel = Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(STACK_Arrangement_Create_Window(), 0);
    EXPECT_EQ(Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW), panel);
    panel->close();
    EXPECT_EQ(Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW), nullptr);
}

}  // namespace
