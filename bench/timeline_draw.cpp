// A full paint of a timeline window of 1440 x 900 with 50 rows and 100,000 or 1,000,000
// instances, scrolled and zoomed to show about 2,000 of them (frames, fills, numbers and a label
// each), and a zoom step with its repaint. The reference is one bare QPainter drawing the same boxes, numbers and label names into an
// image of the same size, timed while the timeline is alive as during the paint.
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"

#include "offscreen_main.h"
#include "timeline/window/play_head.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/carbon_host_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 900;
constexpr SInt32 kRows = 50;
constexpr double kViewStart = 1000;
constexpr double kViewEnd = 1088;   // 44 instances of each of the 46 visible rows

// A timeline of kRows rows, each with perRow instances of 1 s every 2 s labelled "Player n" of the
// group "Home team", in a window of the size.
Time_Line__* makeTimeline(SInt32 perRow)
{
    auto* timeline = new Time_Line__;
    const Rect bounds{40, 0, 40 + kHeight, kWidth};
    timeline->set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
    timeline->AddNRows(kRows);
    for (SInt32 row = 1; row <= kRows; ++row) {
        timeline->Set_Row_Colour_Number(row, row % 20 + 1);
        for (SInt32 n = 0; n < perRow; ++n) {
            const SInt32 instance = timeline->Add_Instance(row, 2.0 * n, 2.0 * n + 1, 0, 0);
            const std::string name = "Player " + std::to_string(n % 11 + 1);
            CFStringRef path[] = {CFStringCreateWithCString(nullptr, name.c_str(), kCFStringEncodingUTF8),
                                        CFSTR("Home team")};
            CFArrayRef array = CFArrayCreate(nullptr, reinterpret_cast<const void**>(path), 2, &kCFTypeArrayCallBacks);
            timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 0, 0, array);
            CFRelease(array);
            CFRelease(path[0]);
        }
    }
    timeline->set_view_start(kViewStart);
    timeline->set_view_end(kViewEnd);
    return timeline;
}

void BM_TimelineWindowPaint(benchmark::State& state)
{
    Time_Line__* timeline = makeTimeline(static_cast<SInt32>(state.range(0)));
    for (auto _ : state)
        Update_window(*timeline);
    delete timeline;
}
// 100,000 and 1,000,000 instances.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(2'000)->Arg(20'000);
}

BENCHMARK(BM_TimelineWindowPaint)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same timeline without a movie, zoomable through its fake duration (its instances are then
// hatched as having no movie to play).
Time_Line__* makeMovielessTimeline(SInt32 perRow)
{
    Time_Line__* timeline = makeTimeline(perRow);
    timeline->set_c_FAKE_Source_Movie_DURATION_secs(4.0 * perRow);
    return timeline;
}

// The full paint of the view that the zoom steps below show, as they draw it.
void BM_ZoomViewPaint(benchmark::State& state)
{
    Time_Line__* timeline = makeMovielessTimeline(static_cast<SInt32>(state.range(0)));
    for (auto _ : state)
        Update_window(*timeline);
    delete timeline;
}
BENCHMARK(BM_ZoomViewPaint)->Arg(2'000)->Unit(benchmark::kMillisecond);

// One zoom step about the view's centre with its repaint (time bar, rows, slider, scroll bars), in
// and out by turns so that the view keeps showing about 2,000 instances; to be set against the
// full paint of the same view above.
void BM_ZoomStep(benchmark::State& state)
{
    Time_Line__* timeline = makeMovielessTimeline(static_cast<SInt32>(state.range(0)));
    SInt32 in = 1;
    for (auto _ : state) {
        Zoom_Time_Bar(*timeline, in, 0, 0);
        in = !in;
    }
    delete timeline;
}
BENCHMARK(BM_ZoomStep)->Arg(2'000)->Unit(benchmark::kMillisecond);

// One page sideways, as the wheel or a click in the scroll bar's track makes it, right and left by
// turns; to be set against the same full paint.
void BM_ScrollPage(benchmark::State& state)
{
    Time_Line__* timeline = makeMovielessTimeline(static_cast<SInt32>(state.range(0)));
    SInt32 right = 1;
    for (auto _ : state) {
        timeline->Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(right, 1, 1, 1);
        right = !right;
    }
    delete timeline;
}
BENCHMARK(BM_ScrollPage)->Arg(2'000)->Unit(benchmark::kMillisecond);

// A play-head move in the same window: the line window moves over the rows, which are not redrawn;
// the only drawing is the line window's own strip.
void BM_PlayHeadMove(benchmark::State& state)
{
    Time_Line__* timeline = makeTimeline(static_cast<SInt32>(state.range(0)));
    timeline->set_ns_window(NSWindow::fromWindowRef(timeline->window_ref()));
    PLAY_HEAD__Create_LINE_Window(*timeline);
    SInt32 x = 200;
    for (auto _ : state) {
        x = x == 200 ? 201 : 200;
        PLAY_HEAD__Position_Timeline_Cursor_window(*timeline, x);
        PLAY_HEAD__Draw_window_Contents(*timeline);
    }
    delete timeline;
}
BENCHMARK(BM_PlayHeadMove)->Apply(sizes)->Unit(benchmark::kMicrosecond);

struct Box {
    QRect outer;
    QColor fill;
    QString number;
    QStaticText label;   // laid out once, as a bare loop keeps a text that every paint repeats
};

void BM_BareQPainter(benchmark::State& state)
{
    Time_Line__* timeline = makeTimeline(static_cast<SInt32>(state.range(0)));
    std::vector<Box> boxes;
    SInt32 first = 0;
    SInt32 last = 0;
    Get_Visible_Code_Instances_Rows(*timeline, first, last);
    for (SInt32 row = first; row <= last; ++row) {
        RGBColor colour{};
        timeline->Get_Row_Colour_v2(row, colour);
        for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n);
            if (record->end_time < kViewStart || record->start_time > kViewEnd)
                continue;
            Rect r;
            timeline->Get_Instance_rect(row, n, r);
            boxes.push_back({QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                             QColor::fromRgb(colour.red >> 8, colour.green >> 8, colour.blue >> 8).lighter(130),
                             QString::number(n), QStaticText(QStringLiteral("Home team Player %1").arg((n - 1) % 11 + 1))});
        }
    }
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
        QFont font = painter.font();
        font.setPointSizeF(10);
        painter.setFont(font);
        for (const Box& box : boxes) {
            painter.fillRect(box.outer, Qt::black);
            painter.fillRect(box.outer.adjusted(1, 1, -1, -1), box.fill);
            painter.save();
            painter.setClipRect(box.outer.adjusted(1, 1, -2, -1));
            painter.setPen(Qt::black);
            painter.drawText(box.outer.left() + 4, box.outer.top() + 11, box.number);
            painter.drawStaticText(box.outer.left() + 30, box.outer.top() + 1, box.label);
            painter.restore();
        }
    }
    state.counters["instances"] = static_cast<double>(boxes.size());
    delete timeline;
}
BENCHMARK(BM_BareQPainter)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    return 0;
}
