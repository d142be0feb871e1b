// Trimming one instance of a timeline of 100,000 instances in 50 rows from its instance edit movie
// (the end moved to the movie's current time, as Edit > Mark end time does) and undoing it, with the
// events that follow both handled, against a bare loop doing the same work on rows of plain records:
// the instance found by its id, its end kept off its row's other instances and within the movie, and
// the row's strip of the timeline window drawn with QPainter after the trim and after the undo. Both report the median and the fastest trim and undo in ms
// (median_ms, min_ms; goal: a median of at most 5 ms); refused counts trims or undos that answered
// a failure. The source movie is a blank reference movie
// written at the start of the run and removed at its end.
#include "movie/source_movie.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/windows/window.h"

#include "front_timeline.h"
#include "program_main.h"
#include "row_strip.h"
#include "timeline/window/timeline_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kInstances = 100'000;
constexpr double kSecondsPerInstanceInARow = 10.0;
constexpr double kDuration = kInstances / kRows * kSecondsPerInstanceInARow + 20;

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("quillmatch-bench-instance-edit-" + std::to_string(getpid()));
}

// A movie with one video track that plays nothing for the whole timeline, at time scale 600.
QTMovie* blankMovie()
{
    std::filesystem::create_directories(folder());
    const std::string path = (folder() / "blank.mov").string();
    std::ofstream(path) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                        << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                        << R"( "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [],)"
                        << R"( "edits": [{"duration": )" << static_cast<long long>(kDuration * 600) << "}]}]}";
    Movie movie = nullptr;
    return platform::media::ReadReferenceMovie(path, &movie) == noErr ? new QTMovie(movie, "") : nullptr;
}

// A shown timeline of the instances (one every 10 s of each row, 2 to 8 s long) over a blank movie.
Time_Line__* timelineOfInstances()
{
    QTMovie* movie = blankMovie();
    if (!movie)
        return nullptr;
    Time_Line__* timeline = shownTimelineWithRows(kRows);
    NSWindow* host = nullptr;
    WindowRef movieWindow = nullptr;
    Create_new_Source_Movie_Class_Window(movieWindow, host);
    timeline->set_source_movie_window(movieWindow);
    timeline->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::adopt(movie);
    timeline->Get_Source_Movie_Class()->timeline_window = timeline->window_ref();
    Initialise_Code_Instance_Attached_Movie_Times(*timeline);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> length(2, 8);
    timeline->set_suppress_change_notices(1);
    for (int i = 0; i < kInstances; ++i) {
        const double start = (i / kRows) * kSecondsPerInstanceInARow;
        timeline->Add_Instance(i % kRows + 1, start, start + length(random), 0, 0);
    }
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    timeline->set_suppress_change_notices(0);
    return timeline;
}

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void reportTimes(benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["min_ms"] = times.front();
}

void BM_TrimAndUndoInTheInstanceEditMovie(benchmark::State& state)
{
    Time_Line__* timeline = timelineOfInstances();
    const SInt32 row = kRows / 2;
    const SInt32 instance = timeline ? timeline->Get_Number_Of_Instances_In_row_Abs(row) / 2 : 0;
    if (!timeline || Open_Timeline_Instance_Edit_movie(*timeline, row, instance) != 0 || !Front_Quick_Popup_Object()) {
        state.SkipWithError("no instance edit movie");
        return;
    }
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    popup->Stop_Movie_this();
    const double middle = (popup->start_Seconds + popup->end_Seconds) / 2;
    std::vector<double> times;
    long refused = 0;
    for (auto _ : state) {
        popup->qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(middle * 600), 600));
        const auto started = Clock::now();
        refused += popup->TRIM_INSTANCE__Adjust__END__Active_Movie_Segment_to_current_time__1011() != 0;
        refused += popup->Undo() != 0;
        QApplication::processEvents();
        times.push_back(milliseconds(Clock::now() - started));
    }
    state.counters["refused"] = static_cast<double>(refused);
    reportTimes(state, std::move(times));
    popup->c_ns_Window_QP->close();
    NSWindow::fromWindowRef(timeline->window_ref())->close();
    QApplication::processEvents();
}
BENCHMARK(BM_TrimAndUndoInTheInstanceEditMovie)->Unit(benchmark::kMillisecond)->Iterations(200);

struct Record {
    double start = 0;
    double end = 0;
    std::string id;
};

// The row's strip at the timeline's view, and where that view starts.
std::pair<RowStrip, double> stripOfRow(SInt32 row)
{
    Time_Line__* timeline = timelineOfInstances();
    if (!timeline)
        return {};
    Rect port{};
    GetWindowPortBounds(timeline->window_ref(), &port);
    const std::pair<RowStrip, double> strip{rowStripOf(*timeline, row, port.right - port.left), timeline->view_start()};
    NSWindow::fromWindowRef(timeline->window_ref())->close();
    QApplication::processEvents();
    return strip;
}

// The same trim done plainly: the instance found by its id, its new end kept off the other
// instances of its row and within the movie, set, and the row's strip redrawn; then the two times
// restored and the strip redrawn again.
void BM_BareTrimAndRestoreLoop(benchmark::State& state)
{
    const SInt32 trimmedRow = kRows / 2;
    const auto [strip, viewStart] = stripOfRow(trimmedRow);
    std::vector<std::vector<Record>> rows(kRows);
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> ids;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> length(2, 8);
    for (int i = 0; i < kInstances; ++i) {
        const double start = (i / kRows) * kSecondsPerInstanceInARow;
        std::vector<Record>& row = rows[static_cast<std::size_t>(i % kRows)];
        row.push_back({start, start + length(random), "instance " + std::to_string(i)});
        ids.emplace(row.back().id, std::pair{static_cast<std::size_t>(i % kRows), row.size() - 1});
    }
    std::vector<Record>& row = rows[trimmedRow - 1];
    const std::string id = row[row.size() / 2].id;
    QImage image(strip.width, strip.top + strip.height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    // The first text drawn loads the fonts: once per process, not per trim.
    drawRowStrip(painter, strip, row, viewStart, 8);
    std::vector<double> times;
    for (auto _ : state) {
        const auto started = Clock::now();
        const auto [r, n] = ids.at(id);
        Record& trimmed = rows[r][n];
        const Record before = trimmed;
        double end = (before.start + before.end) / 2;
        for (const Record& other : rows[r])
            if (&other != &trimmed && other.start > trimmed.start)
                end = std::min(end, other.start);
        trimmed.end = std::clamp(end, 0.0, kDuration);
        drawRowStrip(painter, strip, rows[r], viewStart, 8);
        trimmed = before;
        drawRowStrip(painter, strip, rows[r], viewStart, 8);
        times.push_back(milliseconds(Clock::now() - started));
    }
    reportTimes(state, std::move(times));
}
BENCHMARK(BM_BareTrimAndRestoreLoop)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksInProgram(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
