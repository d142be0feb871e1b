#include "timeline/window/timeline_window_state.h"
#include "timeline/documents/window_closing.h"

#include "analysis/matrix/matrix_window.h"
#include "core/files/file_existence.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/window_groups.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/save_copy_sheet.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/services.h"
#include "ui/cursors.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/sheet_closing.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

namespace {

constexpr int kMostQuitPasses = 3000;
constexpr double kCaptureEndWaitSeconds = 10.0;
constexpr double kCaptureEndWaitStepSeconds = 0.05;

bool sg_checking = false;

// Clears the guard on every way out of the check.
struct CheckGuard {
    CheckGuard() { sg_checking = true; }
    ~CheckGuard() { sg_checking = false; }
};

// The row name panel, when it edits a row of this timeline's window, closes.
void closeRowNamePanelOf(NSWindow* window)
{
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    if (panel && panel->c_linked_nsWind___ == window && NSWindow::isLive(panel->nsWindow_nib))
        panel->nsWindow_nib->close();
}

void showMessageOn(const Time_Line__& timeline, ConstStr255Param text)
{
    g_MSG_position_centre_in_this_Window = timeline.window_ref();
    Msg(text);
    g_MSG_position_centre_in_this_Window = nullptr;
}

// Whether the capture into the timeline ends within the wait, the events handled one at a time
// under the watch meanwhile.
bool captureEndsWithin(const Time_Line__& timeline, double seconds)
{
    const TimelineServices& services = timelineServices();
    const double until = platform::clock().uptimeSeconds() + seconds;
    while (services.captureRecordsInto(&timeline) && platform::clock().uptimeSeconds() < until) {
        Set_Watch_Cursor();
        platform::eventPump().dispatchNextEvent(kCaptureEndWaitStepSeconds);
    }
    Set_Arrow_Cursor(0);
    return !services.captureRecordsInto(&timeline);
}

// A timeline that a capture records into closes only once the capture lets it go: with a capture
// window shown the analyst is sent there (false); otherwise the capture may end within the wait,
// and one that does not releases the timeline, saved, and records on into its package.
bool captureLetsGo(const Time_Line__& timeline)
{
    const TimelineServices& services = timelineServices();
    if (!services.captureRecordsInto(&timeline))
        return true;
    if (NSWindow* capture = services.captureWindow()) {
        if (capture->isMiniaturized())
            capture->deminiaturize();
        g_Done_so_QUIT = 0;
        showMessageOn(timeline, PSTR("Capturing to this window."));
        capture->makeKeyAndOrderFront();
        return false;
    }
    if (!captureEndsWithin(timeline, kCaptureEndWaitSeconds)) {
        g_Done_so_QUIT = 0;
        showMessageOn(timeline, PSTR("No longer capturing to this window."));
        services.releaseCapture(&timeline);
    }
    return true;
}

}  // namespace

SInt32 Dispose_Time_Line_Window_With_Save_Dialog_Check(Time_Line__& timeline)
{
    if (timeline.c_file_dirty_ON_CLOSE())
        timeline.set_changed_since_save(1);
    if (timeline.being_combined() || timeline.window_state().c_opening_in_progress || sg_checking)
        return 0;
    if (timeline.databasing()) {
        showMessageOn(timeline, PSTR("Databasing from this timeline."));
        return 0;
    }
    const CheckGuard guard;
    if (!captureLetsGo(timeline))
        return 0;
    if (Movie movie = timeline.Get_Source_QuickTime_Movie())
        MOVIE__Stop(movie);
    if (timeline.changed_since_save()) {
        Do_Time_Line_Windows_Auto_Save(1);
        const SInt32 quitting = g_Done_so_QUIT;
        g_Done_so_QUIT = 1;
        if (timeline.changed_since_save()) {
            g_MSG_position_centre_in_this_Window = timeline.window_ref();
            g_Done_so_QUIT = quitting;   // the sheet keeps the quit's own state
            if (KQHandleCreatedByCopyingTimelineSave(timeline.ns_window(), 1))
                return 0;
            g_Done_so_QUIT = 1;
            const SInt32 answer = Do_Save_Changes_yes_no_cancel_Dialog(NSWindow::isLive(timeline.ns_window()) ? timeline.ns_window()->title() : nullptr);
            if (answer == kSaveChangesCancel) {
                g_Done_so_QUIT = 0;
                return 0;
            }
            if (answer == kSaveChangesYes)
                TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timeline.ns_window(), timeline.window_ref(), 0);
        }
        if (!g_Done_so_QUIT)
            return 0;
        g_Done_so_QUIT = quitting;
    }
    closeRowNamePanelOf(timeline.ns_window());
    return 1;
}

SInt32 TIMELINE__Close_Window_with_Save_Check(WindowRef window)
{
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1;
    if (Dispose_Time_Line_Window_With_Save_Dialog_Check(*timeline) != 1)
        return 0;
    delete timeline;
    return 1;
}

bool TIMELINE__Can_Revert(WindowRef window)
{
    const Time_Line__* timeline = Class_TiLi(window);
    return timeline && timeline->changed_since_save() && !timeline->being_combined() && !timeline->databasing() &&
           !timeline->window_state().c_opening_in_progress && Does_File_or_Folder_Exist(&timeline->file_ref());
}

SInt32 TIMELINE__Revert_to_Saved(WindowRef window)
{
    if (!TIMELINE__Can_Revert(window))
        return 0;
    Time_Line__* timeline = Class_TiLi(window);
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, title);
    if (title)
        CFRelease(title);
    const auto question = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(
        CFSTR("Revert \"**1**\" to its saved version? The changes made since it was saved are lost.")));
    if (Msg_cf(kMsgKindYesNo, question.get()) != 1 || Class_TiLi(window) != timeline)
        return 0;
    const FSRef file = timeline->file_ref();
    timeline->set_changed_since_save(0);
    timeline->set_c_file_dirty_ON_CLOSE(0);
    if (TIMELINE__Close_Window_with_Save_Check(window) != 1)
        return 0;
    return Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0) == 0 ? 1 : 0;
}

SInt32 NSApp_terminate___Close_Window(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return 0;
    const WindowRef ref = window->windowRef_();
    const SInt32 type = windowType_FB(window);
    if (type == PREFERENCES_WINDOW) {
        WINDOW_LIST_PRV__Remove_Window(window);
        window->close();
        return 0;
    }
    if (type == NO_WINDOW_TYPE)
        return 0;
    switch (type) {
    case MOVIE_DISPLAY_WINDOW:
        WINDOW__Close_Dispose_Window(window);
        break;
    case TIMELINE_WINDOW:
        TIMELINE__Close_Window_with_Save_Check(ref);
        break;
    case SOURCE_MOVIE_WINDOW:
        if (WindowRef timeline = TIMELINE__Window_of_Source_Movie_Window(ref)) {
            window->sendBehind(NSWindow::fromWindowRef(timeline));
            TIMELINE__Close_Window_with_Save_Check(timeline);
        }
        break;
    case RTC_BUTTON_CODE_WINDOW:
        break;
    case RECORDER_PANEL_WINDOW:
        COCOA__sheet_close(ref);
        break;
    case LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER:
        if (WINDOW__is_a_Matrix_window(ref)) {
            if (!MATRIX__quit(ref))
                g_Done_so_QUIT = 0;
            return 0;
        }
        [[fallthrough]];
    default:
        // A window that refuses its close and stays in sight keeps the program running: its owner
        // asked a question that was cancelled.
        if (WINDOW__Close_Dispose_Window_from_Close_Box(window) == 0 && NSWindow::isLive(window) && window->isVisible())
            g_Done_so_QUIT = 0;
        break;
    }
    return g_Done_so_QUIT ? 0 : 1;
}

SInt32 NSApp_terminate___Save_Handle_Files_At_Quit_Message__v2_1010()
{
    for (int pass = 0; pass < kMostQuitPasses; ++pass) {
        NSWindow* window = WINDOW_LIST__Get_Front_Visible_NSWindow();
        if (!window)
            return 0;
        if (const SInt32 cancelled = NSApp_terminate___Close_Window(window))
            return cancelled;
        if (!g_Done_so_QUIT)
            return 0;
        if (NSWindow::isLive(window) && window->isVisible())
            window->orderOut();
    }
    return 0;
}

SInt32 NSApp_terminate___Save_Handle_Files_At_Quit_Message()
{
    return NSApp_terminate___Save_Handle_Files_At_Quit_Message__v2_1010();
}
