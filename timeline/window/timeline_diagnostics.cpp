#include "timeline/window/timeline_diagnostics.h"

#include "core/input_state.h"
#include "core/numeric.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/class_name.h"
#include "platform/cf/clock.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwzyz";
constexpr double kRandomInstancesViewWithoutMovie = 100;
constexpr SInt32 kRandomInstancesPerRow = 300;
constexpr SInt32 kRandomInstancesPassesWithOption = 50;
constexpr double kRandomInstanceLengthFactor = 0.0000001;
constexpr PropertyCreator kTestCreator = 0x594C4944;   // 'YLID'
constexpr PropertyTag kTestTag = 0x74657334;           // 'tes4'
constexpr PropertyTag kTestKey = 0x4D594B59;           // 'MYKY'

// A whole number from 0 to count - 1 for a random value in (0, 1).
SInt32 randomIndex(SInt32 count)
{
    return std::clamp(static_cast<SInt32>(Random_01() * count), 0, std::max(count - 1, 0));
}

std::string randomLabel()
{
    const SInt32 letter = std::clamp(static_cast<SInt32>(Random_01() * 26), 1, 26);
    return std::string(1, kLetters[letter - 1]) + std::to_string(static_cast<SInt32>(Random_01() * 4));
}

constexpr const char* kModule = "timeline/stack diagnostics";
constexpr long kMostReportedTracks = 20;
constexpr std::array<OSType, 5> kStackUserData = {0x53505F50, 0x5A4F4F4D, 0x5A4F4F43, 0x53505F48, 0x53505F56};

void report(const std::string& line)
{
    platform::developerLog(platform::LogLevel::Note, kModule, "%s", line.c_str());
}

std::string utf8(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

std::string fourCharacters(OSType code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

// The front movie display or source movie window that has a movie.
struct FrontMovie {
    NSWindow* window = nullptr;
    Movie movie = nullptr;
};
FrontMovie frontMovie()
{
    for (const SInt32 type : {MOVIE_DISPLAY_WINDOW, SOURCE_MOVIE_WINDOW}) {
        for (NSWindow* window : NSWindow::orderedWindows()) {
            Movie movie = nullptr;
            QTMovie* qtMovie = nullptr;
            if (windowType_FB(window) == type && MOVIE__Get_Movie_from_Window(window->windowRef_(), movie, qtMovie) == 0 &&
                movie)
                return {window, movie};
        }
    }
    return {};
}

std::string userDataText(Track track, OSType type)
{
    Handle text = NewHandle(0);
    std::string value = "-";
    if (text && GetUserDataText(GetTrackUserData(track), text, type, 1, 0) == noErr)
        value.assign(*text, static_cast<std::size_t>(GetHandleSize(text)));
    DisposeHandle(text);
    return value;
}

}  // namespace

SInt32 Create_random_labels()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline || timeline->Number_Code_Rows() < 1)
        return 0;
    SInt32 visible = 0;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row)
        visible += timeline->Get_Number_of_VISIBLE_Instances_In_row(row);
    const SInt32 labels = std::max(3 * visible, 1);
    for (SInt32 n = 0; n < labels; ++n) {
        const SInt32 row = randomIndex(timeline->Number_Code_Rows()) + 1;
        const SInt32 instance = randomIndex(timeline->Get_Number_of_VISIBLE_Instances_In_row(row)) + 1;
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(randomLabel()));
        timeline->XLABEL__Add_CF_Array(row, instance, text.get(), 1, 0, 0, nullptr);
    }
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return labels;
}

SInt32 Add_Random_label_to_Selected_Instances()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return 0;
    SInt32 added = 0;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n);
            if (record->selected && record->is_visible() && timeline->Add_A_Random_label_41203(row, n) > 0)
                ++added;
        }
    }
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return added;
}

SInt32 DoMenu_Random_Instances()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return 0;
    const double began = platform::clock().uptimeSeconds();
    const bool withMovie = timeline->Get_Source_Movie_Class() != nullptr;
    double start = 0;
    double play = 0;
    double end = kRandomInstancesViewWithoutMovie;
    if (withMovie)
        timeline->Get_Movie_Times(start, play, end);
    const double span = end - start;
    const SInt32 passes = Option_Key() ? kRandomInstancesPassesWithOption : 1;
    SInt32 added = 0;
    for (SInt32 pass = 0; pass < passes; ++pass) {
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
            for (SInt32 n = 0; n < kRandomInstancesPerRow; ++n) {
                const double from = start + Random_01() * span;
                if (timeline->Add_Instance(row, from, from + Random_01() * span * kRandomInstanceLengthFactor, 0, 1))
                    ++added;
            }
        }
    }
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(0);
    if (!withMovie) {
        timeline->Set_Fake_Movie_Time_to_lastest_end_time_instance();
        timeline->set_view_start(0);
        timeline->set_view_end(timeline->c_FAKE_Source_Movie_DURATION_secs());
    }
    Update_window(*timeline);
    report("random instances: " + std::to_string(added) + " in " +
           std::to_string(platform::clock().uptimeSeconds() - began) + " s");
    return added;
}

SInt32 TIMELINE__test_best_screen()
{
    static constexpr std::array<SInt16, 4> kValues{2, 6, 7, 9};
    static constexpr char kText[] = "another longer value";
    SInt32 windows = 0;
    For_Each_Timeline([&](Time_Line__& timeline) {
        const WindowRef window = timeline.window_ref();
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(window), window);
        std::ignore = SetWindowProperty(window, kTestCreator, kTestTag, sizeof kValues, kValues.data());
        std::ignore = SetWindowProperty(window, kTestCreator, kTestKey, sizeof kText - 1, kText);
        ++windows;
    });
    return windows;
}

SInt32 Show_stack_arrangement(CFStringRef title)
{
    const FrontMovie front = frontMovie();
    if (!front.window)
        return -1;
    report("Show_stack_arrangement " + utf8(title) + ": " + utf8(front.window->title()));
    const double scale = std::max<double>(GetMovieTimeScale(front.movie), 1);
    SInt32 reported = 0;
    for (long i = 1; i <= GetMovieTrackCount(front.movie) && reported < kMostReportedTracks; ++i) {
        Track track = GetMovieIndTrack(front.movie, i);
        if (GetTrackMediaType(track) != VideoMediaType)
            continue;
        std::string line = "track " + std::to_string(i) + ":";
        for (const OSType type : kStackUserData)
            line += " " + fourCharacters(type) + "=" + userDataText(track, type);
        SInt32 width = 0;
        SInt32 height = 0;
        GetTrackSourceDimensions(track, &width, &height);
        line += " layer=" + std::to_string(GetTrackLayer(track)) + " offset=" + std::to_string(GetTrackOffset(track) / scale) +
                "s duration=" + std::to_string(GetTrackDuration(track) / scale) + "s size=" + std::to_string(width) + "x" +
                std::to_string(height);
        report(line);
        ++reported;
    }
    if (windowType_FB(front.window) == SOURCE_MOVIE_WINDOW)
        if (const Time_Line__* timeline = timelineOfWindow(front.window, TimelineReach::partners);
            timeline && timeline->timeline_file().url_parent_PATH_cf) {
            const std::string folder = utf8(timeline->timeline_file().url_parent_PATH_cf);
            const std::size_t end = folder.find_last_not_of('/');
            const std::size_t slash = end == std::string::npos ? std::string::npos : folder.rfind('/', end);
            report("timeline folder: " + (slash == std::string::npos ? folder : folder.substr(slash + 1, end - slash)));
        }
    return reported;
}

SInt32 KQ_Fill_in_blank_tracks_for_stacks()
{
    const FrontMovie front = frontMovie();
    if (!front.window)
        return -1;
    report("KQ_Fill_in_blank_tracks_for_stacks: " + utf8(front.window->title()));
    return 0;
}

SInt32 KQ_Show_views_for_Front_Window()
{
    NSWindow* window = Front_NSWindow_Of_Type(MOVIE_DISPLAY_WINDOW);
    if (!window)
        window = Front_NSWindow_Of_Type(SOURCE_MOVIE_WINDOW);
    if (!window)
        return -1;
    SInt32 lines = 0;
    const std::function<void(NSView*, std::string)> views = [&](NSView* view, std::string indent) {
        for (NSView* sub : view ? view->subviews() : std::vector<NSView*>{}) {
            report(indent + platform::className(sub));
            ++lines;
            views(sub, indent + "  ");
        }
    };
    report("window " + platform::className(window) + ": " + utf8(window->title()));
    ++lines;
    for (NSWindow* child : window->childWindows()) {
        report("  child " + platform::className(child));
        ++lines;
        views(NSWindow_contentView(child), "    ");
    }
    return lines;
}
