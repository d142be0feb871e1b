// Movie handles: opening, partners through the movie windows, times in seconds, the hooks.
#include "movie/movie_handles.h"

#include "movie/movie_box.h"
#include "movie/movie_control.h"
#include "moviewindow/movie_display.h"

#include "core/files/file_paths.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_files.h"
#include "platform/media/qtmovie.h"
#include "tests/movie/track_movies.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

class MovieHandlesTest : public TrackMoviesTest {
protected:
    CFRef<CFStringRef> patternPath() const
    {
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "pattern.mov").string()));
    }
    // A window of the type registered with the object.
    NSWindow* movieWindow(long type, void* object)
    {
        auto* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, type, object, type);
        windows_.push_back(window);
        return window;
    }
    void TearDown() override
    {
        for (NSWindow* window : windows_) {
            WINDOW_LIST_PRV__Remove_Window(window);
            window->close();
        }
        TrackMoviesTest::TearDown();
    }

    std::vector<NSWindow*> windows_;
};

TEST_F(MovieHandlesTest, OpensByPathWithTheAttributesAndEmptyWithTheDefaults)
{
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(QTMOVIE__Open_Movie_from_Disk(patternPath(), true, false, true));
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->loops());
    EXPECT_FALSE(movie->idling());
    EXPECT_TRUE(GetMoviePlayHints(movie->quickTimeMovie()) & hintsDeinterlaceFields);
    EXPECT_EQ(QTMOVIE__Wait_until_fully_loaded(movie.get()), 0);
    EXPECT_DOUBLE_EQ(KQMovieGetDuration(movie.get()), 1.0);

    CFRef<QTMovie*> empty = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(true));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->loops());
    EXPECT_TRUE(empty->isEditable());
    EXPECT_EQ(GetMovieTrackCount(empty->quickTimeMovie()), 0);
    EXPECT_FALSE(GetMoviePlayHints(empty->quickTimeMovie()) & hintsDeinterlaceFields);

    CFRef<CFStringRef> missing = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "none.mov").string()));
    EXPECT_EQ(QTMOVIE__Open_Movie_from_Disk(missing, false, false, false), nullptr);
    EXPECT_EQ(QTMOVIE__Wait_until_fully_loaded(nullptr), -1);
}

TEST_F(MovieHandlesTest, OpensAToolboxMovieInactiveAndTheFileClosed)
{
    FSRef ref{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(patternPath(), &ref), 0);
    SInt16 fileNumber = -1, resId = -1;
    FSSpec spec{};
    ASSERT_EQ(FSRef_to_FFSpec(&ref, &spec), 0);
    Movie movie = Open_Movie_from_Disk(&spec, &fileNumber, &resId);
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(GetMovieActive(movie));
    EXPECT_EQ(CloseMovieFile(fileNumber), badFileNumberErr);   // already closed
    DisposeMovie(movie);
    movie = Open_Movie_from_Disk(&ref);
    EXPECT_NE(movie, nullptr);
    DisposeMovie(movie);

    std::filesystem::remove(folder_ / "pattern.mov");
    EXPECT_EQ(Open_Movie_from_Disk(&spec, &fileNumber, &resId), nullptr);
    EXPECT_EQ(fileNumber, 0);
    EXPECT_EQ(resId, 0);
}

TEST_F(MovieHandlesTest, FindsThePartnerInTheFirstWindowThatShowsTheMovie)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}});
    QTMovie* other = movieOf({{VideoMediaType, 0, 600}});
    EXPECT_EQ(QTMOVIE__get_partner_from_class(movie->quickTimeMovie()), nullptr);
    EXPECT_EQ(QTMOVIE__get_partner_from_class(nullptr), nullptr);

    // A movie display window.
    NSWindow* displayWindow = nullptr;
    WindowRef displayRef = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(displayWindow, displayRef, 0), 0);
    Movie_Display_Class__* display = Movie_Display_Object(displayRef);
    ASSERT_NE(display, nullptr);
    display->QTMOVIE__Attach_Movie_to_Window(movie, nullptr, 1);
    NSView* view = reinterpret_cast<NSView*>(1);
    EXPECT_EQ(QTMOVIE__get_partner_from_class(movie->quickTimeMovie(), &view), movie);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(KQGetQTMovieFromWindow(displayWindow), movie);
    EXPECT_EQ(KQGetQTMovieViewFromWindow(displayWindow), display->qt_Movie_View);

    // A source movie window showing the other movie; an unrelated window is skipped.
    Source_Movie_Class__ source;
    source.qt_movie = CFRef<QTMovie*>::retain(other);
    NSWindow* sourceWindow = movieWindow(SOURCE_MOVIE_WINDOW, &source);
    int unrelated = 0;
    NSWindow* timelineWindow = movieWindow(TIMELINE_WINDOW, &unrelated);
    EXPECT_EQ(QTMOVIE__get_partner_from_class(other->quickTimeMovie()), other);
    EXPECT_EQ(KQGetQTMovieFromWindow(sourceWindow), other);
    EXPECT_EQ(KQGetQTMovieFromWindow(timelineWindow), nullptr);
    EXPECT_EQ(KQGetQTMovieFromWindow(nullptr), nullptr);
    EXPECT_EQ(KQGetQTMovieViewFromWindow(nullptr), nullptr);
    delete display;
    EXPECT_EQ(QTMOVIE__get_partner_from_class(movie->quickTimeMovie()), nullptr);
}

TEST_F(MovieHandlesTest, ReadsSecondsOfTimesAndMovies)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 90000}});
    EXPECT_DOUBLE_EQ(KQQTMovieGetDurationSeconds(movie), 150.0);
    EXPECT_DOUBLE_EQ(KQMovieGetDuration(nullptr), 0);
    SetMovieTimeValue(movie->quickTimeMovie(), 900);
    for (double seconds : {KQMovieGetCurrentTime(movie), KQQTMovieGetCurrentSeconds(movie),
                           MOVIE__Get_Current_Time_Seconds(movie, nullptr),
                           MOVIE__Get_Current_Time_Seconds(nullptr, movie->quickTimeMovie()),
                           Get_Movie_time_seconds(movie->quickTimeMovie()),
                           GetMovie_current_time_In_seconds(movie->quickTimeMovie())})
        EXPECT_DOUBLE_EQ(seconds, 1.5);
    EXPECT_DOUBLE_EQ(MOVIE__Get_Current_Time_Seconds(nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(GetMovie_current_time_In_seconds(nullptr), 0);
}

TEST_F(MovieHandlesTest, SetsTimesInSeconds)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 6000}});   // 10 s at scale 600
    Movie toolbox = movie->quickTimeMovie();
    struct Case {
        double seconds;
        bool throughQTMovie;
        TimeValue expected;
    };
    const Case cases[] = {
        {2.999, true, 1799},   // 1799.9 truncated
        {2.999, false, 1799},
        {-0.5, false, 0},      // a negative value becomes 0
        {0.0001, true, 0},
        {1.0 / 3, false, 200},
    };
    for (const Case& c : cases) {
        MOVIE__SetMovieTimeValue_Seconds(c.throughQTMovie ? movie : nullptr, c.throughQTMovie ? nullptr : toolbox, c.seconds);
        EXPECT_EQ(GetMovieTime(toolbox, nullptr), c.expected) << c.seconds << (c.throughQTMovie ? " QTMovie" : " movie");
    }
    MOVIE__SetMovieTimeValue_Seconds(nullptr, nullptr, 5);   // nothing to set

    EXPECT_EQ(MOVIE__Set_Movie_Time(toolbox, 99), 0);
    EXPECT_EQ(GetMovieTime(toolbox, nullptr), 6000);   // held at the duration
    EXPECT_EQ(MOVIE__Set_Movie_Time(toolbox, -3), 0);
    EXPECT_EQ(GetMovieTime(toolbox, nullptr), 0);
    EXPECT_EQ(MOVIE__Set_Movie_Time(nullptr, 1), -1);
}

TEST_F(MovieHandlesTest, OnlyTheMatchingCodeClearsTheStickyError)
{
    ClearMoviesStickyError();
    EXPECT_EQ(QTMOVIE__Open_Movie_from_Disk(CFSTR("/no/such/movie.mov"), false, false, false), nullptr);
    EXPECT_EQ(GetMoviesStickyError(), noMovieFound);
    EXPECT_EQ(NSLog_Movie_Error(CFSTR("after open")), 0);
    NSLog_Movie_Error_Clear_Sticky_Value(paramErr);
    EXPECT_EQ(GetMoviesStickyError(), noMovieFound);
    NSLog_Movie_Error_Clear_Sticky_Value(noMovieFound);
    EXPECT_EQ(GetMoviesStickyError(), noErr);
}

}  // namespace
