// The instance monitor over a timeline with a source movie: its grid, the times and pictures of its
// cells (test-pattern frames carry their number across the top), the focus it follows, its ribbon
// menus and scrolling.
#include "moviewindow/instance_edit/instance_monitor.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "support/drawn_menus.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "platform/media/reference_movie.h"
#include "timeline/timeline_window_fixture.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <string>

namespace {

constexpr RGBColor kCellGrey{30000, 30000, 30000};
constexpr RGBColor kContentGrey{35000, 35000, 35000};
constexpr RGBColor kBlack{0, 0, 0};

// A 10 s movie of one video track of the size that plays nothing.
QTMovie* blankMovie(const std::filesystem::path& path, int width, int height)
{
    std::ofstream(path) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600, "box": [0, 0, )"
                        << height << ", " << width << R"(], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                        << R"( "sourceWidth": )" << width << R"(, "sourceHeight": )" << height
                        << R"(, "layer": 0, "userData": [], "edits": [{"duration": 6000}]}]})";
    Movie movie = nullptr;
    EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
    return new QTMovie(movie, "");
}

class InstanceMonitorTest : public TimelineWindowTest {
protected:
    InstanceMonitorTest()
        : folder_(std::filesystem::temp_directory_path() / ("qm_monitor_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        ShowWindow(timeline.window_ref());
        timeline.Add_Row();
        timeline.Add_Instance(1, 1.0, 3.0, 0, 0);
        timeline.Add_Instance(1, 3.2, 3.6, 0, 0);
        saved_ = {g_PREFERENCE__Instance_Monitor_NU_Frames, g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame};
    }
    ~InstanceMonitorTest() override
    {
        setDrawnPopupMenuChooser({});
        while (WindowRef monitor = Front_Window_Of_Type(INSTANCE_MONITOR_WINDOW))
            WINDOW__Close_Dispose_Window(monitor);
        if (movie_) {
            StopMovie(movie_->quickTimeMovie());
            DisposeWindow(timeline.source_movie_window());
            CFRelease(movie_);
        }
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        timeline.set_ns_window(nullptr);
        std::tie(g_PREFERENCE__Instance_Monitor_NU_Frames, g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame) =
            saved_;
        std::filesystem::remove_all(folder_);
    }

    // A 4 s test pattern at 25 frames a second, 160 x 120.
    void attachPatternMovie()
    {
        const std::string path = (folder_ / "pattern.mov").string();
        platform::media::TestPattern pattern;
        pattern.frameCount = 100;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path, pattern));
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(path, &movie), noErr);
        attach(new QTMovie(movie, path));
    }
    void attach(QTMovie* movie)
    {
        movie_ = movie;
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        timeline.Get_Source_Movie_Class()->timeline_window = timeline.window_ref();
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
    }

    Instance_Monitor_class__* open(SInt32 frames, double proportion)
    {
        g_PREFERENCE__Instance_Monitor_NU_Frames = frames;
        g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame = proportion;
        WindowRef window = Create_Instance_Monitor_Window();
        Instance_Monitor_class__* monitor = nullptr;
        Get_Window_Object_Ptr(window, &monitor);
        return monitor;
    }

    static RGBColor monitorPixel(const Instance_Monitor_class__& monitor, SInt32 h, SInt32 v)
    {
        SetPortWindowPort(monitor.window_ref);
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(h), static_cast<SInt16>(v), &colour);
        return colour;
    }

    // The frame number that a cell shows, read from the pattern's blocks; -1 when unclear.
    static int cellFrameNumber(const Instance_Monitor_class__& monitor, SInt32 k)
    {
        const Rect r = monitor.Scrolled_Cell_Rect(k);
        int number = 0;
        for (int bit = 0; bit < platform::media::kTestPatternNumberBits; ++bit) {
            const auto block = platform::media::TestPatternNumberBlock(r.right - r.left, r.bottom - r.top, bit);
            const RGBColor c = monitorPixel(monitor, r.left + block.left + block.width / 2, r.top + block.top + block.height / 2);
            const int grey = (c.red + c.green + c.blue) / 3 / 257;
            if (grey > 64 && grey < 192)
                return -1;
            number = number << 1 | (grey >= 192 ? 1 : 0);
        }
        return number;
    }

    static int idlePassesUntilDone(int most)
    {
        int passes = 0;
        for (; passes < most; ++passes) {
            bool pending = false;
            for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
                Instance_Monitor_class__* monitor = nullptr;
                if (windowType_F(w) == INSTANCE_MONITOR_WINDOW && Get_Window_Object_Ptr(w, &monitor) && monitor)
                    for (SInt32 k = 1; k <= monitor->frame_count; ++k)
                        pending = pending || !monitor->cell_drawn[k];
            }
            if (!pending)
                break;
            Draw_A_single_PICT_for_an_Instance_Minotor_if_necessary();
        }
        return passes;
    }

    std::filesystem::path folder_;
    QTMovie* movie_ = nullptr;
    std::pair<SInt32, double> saved_;
};

TEST_F(InstanceMonitorTest, GridRowsAndColumnsFollowTheFrameCount)
{
    struct Case {
        SInt32 frames, rows, columns;
    };
    Instance_Monitor_class__* monitor = open(8, 0.125);
    ASSERT_NE(monitor, nullptr);
    for (const Case c : {Case{12, 3, 4}, Case{10, 2, 5}, Case{50, 5, 10}, Case{2, 1, 2}, Case{1, 1, 1}, Case{500, 22, 23}}) {
        monitor->Set_Frame_Count(c.frames);
        EXPECT_EQ(monitor->rows, c.rows) << c.frames;
        EXPECT_EQ(monitor->columns, c.columns) << c.frames;
        EXPECT_EQ(g_PREFERENCE__Instance_Monitor_NU_Frames, c.frames);
        const Rect first = monitor->cell_rects[1];
        EXPECT_EQ(first.left, 5);
        EXPECT_EQ(first.top, monitor->ribbon_height + 1 + 5);
        const Rect last = monitor->cell_rects[c.frames];
        EXPECT_GT(last.right, last.left) << c.frames;
        EXPECT_EQ(last.top, first.top + ((c.frames - 1) / c.columns) * (5 + first.bottom - first.top)) << c.frames;
    }
    monitor->Set_Frame_Count(900);
    EXPECT_EQ(monitor->frame_count, Instance_Monitor_class__::kMostCells);
}

TEST_F(InstanceMonitorTest, CellTimesStepEvenlyFromStartToEndWithinTheMovie)
{
    struct Case {
        SInt32 k, n;
        double start, end, duration, time;
    };
    for (const Case c : {Case{1, 1, 10, 18, 100, 10}, Case{1, 5, 10, 18, 100, 10}, Case{2, 5, 10, 18, 100, 12},
                         Case{3, 5, 10, 18, 100, 14}, Case{5, 5, 10, 18, 100, 18}, Case{5, 5, 10, 18, 15, 15}})
        EXPECT_DOUBLE_EQ(Instance_Monitor_class__::Cell_Time(c.k, c.n, c.start, c.end, c.duration), c.time)
            << c.k << " of " << c.n;
}

TEST_F(InstanceMonitorTest, CellsTakeTheMovieBoxAtTheProportionWithinLimits)
{
    attach(blankMovie(folder_ / "wide.mov", 1920, 1080));
    timeline.Set_Instance_Selection(1, 1, 1);
    struct Case {
        double proportion;
        SInt32 width, height;
    };
    for (const Case c : {Case{0.125, 240, 135}, Case{1, 720, 576}, Case{0.01, 120, 67}}) {
        Instance_Monitor_class__* monitor = open(4, c.proportion);
        ASSERT_NE(monitor, nullptr);
        ASSERT_EQ(monitor->focus_instance, 1);
        const Rect r = monitor->cell_rects[1];
        EXPECT_EQ(r.right - r.left, c.width) << c.proportion;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.proportion;
        WINDOW__Close_Dispose_Window(monitor->window_ref);
    }
    // An unlinked monitor takes the size last laid out.
    timeline.Set_Instance_Selection(1, 1, 0);
    Instance_Monitor_class__* monitor = open(4, 0.125);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->linked_window, nullptr);
    EXPECT_EQ(monitor->cell_rects[1].right - monitor->cell_rects[1].left, 240);
}

TEST_F(InstanceMonitorTest, ShowsNumberedGreyCellsAtOnceThenOneFramePerIdlePass)
{
    attachPatternMovie();
    timeline.Set_Instance_Selection(1, 1, 1);
    Instance_Monitor_class__* monitor = open(5, 1);
    ASSERT_NE(monitor, nullptr);
    ASSERT_EQ(monitor->focus_row, 1);
    ASSERT_EQ(monitor->focus_instance, 1);
    ASSERT_EQ(monitor->cell_rects[1].right - monitor->cell_rects[1].left, 160);
    MoveWindow(monitor->window_ref, 20, 60, false);
    const Rect content = monitor->Get_Content_Display_Rect();
    ASSERT_GE(content.right, monitor->cell_rects[3].right);
    ASSERT_GE(content.bottom, monitor->cell_rects[5].bottom);

    const auto isGreyCell = [&](SInt32 k) {
        const Rect r = monitor->cell_rects[k];
        return near(monitorPixel(*monitor, r.left + 4, r.bottom - 4), kCellGrey) &&
               near(monitorPixel(*monitor, r.left - 1, r.top + 10), kBlack);
    };
    for (SInt32 k = 1; k <= 5; ++k)
        EXPECT_TRUE(isGreyCell(k)) << k;
    EXPECT_TRUE(near(monitorPixel(*monitor, 2, content.top + 2), kContentGrey));

    Draw_A_single_PICT_for_an_Instance_Minotor_if_necessary();
    EXPECT_FALSE(isGreyCell(1));
    EXPECT_TRUE(isGreyCell(2));
    EXPECT_LE(idlePassesUntilDone(10), 4);

    // 1 s to 3 s in five steps: frames 25, 37, 50, 62 and 75.
    const int expected[] = {25, 37, 50, 62, 75};
    for (SInt32 k = 1; k <= 5; ++k)
        EXPECT_EQ(cellFrameNumber(*monitor, k), expected[k - 1]) << k;
}

TEST_F(InstanceMonitorTest, FollowsTheFocusOfClicksAndTabs)
{
    attachPatternMovie();
    EXPECT_EQ(Switch__Instance_Monitor_Focus_if_Necessary(timeline.ns_window(), 1, 1), -1);
    Instance_Monitor_class__* monitor = open(1, 1);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->focus_instance, 0);

    EXPECT_EQ(Switch__Instance_Monitor_Focus_if_Necessary(timeline.ns_window(), 1, 2), 0);
    EXPECT_EQ(monitor->linked_window, timeline.ns_window());
    EXPECT_EQ(monitor->focus_instance, 2);
    idlePassesUntilDone(3);
    EXPECT_EQ(cellFrameNumber(*monitor, 1), 80);   // 3.2 s
    // The same instance again keeps the grabbed picture.
    const CGImageRef kept = monitor->cell_pictures[1].get();
    Switch__Instance_Monitor_Focus_if_Necessary(timeline.ns_window(), 1, 2);
    EXPECT_EQ(monitor->cell_pictures[1].get(), kept);

    // Tabbing to the next selected instance moves the monitor there.
    timeline.Set_Instance_Selection(1, 1, 1);
    double start = 0, play = 0.5, end = 4;
    timeline.Set_Movie_Times(start, play, end, 1);
    ASSERT_TRUE(Tab_To_Next_Selected_Instance());
    EXPECT_EQ(monitor->focus_instance, 1);
    EXPECT_EQ(monitor->cell_pictures[1].get(), nullptr);
}

TEST_F(InstanceMonitorTest, RibbonMenusChooseFramesAndSize)
{
    const long base[2] = {720, 480};
    APPLICATION_PREFERENCES__Simple_Save__DEP(CFSTR("Last instance monitor size"), base, 2);
    Instance_Monitor_class__* monitor = open(8, 0.125);
    ASSERT_NE(monitor, nullptr);
    std::string pick;
    std::vector<std::string> offered;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
        offered = testsupport::drawnItemTexts(menu);
        return testsupport::drawnItemTitled(menu, pick);
    });
    pick = "12";
    EXPECT_EQ(monitor->Handle_Click_in_ButtonV4_on_mouse_Down(Instance_Monitor_class__::kButtonFrames), 0);
    EXPECT_EQ(offered.size(), 21u);
    EXPECT_EQ(monitor->frame_count, 12);
    EXPECT_EQ(monitor->rows, 3);
    EXPECT_EQ(g_PREFERENCE__Instance_Monitor_NU_Frames, 12);

    pick = " 25    %";
    monitor->Handle_Click_in_ButtonV4_on_mouse_Down(Instance_Monitor_class__::kButtonSize);
    EXPECT_EQ(offered.size(), 5u);
    EXPECT_DOUBLE_EQ(monitor->size_proportion, 0.25);
    EXPECT_DOUBLE_EQ(g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame, 0.25);
    EXPECT_EQ(monitor->cell_rects[1].right - monitor->cell_rects[1].left, 180);   // 720 x 0.25

    pick = "";   // dismissed
    monitor->Handle_Click_in_ButtonV4_on_mouse_Down(Instance_Monitor_class__::kButtonSize);
    EXPECT_DOUBLE_EQ(monitor->size_proportion, 0.25);
    EXPECT_EQ(monitor->Handle_Click_in_ButtonV4_on_mouse_Down(3), -1);
}

TEST_F(InstanceMonitorTest, ScrollingShowsCellsThatAreGrabbedOnLaterPasses)
{
    attachPatternMovie();
    timeline.Set_Instance_Selection(1, 1, 1);
    Instance_Monitor_class__* monitor = open(100, 1);
    ASSERT_NE(monitor, nullptr);
    SizeWindow(monitor->window_ref, 400, 300, true);
    monitor->Draw_Content_();
    idlePassesUntilDone(200);
    const Rect content = monitor->Get_Content_Display_Rect();
    const SInt32 hidden = 100;   // a cell of the last row lies below the content
    ASSERT_GT(monitor->cell_rects[hidden].top, content.bottom);
    EXPECT_EQ(monitor->cell_pictures[hidden].get(), nullptr);
    EXPECT_NE(monitor->cell_pictures[1].get(), nullptr);

    NSWindow* host = NSWindow::fromWindowRef(monitor->window_ref);
    host->sendEvent(NSEvent::scrollWheelEventWithLocation(NSMakePoint(100, 100), 0, 0, host->windowNumber(), -1, -2));
    EXPECT_EQ(monitor->vert_scroll_offset, -40);
    EXPECT_EQ(monitor->horz_scroll_offset, -20);
    monitor->Scroll_By(-100000, -100000);
    EXPECT_LT(monitor->vert_scroll_offset, 0);
    EXPECT_LE(monitor->Scrolled_Cell_Rect(hidden).bottom, content.bottom);
    idlePassesUntilDone(200);
    EXPECT_NE(monitor->cell_pictures[hidden].get(), nullptr);
    monitor->Scroll_By(100000, 100000);
    EXPECT_EQ(monitor->vert_scroll_offset, 0);
    EXPECT_EQ(monitor->horz_scroll_offset, 0);
}

}  // namespace
