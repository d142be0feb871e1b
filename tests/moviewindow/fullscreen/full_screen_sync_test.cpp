// A full-screen presentation and the windows around it: the time a slave movie takes, other movies
// stopped while it plays, the home window it keeps, and the time notice the overlay draws from.
#include "core/flags.h"
#include "core/time.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/fullscreen/full_screen_sync.h"
#include "moviewindow/movie_display.h"
#include "tests/movie/movie_windows_fixture.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kSyncRed = std::string(QUILL_FIXTURES_DIR) + "/movies/angle_red.mov";
const std::string kSyncBlue = std::string(QUILL_FIXTURES_DIR) + "/movies/angle_blue.mov";

double movieSeconds(Movie movie)
{
    return static_cast<double>(GetMovieTime(movie, nullptr)) / GetMovieTimeScale(movie);
}

void setMovieSeconds(Movie movie, double seconds)
{
    SetMovieTimeValue(movie, static_cast<TimeValue>(seconds * GetMovieTimeScale(movie)));
}

class FullScreenSyncTest : public MovieWindowsTest {
protected:
    ~FullScreenSyncTest() override
    {
        if (Movie_Display_Class__* shown = presentation())
            shown->c_ns_Window_MD->close();
        g_temp_disable_full_screen_movie_synching = 0;
    }

    static Movie_Display_Class__* presentation()
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
                return display;
        return nullptr;
    }
};

TEST(FullScreenSynchronisedTime, SlaveTakesTheMasterTimeWhenOutOfStep)
{
    const struct {
        double master, slave;
        bool force;
        double after;
    } cases[] = {{0.5, 0.505, false, 0.505}, {0.5, 0.52, false, 0.501}, {0.5, 0.505, true, 0.501}, {0.2, 0.9, false, 0.201}};
    Movie master = nullptr, slave = nullptr;
    ASSERT_EQ(NewMovieFromPath(kSyncRed, &master), noErr);
    ASSERT_EQ(NewMovieFromPath(kSyncBlue, &slave), noErr);
    for (const auto& c : cases) {
        setMovieSeconds(master, c.master);
        setMovieSeconds(slave, c.slave);
        KQFullScreenSetTheSynchronizedTime(master, slave, c.force);
        EXPECT_NEAR(movieSeconds(slave), c.after, 1.0 / GetMovieTimeScale(slave)) << c.master << " / " << c.slave << (c.force ? " forced" : "");
    }
    DisposeMovie(master);
    DisposeMovie(slave);
}

TEST_F(FullScreenSyncTest, PresentationKeepsItsHomeWindowAndStopsOtherMovies)
{
    clock_.advancePastEarlierClocks();   // the stop of other movies comes at most every 2 s
    Movie_Display_Class__* other = showInDisplayWindow(openMovie().get());
    Movie_Display_Class__* home = showInDisplayWindow(openMovie().get());
    other->qt_Movie_MD->play();
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->synchronized_Window, home->window_Ref_MD);

    // A synchronisation stops the other playing movie 0.2 s later, never the presented one.
    EXPECT_EQ(FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(shown->window_Ref_MD, true), 0);
    EXPECT_TRUE(testsupport::runUntil([&] {
        clock_.advance(0.05);
        return other->qt_Movie_MD->rate() == 0;
    }, 2.0));
    EXPECT_NE(shown->qt_Movie_MD->rate(), 0) << "the presented movie plays on";

    // While a Tab's pause counts down, each request is skipped and lowers it.
    g_temp_disable_full_screen_movie_synching = 2;
    FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(shown->window_Ref_MD, true);
    EXPECT_EQ(g_temp_disable_full_screen_movie_synching, 1);
}

// A presentation that ends before its stop of other movies comes leaves the movies started after
// it playing.
TEST_F(FullScreenSyncTest, AStopOfOtherMoviesAfterThePresentationEndedStopsNothing)
{
    clock_.advancePastEarlierClocks();
    Movie_Display_Class__* other = showInDisplayWindow(openMovie().get());
    showInDisplayWindow(openMovie().get());
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(shown->window_Ref_MD, true), 0);
    closePresentations();
    ASSERT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    other->qt_Movie_MD->play();
    testsupport::runUntil([] { return false; }, 0.5);   // the stop's 0.2 s go by
    EXPECT_EQ(other->qt_Movie_MD->rate(), 1.0f);
}

TEST_F(FullScreenSyncTest, PresentationPostsItsTimeForTheOverlay)
{
    Movie_Display_Class__* home = showInDisplayWindow(openMovie().get());
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    shown->qt_Movie_MD->stop();
    setMovieSeconds(shown->q_Movie_MD, 0.5);

    std::vector<std::string> texts;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(NOTIFICATION__FULL_SCREEN_Movie_Time, nullptr, [&](const NSNotification& notice) {
        const auto text = static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("movie_time_as_string")));
        texts.push_back(text ? CFStringToUTF8(text) : "");
    });
    const ScopedPreference whole(CFSTR("Overlay text"), CFSTR("Display_whole_seconds"), false);
    NOTIFICATION__post_FULL_SCREEN_Time_notification(shown->c_ns_Window_MD, shown->window_Ref_MD, 10);
    NOTIFICATION__post_FULL_SCREEN_Time_notification(shown->c_ns_Window_MD, shown->window_Ref_MD, 10);
    whole.setBool(true);
    NOTIFICATION__post_FULL_SCREEN_Time_notification(shown->c_ns_Window_MD, shown->window_Ref_MD, 10);
    // Not a presentation: nothing.
    NOTIFICATION__post_FULL_SCREEN_Time_notification(home->c_ns_Window_MD, home->window_Ref_MD, 10);
    centre->removeObserver(token);
    EXPECT_EQ(texts, (std::vector<std::string>{"00:00:00.50", "00:00:00.50", "00:00:00"}));
}

// A running presentation keeps the display awake, at most every 3 s; without one nothing is told.
TEST_F(FullScreenSyncTest, ThePresentationInFrontKeepsTheDisplayAwake)
{
    showInDisplayWindow(openMovie().get());
    sg_last_time_UpdateSystemActivity_ = 0;
    FULL_SCREEN__Handle_Extra_Events();
    EXPECT_EQ(sg_last_time_UpdateSystemActivity_, 0) << "no presentation";

    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    FULL_SCREEN__Do_Presentation_Null_Events();
    const double told = sg_last_time_UpdateSystemActivity_;
    EXPECT_GT(told, 0);
    clock_.advance(1);
    FULL_SCREEN__Handle_Extra_Events();
    EXPECT_EQ(sg_last_time_UpdateSystemActivity_, told) << "not again within 3 s";

    clock_.advance(5);
    shown->c_ns_Window_MD->close();
    FULL_SCREEN__Handle_Extra_Events();
    EXPECT_EQ(sg_last_time_UpdateSystemActivity_, told) << "the presentation has ended";
}

}  // namespace
