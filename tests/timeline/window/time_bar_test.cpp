// The time bar's ticks and labels, the zoom slider's value and the scroll bars of a timeline window.
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "tests/timeline/blank_movie.h"
#include "tests/timeline/scripted_drag.h"
#include "model/capture/recorder_state.h"
#include "core/drawing_host.h"
#include "core/flags.h"
#include "moviewindow/source/source_movie_window.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

namespace {

const RGBColor kTickColour{32767, 32767, 39321};
const RGBColor kBarGrey{52428, 52428, 52428};

bool darkerThanBar(const RGBColor& c)
{
    return c.red < 40000 && c.green < 40000 && c.blue < 40000;
}

}  // namespace

class TimeBar : public TimelineWindowTest {
protected:
    TimeBar()
    {
        timeline.set_c_FAKE_Source_Movie_DURATION_secs(700);
        pixelPerSecond();
        Get_Time_Bar_Rect(timeline, bar);
    }
    // The pixel column of a time at one second per pixel.
    static SInt16 column(double t) { return static_cast<SInt16>(std::trunc(143.5 + t)); }

    int darkPixels(SInt16 from, SInt16 to)
    {
        int count = 0;
        for (SInt16 v = static_cast<SInt16>(bar.bottom - 12); v < bar.bottom - 3; ++v)
            for (SInt16 h = from; h < to; ++h)
                count += darkerThanBar(pixel(h, v)) ? 1 : 0;
        return count;
    }

    Rect bar{};
};

TEST_F(TimeBar, TicksAndLabelsLieAtTheirTimesAndNothingStaleIsLeft)
{
    SetPortWindowPort(timeline.window_ref());
    RGBForeColor_(RGBColor{65535, 0, 0});
    PaintRect_(bar);
    Update_window(timeline);
    for (SInt16 v = bar.top; v < bar.bottom; v += 3)
        for (SInt16 h = bar.left; h < bar.right; h += 5)
            ASSERT_FALSE(near(pixel(h, v), RGBColor{65535, 0, 0})) << h << "," << v;

    const TimeBarScale scale = Time_Bar_Scale(0, 633, 633);
    ASSERT_GT(scale.label, 0);
    EXPECT_EQ(scale.tick, scale.label / 8);
    for (std::int64_t i = 0; i * scale.tick < 630; ++i) {
        const double t = static_cast<double>(i) * scale.tick;
        const SInt16 x = column(t);
        const bool longTick = i % 4 == 0;
        EXPECT_TRUE(near(pixel(x, static_cast<SInt16>(bar.top + 3)), kTickColour)) << "tick at " << t;
        EXPECT_EQ(near(pixel(x, static_cast<SInt16>(bar.top + 6)), kTickColour), longTick) << "tick at " << t;
        if (scale.tick >= 6)
            EXPECT_TRUE(near(pixel(static_cast<SInt16>(x + 3), static_cast<SInt16>(bar.top + 3)), kBarGrey)) << t;
    }
    // A label is written about each label time, and nothing half way between two labels.
    for (double t = 0; t + scale.label < 600; t += scale.label) {
        EXPECT_GT(darkPixels(static_cast<SInt16>(column(t) - 20), static_cast<SInt16>(column(t) + 20)), 8) << t;
        const SInt16 middle = column(t + scale.label / 2);
        EXPECT_EQ(darkPixels(static_cast<SInt16>(middle - 2), static_cast<SInt16>(middle + 3)), 0) << t;
    }
}

TEST_F(TimeBar, TheLabelStepGrowsWithTheSpanAndTooManyTicksDrawNone)
{
    double previous = 0;
    for (double span : {0.05, 1.0, 60.0, 600.0, 3600.0, 36000.0, 360000.0}) {
        const TimeBarScale scale = Time_Bar_Scale(0, span, 633);
        EXPECT_GE(scale.label, previous) << span;
        previous = scale.label;
        EXPECT_LE(scale.lastTick - scale.firstTick, 10000) << span;
    }
    const TimeBarScale huge = Time_Bar_Scale(0, 1e9, 633);
    EXPECT_EQ(huge.label, 240000);
    EXPECT_GT(huge.lastTick - huge.firstTick, 10000);
    timeline.set_view_end(1e9);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(1e9);
    Update_window(timeline);   // draws the background only
    EXPECT_TRUE(near(pixel(column(0), static_cast<SInt16>(bar.top + 3)), kBarGrey));
}

TEST_F(TimeBar, TheSliderValueAndThumbFollowTheViewSpan)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(101);
    Set_Zoom_Control_Rect(timeline);
    const Rect& slider = timeline.window_state().c_zoom_slider_rect;
    struct Case {
        double span, value;
        SInt32 thumb;
    };
    // Even on a log scale of the width: half way stands for the geometric mean of 1 s and 101 s.
    for (const Case& c : {Case{1, 0, slider.left + 4}, Case{101, 1, slider.right - 19}, Case{std::sqrt(101.0), 0.5, -1},
                          Case{0.5, 0, slider.left + 4}}) {
        timeline.set_view_start(0);
        timeline.set_view_end(c.span);
        EXPECT_NEAR(Get_0_1_ZOOM_control_value_bottom(timeline), c.value, 1e-12) << c.span;
        if (c.thumb >= 0)
            EXPECT_EQ(Zoom_Slider_Thumb_Left(timeline), c.thumb) << c.span;
    }
    // The horizontal scroll bar starts at the right edge of the "-" button, computed once.
    EXPECT_EQ(Set_Zoom_Control_and_buttons_width(timeline), 220);
    timeline.window_state().c_horizontal_scroll_bar_left = 200;
    EXPECT_EQ(Set_Zoom_Control_and_buttons_width(timeline), 200);
}

// Dragging the thumb: each pixel changes the view's width by the same ratio, so that a 30-pixel
// drag from 3 minutes shows about 44 s, and the ends of the track are the shortest view and the
// whole timeline.
TEST_F(TimeBar, DraggingTheZoomThumbChangesTheWidthByTheSameRatioPerPixel)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(600);
    Set_Zoom_Control_Rect(timeline);
    const Rect& slider = timeline.window_state().c_zoom_slider_rect;
    const double track = slider.right - slider.left - 23;
    Rect content{};
    ASSERT_EQ(GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &content), noErr);
    const SInt16 v = static_cast<SInt16>((slider.top + slider.bottom) / 2);
    const auto global = [&](SInt32 h) { return Point{static_cast<SInt16>(content.top + v), static_cast<SInt16>(content.left + h)}; };
    const auto widthAt = [&](SInt32 h) { return std::pow(600.0, std::clamp((h - slider.left - 10) / track, 0.0, 1.0)); };
    const auto width = [&] { return timeline.view_end() - timeline.view_start(); };
    struct Case {
        double from;   // the view's width at the press on the thumb
        SInt32 by;     // pixels dragged
        double width;  // 0: the width the slider's formula gives
    };
    for (const Case& c : {Case{180, -30, 0}, Case{60, 30, 0}, Case{60, -1, 0}, Case{2, 1, 0}, Case{180, -300, 1},
                          Case{60, 300, 600}}) {
        timeline.set_view_start(100);
        timeline.set_view_end(100 + c.from);
        const SInt32 from = slider.left + 10 + static_cast<SInt32>(std::lround(Get_0_1_ZOOM_control_value_bottom(timeline) * track));
        std::deque<Point> path;
        for (SInt32 step = 1; step <= 10; ++step)
            path.push_back(global(from + c.by * step / 10));
        path.push_back(global(from + c.by));   // held still: nothing more changes
        ScriptedDrag drag(std::move(path));
        Track_Zoom_Control_from_click(timeline, Point{v, static_cast<SInt16>(from)});
        const double expected = c.width > 0 ? c.width : widthAt(from) * std::pow(600.0, c.by / track);
        EXPECT_NEAR(width(), expected, expected * 1e-9) << c.from << " " << c.by;
        EXPECT_NEAR(Get_0_1_ZOOM_control_value_bottom(timeline), std::clamp((from + c.by - slider.left - 10) / track, 0.0, 1.0),
                    1e-9) << c.from << " " << c.by;
    }
    EXPECT_NEAR(180 / std::pow(600.0, 30 / track), 44.4, 0.1);   // a 30-pixel drag from 3 minutes
}

TEST_F(TimeBar, TheHorizontalKnobShowsTheViewWithinTheTimeline)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(200);
    struct Case {
        double start, end, proportion, value;
    };
    for (const Case& c : {Case{0, 200, 1, 0}, Case{0, 200 * 0.9999999995, 1, 0}, Case{50, 150, 0.5, 0.5},
                          Case{150, 200, 0.25, 1}, Case{0, 20, 0.1, 0}}) {
        timeline.set_view_start(c.start);
        timeline.set_view_end(c.end);
        double k = -1, v = -1;
        Horizontal_Scroller_Knob(timeline, k, v);
        EXPECT_NEAR(k, c.proportion, 1e-12) << c.start << ".." << c.end;
        EXPECT_NEAR(v, c.value, 1e-12) << c.start << ".." << c.end;
    }
    // A press right of the knob pages the view by one width, keeping it.
    timeline.set_view_start(50);
    timeline.set_view_end(70);
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    ASSERT_TRUE(Handle_Click_In_Scroll_Bars(timeline, Point{static_cast<SInt16>(horizontal.top + 7),
                                                           static_cast<SInt16>(horizontal.right - 5)}));
    EXPECT_DOUBLE_EQ(timeline.view_start(), 70);
    EXPECT_DOUBLE_EQ(timeline.view_end(), 90);
}

TEST_F(TimeBar, RowsScrolledOutOfViewStayReachableAfterTheWindowGrows)
{
    rows(40);
    const SInt32 shown = Get_Height_of_Content_Display_Rect(timeline);
    EXPECT_LT(Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, -100, 0), 0);
    const SInt32 bottom = timeline.window_state().c_vert_scroll_offset;
    EXPECT_EQ(Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(timeline), 0);   // the last row at the bottom

    // A press on the vertical bar above its knob pages up by the rows area's height.
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    ASSERT_TRUE(Handle_Click_In_Scroll_Bars(timeline, Point{static_cast<SInt16>(vertical.top + 2),
                                                           static_cast<SInt16>(vertical.left + 7)}));
    EXPECT_EQ(timeline.window_state().c_vert_scroll_offset, bottom + shown);

    // Grown taller than all its rows, the window shows them all from the first.
    SizeWindow(timeline.window_ref(), 800, 900, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(timeline.window_state().c_vert_scroll_offset, 0);
    double k = 0, v = 1;
    Vertical_Scroller_Knob(timeline, k, v);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(v, 0);
}

TEST_F(TimeBar, DraggingPastAnEndOfTheTimeBarMovesTheViewThatWay)
{
    struct Case {
        SInt16 h;
        SInt32 moved;
        double start;
    };
    for (const Case& c : {Case{static_cast<SInt16>(bar.right + 20), 1, 101}, Case{static_cast<SInt16>(bar.left - 100), 1, 97.5},
                          Case{static_cast<SInt16>(bar.left + 5), 0, 100}}) {
        timeline.set_view_start(100);
        timeline.set_view_end(200);
        EXPECT_EQ(Scroll_TimeBar_if_mouse_is_outside_TimeBar_Limits(timeline, Point{20, c.h}), c.moved) << c.h;
        EXPECT_DOUBLE_EQ(timeline.view_start(), c.start) << c.h;
        EXPECT_DOUBLE_EQ(timeline.view_end() - timeline.view_start(), 100) << c.h;
    }
}

TEST_F(TimeBar, WhileTheRecorderAppendsTheBarIsGreenAsFarAsTheMovieReachesAndRedBeyond)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qm_time_bar_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    QTMovie* movie = Make_Blank_Movie(folder / "recording.mov", 300 * 600);
    NSWindow* host = nullptr;
    WindowRef movieWindow = nullptr;
    Create_new_Source_Movie_Class_Window(movieWindow, host);
    timeline.set_source_movie_window(movieWindow);
    timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie);
    double start = 0, play = 0, end = 300;
    timeline.Set_Movie_Times(start, play, end, 1);

    // The whole movie in view: it ends at x 776 (143.5 + 633), the bar 9 pixels later. One column
    // either side, one pixel below the top, clear of the ticks.
    const SInt16 v = static_cast<SInt16>(bar.top + 1);
    const SInt16 recorded = 400;
    const SInt16 toCome = 781;
    ASSERT_GT(bar.right, toCome);
    Update_window(timeline);
    const RGBColor plainRecorded = pixel(recorded, v);
    const RGBColor plainToCome = pixel(toCome, v);
    struct Case {
        const char* what;
        SInt32 capturing;
        WindowRef target;
        bool shaded;
    };
    const Case cases[] = {
        {"recording into this timeline", 1, timeline.window_ref(), true},
        {"recording into another timeline", 1, timeline.source_movie_window(), false},
        {"not recording", 0, timeline.window_ref(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_CAPTURING_HD = c.capturing;
        CAPTURE_HD__Set_Capture_Target_Window(c.target);
        Update_window(timeline);
        const RGBColor left = pixel(recorded, v);
        const RGBColor right = pixel(toCome, v);
        EXPECT_EQ(left.green > left.red + 2000, c.shaded);
        EXPECT_EQ(right.red > right.green + 2000, c.shaded);
        if (!c.shaded) {
            EXPECT_TRUE(near(left, plainRecorded));
            EXPECT_TRUE(near(right, plainToCome));
        }
    }
    g_CAPTURING_HD = 0;
    CAPTURE_HD__Set_Capture_Target_Window(nullptr);
    DisposeWindow(timeline.source_movie_window());
    timeline.set_source_movie_window(nullptr);
    CFRelease(movie);
    std::filesystem::remove_all(folder);
}
