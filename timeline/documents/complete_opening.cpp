// Opening a timeline file with its movie into windows.
#include "timeline/documents/complete_opening.h"
#include "timeline/window/button_activation.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/preferences/preference_store.h"

#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/window_types.h"
#include "moviemaking/export/export_information.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/package_members.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/source_movie.h"
#include "timeline/documents/source_movie.h"
#include "timeline/documents/timeline_file.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window.h"
#include "moviewindow/window_groups.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/window_placement.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

WindowRef g_last_windowRef_opened_from_disk = nullptr;

namespace {

// Size steps of the fitting loop, and the room it leaves beside the movie window.
constexpr int kMostReductions = 8;
constexpr CGFloat kScreenMargin = 20;
constexpr Rect kNewMovieRectangle{0, 0, 240, 320};
// The width a timeline window is given by its default rectangle, screens allowing.

// The last component of the file's path, also for a file that does not exist.
CFRef<CFStringRef> fileName(const FSRef* file)
{
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    const std::string name = path ? std::filesystem::path(CFStringToUTF8(path)).filename().string() : std::string();
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
}

NSWindow* movieWindowOf(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source && NSWindow::isLive(source->ns_window) ? source->ns_window : nullptr;
}

void receiveEvents(double seconds)
{
    core::handleNextEvent(seconds);
}

// The timeline window, its play-head line and its movie window.
void KQ_Set_Alpha_of_Timeline_and_Children(Time_Line__& timeline, CGFloat alpha)
{
    NSWindow* line = timeline.window_state().c_LINE_CURSOR__ns_Window;
    for (NSWindow* window : {timeline.ns_window(), line, movieWindowOf(timeline)}) {
        if (NSWindow::isLive(window))
            window->setAlphaValue(alpha);
    }
}

// Same left edge, its top at the movie window's bottom, its size unchanged.
void placeTimelineBelowMovie(Time_Line__& timeline, NSWindow* movie)
{
    if (!NSWindow::isLive(timeline.ns_window()) || !movie)
        return;
    const NSRect below = movie->frame();
    timeline.ns_window()->setFrameOrigin(
        NSPoint{below.origin.x, below.origin.y - timeline.ns_window()->frame().size.height});
}

std::string pathOf(CFURLRef url)
{
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

bool isRecentDocument(CFURLRef url)
{
    const std::string path = pathOf(url);
    const auto recent = CFRef<CFArrayRef>::adopt(NSDocumentController::sharedDocumentController()->recentDocumentURLs());
    for (CFIndex n = 0; recent && n < CFArrayGetCount(recent.get()); ++n) {
        if (pathOf(static_cast<CFURLRef>(CFArrayGetValueAtIndex(recent.get(), n))) == path)
            return true;
    }
    return false;
}

// The remembered view of the file: its segment start, current time and end (a remembered end of 0
// keeps the movie's present end).
void restoreRememberedView(Time_Line__& timeline)
{
    if (timeline.remembered_view_current() < 0)
        return;
    double start = 0;
    double play = 0;
    double end = 0;
    timeline.Get_Movie_Times(start, play, end);
    if (timeline.remembered_view_end() > 0)
        end = timeline.remembered_view_end();
    start = timeline.remembered_view_start();
    play = timeline.remembered_view_current();
    timeline.Set_Movie_Times(start, play, end, 0);
}

void postTimelineCreated(Time_Line__& timeline)
{
    NSWindow* movie = movieWindowOf(timeline);
    if (!movie)
        return;
    const auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(info.get(), CFSTR("KQTimelineCreatedMovieWindow"), movie);
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("KQTimelineCreated"), timeline.ns_window(),
                                                                info.get());
}

// The matrices of the timeline recount as after a change of its rows, and every list of timelines
// is built again.
void announceOpened(const Time_Line__& timeline, NSWindow* host)
{
    TimelineChange change;
    change.window = host;
    change.timeline = timeline.window_unique_number();
    change.kinds = kTimelineChangeRows;
    postTimelineChange(change);
    postTimelineListChange();
}

// The host window may be shown from now on.
void allowToShow(NSWindow* window)
{
    if (auto* host = dynamic_cast<NSWindow_Carbon_replacement_YL*>(window))
        host->dont_show_window_yet_set_state(0);
}

// Steps of the open once the file has been read, up to the movie window on its screen, shown and
// in front when asked.
void placeWindows(Time_Line__& timeline, bool shown)
{
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(timeline.ns_window(), timeline.window_ref());
    NSWindow* movie = movieWindowOf(timeline);
    if (movie) {
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(movie, nullptr);
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
        if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Windows"), CFSTR("Default_timeline_and_movie_arrangement")) &&
            timeline.timeline_file().url_path_cf)
            REPOSITION__Timeline_below_movie_and_RESCALE_Timeline_Source_movie_to_HALF_Size(timeline.window_ref());
        KQIfPrefenceToSetPlayHeadToStartAndTimelineIsNotInRecentListThenSetStartMovieTimeToZero(&timeline);
        restoreRememberedView(timeline);
    } else {
        double start = 0;
        double play = 0;
        double end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
        timeline.Set_Movie_Times(start, play, end, 0);
    }
    timeline.window_state().c_suspend_drawing = 0;
    if (movie) {
        allowToShow(movie);
        if (shown)
            movie->makeKeyAndOrderFront();
        KQMoveTimelineMovieOnScreenAndResizeIfTooBig(movie);
    }
    if (KQIsWindowTooBigForScreenItIsOn(timeline.ns_window())) {
        if (movie)
            REPOSITION__Timeline_below_movie_and_RESCALE_Timeline_Source_movie_to_HALF_Size(timeline.window_ref());
        else
            positionTimelineInDefaultPositionOnBestScreenWhenNoMovieWindowIsAttached(timeline);
    }
    Timeline_Window_State& state = timeline.window_state();
    Place_Timeline_and_Movie_Clear_Of_Code_Buttons(timeline, std::exchange(state.c_movie_at_default_place, 0) != 0,
                                                   std::exchange(state.c_timeline_at_default_place, 0) != 0);
}

// Moves the movie window off its timeline window when they overlap and groups the two.
void groupWithMovie(const Time_Line__& timeline)
{
    if (NSWindow* movie = TIMELINE_Get_Source_Movie_NSWPtr(timeline.ns_window()))
        WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(movie, NSZeroRect, 1, 0);
}

// Draws the timeline window, shown and selected when asked; false when it went away meanwhile.
bool showTimeline(Time_Line__& timeline, WindowRef window, bool shown)
{
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    allowToShow(timeline.ns_window());
    receiveEvents(0.04);
    if (!Exists(window))
        return false;
    if (shown) {
        ShowWindow(window);
        SelectWindow(window);
    }
    receiveEvents(0.01);
    if (!Exists(window))
        return false;
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    Update_window(timeline);
    timeline.show_number_of_instances_in_timeline();
    KQTimelineButtonActivation::activateButtonsOnOpen(timeline.ns_window());
    return true;
}

// The pending conversions of the package that holds the file go on.
void resumePackageConversions(const FSRef* file)
{
    CFStringRef path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    if (!path)
        return;
    const std::string folder = std::filesystem::path(CFStringToUTF8(path)).parent_path().string();
    std::error_code error;
    if (!std::filesystem::exists(exportInformationFile(folder), error)
        && !std::filesystem::is_directory(package_members::exportFolder(folder), error))
        return;
    clipwright_controller_WX::sharedManager()->restart_export_is_capturing_export_id(folder, false, 0);
}

}  // namespace

SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option)
{
    return Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(file, option, nullptr);
}

SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option, NSWindow** opened)
{
    return Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(file, option, opened, true);
}

SInt32 Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(const FSRef* file, long option, NSWindow** opened, bool shown)
{
    if (opened)
        *opened = nullptr;
    resumePackageConversions(file);
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    if (!window) {
        Msg(PSTR("Out of memory."));
        return -1;
    }
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1;
    timeline->window_state().c_opening_in_progress = 1;
    timeline->window_state().c_suspend_drawing = 1;
    timeline->set_dont_show_windows(1);
    KQ_Set_Alpha_of_Timeline_and_Children(*timeline, 0);

    timeline->set_c_loading(1);
    const SInt32 read = Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(host, window, file, 0, 0, option);
    timeline->set_c_loading(0);
    timeline->set_dont_show_windows(0);
    if (read != 0) {
        Show_cStr(option ? "Open_A_Complete_TIMELINE_and_MOVIE_from_FILE: the timeline file was not read ((( MESSAGE "
                           "SUPPRESSED )))"
                         : "Open_A_Complete_TIMELINE_and_MOVIE_from_FILE: the timeline file was not read",
                  1);
        timeline->window_state().c_opening_in_progress = 0;
        delete timeline;
        return kTimelineFileNotRead;
    }
    g_last_windowRef_opened_from_disk = window;
    KQ_Set_Alpha_of_Timeline_and_Children(*timeline, 0);
    placeWindows(*timeline, shown);
    if (!showTimeline(*timeline, window, shown))
        return 0;
    groupWithMovie(*timeline);
    announceOpened(*timeline, host);
    postTimelineCreated(*timeline);
    TIMELINE_Open_Timeline_file___update_movie_to_avoid_it_showing_black(host);
    timeline->window_state().c_opening_in_progress = 0;
    KQ_Set_Alpha_of_Timeline_and_Children(*timeline, 1);
    KQEnsurePlayHeadIsAtTheCorrectPosition(host);
    if (opened)
        *opened = host;
    return 0;
}

void KQIfPrefenceToSetPlayHeadToStartAndTimelineIsNotInRecentListThenSetStartMovieTimeToZero(Time_Line__* timeline)
{
    if (!timeline) {
        KQAssertionFailed("timeline", "complete_opening", __LINE__, __func__);
        return;
    }
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("Open_timelines_with_playhead_set_to_start")))
        return;
    CFStringRef urlString = timeline->timeline_file().url_path_cf;
    if (!urlString)
        return;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlString, nullptr));
    if (!url || isRecentDocument(url.get()))
        return;
    double start = 0;
    double play = 0;
    double end = 0;
    timeline->Get_Movie_Times(start, play, end);
    play = 0;
    timeline->Set_Movie_Times(start, play, end, 0);
    timeline->set_remembered_view_current(-1);
}

void positionTimelineInDefaultPositionOnBestScreenWhenNoMovieWindowIsAttached(Time_Line__& timeline)
{
    for (int pass = 0; pass < 2 && Exists(timeline.window_ref()); ++pass) {
        Rect zoom{};
        Get_Zoom_Rect_for_Time_Line_Window(timeline, zoom, 0);
        MoveWindow(timeline.window_ref(), zoom.left, zoom.top, false);
        SizeWindow(timeline.window_ref(), static_cast<SInt16>(zoom.right - zoom.left), static_cast<SInt16>(zoom.bottom - zoom.top),
                   false);
        ShowWindow(timeline.window_ref());
        receiveEvents(0.1);
    }
}

SInt32 KQMoveTimelineMovieOnScreenAndResizeIfTooBig(NSWindow* movieWindow)
{
    if (windowType_FB(movieWindow) != SOURCE_MOVIE_WINDOW || !timelineOfWindow(movieWindow, TimelineReach::partners))
        return 0;
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(movieWindow);
    const CGFloat room = q_SCREEN__Get_Available_Screen_NSRect(screen).size.width - kScreenMargin;
    for (int step = 0; step < kMostReductions && movieWindow->frame().size.width > room; ++step) {
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(movieWindow->windowRef_(), -1, 1);
        receiveEvents(0.05);
    }
    const bool moved = WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(movieWindow, nullptr) != 0;
    receiveEvents(0.05);
    // Placed once the window system has settled the movie window; the timeline is looked up again,
    // as it may have closed meanwhile.
    if (Time_Line__* timeline = moved ? timelineOfWindow(movieWindow, TimelineReach::partners) : nullptr)
        placeTimelineBelowMovie(*timeline, movieWindow);
    return 0;
}

void KQEnsurePlayHeadIsAtTheCorrectPosition(NSWindow* window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline || !timeline->window_state().c_LINE_CURSOR__ns_Window)
        return;
    Timeline_Window_State& state = timeline->window_state();
    state.c_last_playhead_x = -1;
    state.c_playhead_placed_once = false;
    PLAY_HEAD__RepositionPlayHeadIfNotAtCorrectPosition(*timeline);
}

SInt32 QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(const FSRef* movie, WindowRef timelineWindow, long show)
{
    Time_Line__* timeline = Exists(timelineWindow) ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline)
        return -1;
    const bool exists = movie && Does_File_or_Folder_Exist(movie);
    if (!exists)
        Msg(PSTR("Movie file does not exist."));
    WindowRef movieWindow = nullptr;
    const UInt8 hidden = timeline->dont_show_windows();
    timeline->set_dont_show_windows(1);
    SInt32 attached = exists ? SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(
                                   timeline->ns_window(), timelineWindow, movie, &movieWindow, kNewMovieRectangle)
                             : -1;
    timeline->set_dont_show_windows(hidden);
    if (attached != 0) {
        const auto name = fileName(movie);
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name && CFStringGetLength(name.get()) > 0 ? name.get()
                                                                                            : CFSTR("<unknown movie>"));
        Msg(PSTR("Cannot find '**1**'.  Please locate it."));
        if (Get_ATTACHED_Source_Movie_using_DIALOG_and_Create_Window(timelineWindow, kNewMovieRectangle, &movieWindow) != 0)
            return 1;
    }
    NSWindow* movieNSWindow = NSWindow::fromWindowRef(movieWindow);
    if (!movieNSWindow || !Object_Ptr(movieNSWindow, SOURCE_MOVIE_WINDOW))
        return -1;
    if (show && !TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening) {
        MoveWindow(movieWindow, 40, 40, false);
        ShowWindow(movieWindow);
        SendBehind(movieWindow, timelineWindow);
    }
    Link_Timeline_and_Source_Movie_Windows(timelineWindow, movieWindow, 1);
    if (Time_Line__* timeline = Class_TiLi(timelineWindow))
        groupWithMovie(*timeline);
    return 0;
}
