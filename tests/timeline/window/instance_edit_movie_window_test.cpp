// The instance edit movie window as drawn: the ribbon, the movie of the instance's stretch, the
// time strip and the controller line, a ribbon button that steps the end by one frame, and the
// window's own movie answered for it (presented when it is in front). With
// QUILL_SCREENSHOT set the window's picture is written there.
#include "tests/timeline/movie_timeline_fixture.h"

#include "moviemaking/making/movies_from_rows.h"
#include "movie/movie_handles.h"
#include "movie/movie_control.h"
#include "spreadsheet/spread_sheet.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/visible_times.h"
#include "timeline/window/timeline_view.h"
#include "ui/command_targets.h"
#include "ui/preferences/preferences_folder.h"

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
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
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
    // The shown window of the instance (its stretch 1 … 3 s), stopped.
    static Quick_Popup_Movie_class__* opened(TimelineWindowTest& test)
    {
        EXPECT_EQ(Open_Timeline_Instance_Edit_movie(static_cast<InstanceEditMovieWindow&>(test).timeline, 1, 1), 0);
        Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        if (popup)
            popup->Stop_Movie_this();
        return popup;
    }
    static double now(const Quick_Popup_Movie_class__& popup)
    {
        const QTTime time = popup.qt_Movie_QP->currentTime();
        return static_cast<double>(time.timeValue) / time.timeScale;
    }
    // The global point of a point of the window's content (local, y down).
    static Point global(const Quick_Popup_Movie_class__& popup, SInt16 h, SInt16 v)
    {
        const NSRect content = popup.c_ns_Window_QP->contentRectForFrameRect(popup.c_ns_Window_QP->frame());
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - content.size.height + v),
                     static_cast<SInt16>(content.origin.x + h)};
    }

    // A press at a point of the content (local, y down), handled with the mouse at that point.
    static void press(Quick_Popup_Movie_class__& popup, SInt16 h, SInt16 v)
    {
        OpaqueEventRef moved;
        moved.eventClass = kEventClassMouse;
        moved.eventKind = kEventMouseMoved;
        moved.where = global(popup, h, v);
        platform::recordInputEvent(moved);
        popup.HandleClick_in_PopUp_Movie_Content(Point{v, h});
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
    // A loaded machine may take longer to decode the first picture.
    const auto pictureShown = [&](const QImage& image) {
        const int scale = std::max(1, static_cast<int>(image.width() / 320));
        const int middle = (image.height() / scale - (180 + 48) + 100) * scale;
        int distinct = 0;
        for (int x = 20; x < 300; x += 40)
            distinct += grey(image, x * scale, middle) != grey(image, (x + 20) * scale, middle);
        return distinct >= 3;
    };
    testsupport::runUntil([&] { return pictureShown(window->grab().toImage()); }, 10 * testsupport::kSlowdown);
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
    EXPECT_TRUE(pictureShown(image)) << "the movie's picture fills the middle";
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
    clock.advancePastEarlierClocks();   // no earlier press counts as a fast repeat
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
    EXPECT_EQ(presented->presented_Movie.get(), popup->qt_Movie_QP.get()) << "a copy of its own movie is presented";
    EXPECT_EQ(presented->synchronized_Window, popup->window_Ref_QP);
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(front->windowRef_(), 0x35));
}

TEST_F(InstanceEditMovieWindow, TabStepsTheMarkerPairAndKeepsTheMovieBetweenThem)
{
    Quick_Popup_Movie_class__* popup = opened(*this);
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* name;
        UInt32 modifiers;
        double from1, from2, want1, want2, wantTime;
    } const cases[] = {
        {"forwards by the span, the movie into the pair", 0, 1.5, 2.0, 2.0, 2.5, 2.0},
        {"Shift goes backwards and to marker 1", shiftKey, 1.5, 2.0, 1.0, 1.5, 1.0},
        {"Control moves marker 2 alone by a tenth", controlKey, 1.5, 2.0, 1.5, 2.05, 1.5},
        {"Option moves the pair by a tenth", optionKey, 1.5, 2.0, 1.55, 2.05, 1.55},
        {"pushed back inside the stretch", 0, 2.2, 2.9, 2.3, 3.0, 2.3},
    };
    for (const Case& c : cases) {
        popup->strip_Marker_Times[1] = c.from1;
        popup->strip_Marker_Times[2] = c.from2;
        popup->setPlayHeadToProportionThroughMovie(0.1);   // 1.2 s
        popup->Do_Key_Down__TAB(1, c.modifiers);
        EXPECT_NEAR(popup->strip_Marker_Times[1], c.want1, 1e-9) << c.name;
        EXPECT_NEAR(popup->strip_Marker_Times[2], c.want2, 1e-9) << c.name;
        EXPECT_NEAR(now(*popup), c.wantTime, 0.01) << c.name;
    }
}

TEST_F(InstanceEditMovieWindow, TheControllerLineAndTheThumbRunOverTheStretch)
{
    Quick_Popup_Movie_class__* popup = opened(*this);
    ASSERT_NE(popup, nullptr);
    const Rect line = popup->controller_Rect;
    struct Case {
        SInt32 x;
        double seconds;
    };
    for (const Case& c : {Case{line.left - 30, 1.0}, Case{line.left, 1.0}, Case{(line.left + line.right) / 2, 2.0},
                          Case{line.right, 3.0}, Case{line.right + 30, 3.0}})
        EXPECT_NEAR(popup->Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(c.x), c.seconds, 0.02) << c.x;

    popup->strip_Marker_Times = {kStripMarkerUnset, 1.5, 2.5, kStripMarkerUnset, kStripMarkerUnset, kStripMarkerUnset};
    EXPECT_EQ(popup->Get_Closest_Strip_Marker(popup->Get_X_position_in_controller_from_secs(1.6)), 1);
    EXPECT_EQ(popup->Get_Closest_Strip_Marker(popup->Get_X_position_in_controller_from_secs(2.9)), 2);

    KQMovieControllerOverlayNSWindow* bar = popup->c_controller_Overlay_Window;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(testsupport::runUntil([bar] { return bar->getKQMovieControllerThumbNSWindow()->thumbView() != nullptr; }, 5));
    KQMovieControllerThumbNSWindow* thumb = bar->getKQMovieControllerThumbNSWindow();
    for (const auto& [p, seconds] : {std::pair{0.0, 1.0}, std::pair{1.0, 3.0}, std::pair{0.5, 2.0}}) {
        popup->setPlayHeadToProportionThroughMovie(p);
        EXPECT_NEAR(now(*popup), seconds, 1e-3) << p;
        EXPECT_NEAR(thumb->getProportionThroughMovie(), p, 1e-3) << "the thumb runs from the start to the end";
        EXPECT_EQ(popup->Draw_movie_controller_thumb(1), 0);
        const NSRect inside = bar->getInsideControllerRect();
        EXPECT_NEAR(thumb->frame().origin.x + 26, popup->c_ns_Window_QP->frame().origin.x + inside.origin.x + inside.size.width * p,
                    0.01);
    }
}

TEST_F(InstanceEditMovieWindow, DraggingInTheLoopStripMovesTheNearestMarkerAndTheLinkedCellRemembersIt)
{
    Quick_Popup_Movie_class__* popup = opened(*this);
    ASSERT_NE(popup, nullptr);
    const Rect line = popup->controller_Rect;
    const SInt16 middle = static_cast<SInt16>((line.top + line.bottom) / 2);
    ScriptedDrag idle;
    press(*popup, static_cast<SInt16>(line.left + 1), middle);
    EXPECT_EQ(popup->strip_Marker_Times[1], 1.0) << "without a loop strip a click there scrubs";
    EXPECT_NEAR(now(*popup), 1.0, 0.02) << "to the time under the click";

    popup->loop_Strip_Height = 10;
    popup->loop_Strip_Rect = Rect{static_cast<SInt16>(line.bottom - 10), 0, line.bottom, line.right};
    WindowRef sheet = Create_New_MULTICELL_Window(2, 3, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
    ASSERT_NE(sheet, nullptr);
    popup->linked_Sheet_Window = sheet;
    popup->linked_Cell_Column = 2;
    popup->linked_Cell_Row = 3;
    const SInt16 strip = static_cast<SInt16>(line.bottom - 5);
    const SInt32 at25 = popup->Get_X_position_in_controller_from_secs(2.5);
    ScriptedDrag drag({global(*popup, static_cast<SInt16>(at25), strip), global(*popup, static_cast<SInt16>(line.right + 50), strip)});
    press(*popup, static_cast<SInt16>(at25), strip);
    EXPECT_EQ(popup->strip_Marker_Times[1], 1.0);
    EXPECT_EQ(popup->strip_Marker_Times[2], 3.0) << "the nearer marker, dragged past the end, stops there";
    const SPREADSHEET_CELL_class__* cell = SPREAD_SHEET_class__::of(sheet)->Get_CELL_Ptr(2, 3);
    ASSERT_NE(cell->details().c_Remembered_Strip_Marker_Times, nullptr);
    EXPECT_EQ(*cell->details().c_Remembered_Strip_Marker_Times, popup->strip_Marker_Times);
    EXPECT_EQ(SPREAD_SHEET_class__::of(sheet)->c_Dirty, 1);
    DisposeWindow(sheet);
}
