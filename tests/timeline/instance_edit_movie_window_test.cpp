// The instance edit movie window as drawn: the ribbon, the movie of the instance's stretch, the
// time strip and the controller line, a ribbon button that steps the end by one frame, and the
// window's own movie answered for it (presented when it is in front). With
// QUILL_SCREENSHOT set the window's picture is written there.
#include "movie_timeline_fixture.h"

#include "movie/making/movies_from_rows.h"
#include "movie/movie_handles.h"
#include "movie/player/movie_control.h"
#include "movie/window/full_screen.h"
#include "movie/window/instance_edit_movie.h"
#include "movie/window/movie_display.h"
#include "support/environment.h"
#include "tests/timeline/visible_times.h"
#include "ui/command_targets.h"
#include "ui/preferences_folder.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace {

// 25 frames a second, 320 x 180.
const std::string kMovie = std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4";

QWidget* shownWindowTitled(const char* title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QLatin1String(title))
            return widget;
    }
    return nullptr;
}

int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

}  // namespace

class InstanceEditMovieWindow : public MovieTimelineTest {
protected:
    InstanceEditMovieWindow() : MovieTimelineTest("instance_edit_window")
    {
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kMovie.c_str()));
        card_ = CFRef<QTMovie*>::adopt(QTMOVIE__Open_Movie_from_Disk(path.get(), false, false, false));
        timeline.Get_Source_Movie_Class()->qt_movie = card_;
        timeline.Initialise_Code_Instance_Attached_Movie_Times();
        rows(1);
        timeline.Add_Instance(1, 1, 3, 0, 0);
        // The window opens at the height remembered from the last one: the movie's own here.
        const long height[] = {180, 0};
        APPLICATION_PREFERENCES__Simple_Save__DEP(CFSTR("movie height Type 114"), height, 2);
    }
    ~InstanceEditMovieWindow() override
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (Quick_Popup_Object(window->windowRef_()))
                window->close();
        }
    }
    static void settle(double seconds)
    {
        testsupport::runUntil([] { return false; }, seconds);
    }

    CFRef<QTMovie*> card_;
};

TEST_F(InstanceEditMovieWindow, ShowsRibbonMovieTimeStripAndControllerLine)
{
    ASSERT_EQ(Open_Timeline_Instance_Edit_movie(timeline, 1, 1), 0);
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    popup->Stop_Movie_this();
    settle(0.6);
    QWidget* window = shownWindowTitled("Instance edit");
    ASSERT_NE(window, nullptr);
    const QImage image = window->grab().toImage();
    if (const char* shot = std::getenv("QUILL_SCREENSHOT")) {
        image.save(QString::fromUtf8(shot));
        settle(2.0);   // time for a screenshot of the whole screen
    }
    const int scale = static_cast<int>(image.width() / 320);
    ASSERT_GE(scale, 1);
    // The content lies below the window's menu bar when it has one.
    const int top = image.height() / scale - (180 + 48);
    ASSERT_GE(top, 0);
    EXPECT_NEAR(grey(image, 160 * scale, (top + 1) * scale), 156, 12) << "the grey ribbon";
    EXPECT_NEAR(grey(image, 4 * scale, (top + 207) * scale), 58, 12) << "the dark time strip";
    EXPECT_NEAR(grey(image, 4 * scale, (top + 220) * scale), 156, 12) << "the controller strip";
    int distinct = 0;
    for (int x = 20; x < 300; x += 40)
        distinct += grey(image, x * scale, (top + 100) * scale) != grey(image, (x + 20) * scale, (top + 100) * scale);
    EXPECT_GE(distinct, 3) << "the movie's picture fills the middle";
}

TEST_F(InstanceEditMovieWindow, RibbonButtonStepsTheEndOneFrame)
{
    ASSERT_EQ(Open_Timeline_Instance_Edit_movie(timeline, 1, 1), 0);
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    popup->Stop_Movie_this();
    const Rect button = popup->Get_Button_Rect(4);
    EXPECT_EQ(popup->Get_Button_Point_is_in(Point{static_cast<SInt16>(button.top + 2), static_cast<SInt16>(button.left + 2)}), 4);
    testsupport::ScopedFakeClock clock;
    popup->Adjust_Start_End_Active_Movie_Segment(4);
    EXPECT_NEAR(popup->end_Seconds, 3.04, 1e-6);
    clock.advance(1);
    popup->Adjust_Start_End_Active_Movie_Segment(1);
    EXPECT_NEAR(popup->start_Seconds, 0.96, 1e-6);
    const InstanceTimes times = visibleInstanceTimes(timeline, 1);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0].first, 0.96, 1e-6);
    EXPECT_NEAR(times[0].second, 3.04, 1e-6);
    clock.advance(0.05);
    popup->Adjust_Start_End_Active_Movie_Segment(1);
    EXPECT_NEAR(popup->start_Seconds, 0.88, 1e-6) << "a fast repeat looks 0.04 s further";
}

TEST_F(InstanceEditMovieWindow, ItsOwnMovieIsTheFrontMovieThatIsPresented)
{
    ASSERT_EQ(Open_Timeline_Instance_Edit_movie(timeline, 1, 1), 0);
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    popup->Stop_Movie_this();
    const MovieWindowMovies found = MOVIE__Movies_of_Window(popup->window_Ref_QP);
    EXPECT_TRUE(found.hasObject);
    EXPECT_EQ(found.window, popup->window_Ref_QP);
    EXPECT_EQ(found.qtMovie, popup->qt_Movie_QP.get());
    EXPECT_EQ(found.movie, popup->q_Movie_QP);

    popup->c_ns_Window_QP->makeKeyAndOrderFront();
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    NSWindow* front = FrontWindow_NF_ns();   // the presentation, under its movie overlay
    const Movie_Display_Class__* presented = Movie_Display_Object(front->windowRef_());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->q_Movie_MD, popup->q_Movie_QP);
    EXPECT_EQ(presented->synchronized_Window, popup->window_Ref_QP);
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(front->windowRef_(), 0x35));
}
