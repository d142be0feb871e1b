#include "analysis/matrix/matrix_updates.h"

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_counting.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/event_pump.h"
#include "core/window_types.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "model/timeline/live_matrix_flags.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "scripting/timeline_structure.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <filesystem>
#include <system_error>

using namespace matrix;

namespace {

constexpr double kQuickUpdateRetrySeconds = 0.02;

// The matrices of the matrix windows, front to back.
std::vector<MATRIX__View*> allMatrices()
{
    std::vector<MATRIX__View*> matrices;
    for (WindowRef window : MATRIX__windows()) {
        if (MATRIX__View* matrix = MATRIX__matrix_of(window))
            matrices.push_back(matrix);
    }
    return matrices;
}

bool onMainThread()
{
    if (core::isMainThread())
        return true;
    matrixLog("Function is not thread safe!");
    return false;
}

std::vector<MATRIX__View*> matricesOf(Time_Line__* timeline)
{
    std::vector<MATRIX__View*> linked;
    for (MATRIX__View* matrix : allMatrices()) {
        if (matrix->uses_timeline(timeline))
            linked.push_back(matrix);
    }
    return linked;
}

void scheduleQuickUpdateRetry(MatrixId id)
{
    NSTimer::scheduledTimerWithTimeInterval(kQuickUpdateRetrySeconds, false, [id](NSTimer*) {
        MATRIX__View* matrix = MATRIX__View::find(id);
        if (!matrix || !IsValidWindowPtr(matrix->window))
            return;
        matrix->quick_update_retry_scheduled = false;
        matrix->update_quick();
    });
}

}  // namespace

void MATRIX__View::update_quick()
{
    if (!quick_update_pending && !quick_update_retry_scheduled && !quick_update_requested) {
        quick_update_requested = true;
        recount_needed = true;
        update_matrix_as_timeline_has_been_modified();
        changed_since_export = true;
        matrix::postPendingCount(id());
    } else if (quick_update_retry_scheduled) {
        quick_update_pending = true;
    } else {
        quick_update_pending = false;
        quick_update_retry_scheduled = true;
        scheduleQuickUpdateRetry(id());
    }
}

void MATRIX__View::start_pending_count(bool select_instances)
{
    quick_update_requested = false;
    if (recount_needed && calculate_values(select_instances, 0, false))
        recount_needed = false;
    recount_requested = false;
}

void MATRIX__update_quick(WindowRef window)
{
    if (!onMainThread())
        return;
    if (MATRIX__View* matrix = MATRIX__matrix_of(window))
        matrix->update_quick();
}

void MATRIX__quickly_update_all_windows()
{
    if (!onMainThread())
        return;
    for (MATRIX__View* matrix : allMatrices()) {
        matrix->reread_all_rows();
        matrix->update_quick();
    }
}

SInt32 MATRIX__Redraw_all_Matrices_if_necessary()
{
    constexpr SInt32 kHeldUpdates = 100;
    if (!g_REDRAW_matrix_windows || !onMainThread())
        return 0;
    g_REDRAW_matrix_windows = 0;
    Disable_Screen_Updates(kHeldUpdates);
    for (WindowRef window : MATRIX__windows())
        MATRIX__update_quick(window);
    core::handlePendingEvents();
    Enable_Screen_Updates(-1);
    return 0;
}

namespace {

void followTimelineChange(const NSNotification& notice)
{
    TimelineChange change;
    if (!timelineChangeOf(notice, change) || !onMainThread())
        return;
    WindowRef window = change.window->windowRef_();
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    if (change.kinds & kTimelineChangeTimeAxis)
        DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
            window, change.axis_from, change.axis_to);
    if (change.old_name && change.rows.size() == 1) {
        if (const row_struct* row = timeline->Get_Handle_to_row_struct(change.rows.front()))
            MATRIX__update_row_name(window, change.old_name.get(), row->name_cf.get(), row->unique_ID);
    }
    for (const RenamedLabel& label : change.renamed_labels) {
        for (MATRIX__View* matrix : matricesOf(timeline))
            matrix->update_label_name(label.old_path.get(), label.new_path.get());
    }
    if (change.kinds & (kTimelineChangeRows | kTimelineChangeRowName | kTimelineChangeMarkersDragged)) {
        MATRIX__timeline_changed(window);
        return;
    }
    if (!(change.kinds & kTimelineChangeInstances))
        return;
    for (MATRIX__View* matrix : matricesOf(timeline)) {
        if (change.anyRow())
            matrix->reread_all_rows();
        matrix->update_quick();
    }
}

}  // namespace

void MATRIX__observe_timeline_changes()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
        centre->addObserver(timelineModifiedNoticeName(), nullptr, followTimelineChange);
        centre->addObserver(timelineListNoticeName(), nullptr, [](const NSNotification&) {
            if (!onMainThread())
                return;
            for (MATRIX__View* matrix : allMatrices())
                matrix->update_matrix_as_timelines_changed();
        });
        centre->addObserver(timelinesRereadNoticeName(), nullptr,
                            [](const NSNotification&) { MATRIX__quickly_update_all_windows(); });
        return true;
    }();
}

void MATRIX__update_time(WindowRef timeline_window)
{
    if (!onMainThread() || !timeline_window)
        return;
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline)
        return;
    for (MATRIX__View* matrix : matricesOf(timeline))
        matrix->update_time();
}

void MATRIX__update_row_name(WindowRef timeline_window, CFStringRef old_name, CFStringRef new_name,
                             ConstStr255Param row_unique_ID)
{
    if (!onMainThread())
        return;
    if (!old_name || !new_name) {
        matrixLog("Illegal names for MATRIX__update_row_name");
        return;
    }
    Time_Line__* timeline = timelineOfWindow(timeline_window ? timeline_window : Front_Window_Of_Type(TIMELINE_WINDOW));
    if (!timeline)
        return;
    static const Str255 kNoId{};
    auto id = CFRef<CFStringRef>::adopt(
        CFStringCreateWithPascalString(nullptr, row_unique_ID ? row_unique_ID : kNoId, kCFStringEncodingUTF8));
    for (MATRIX__View* matrix : matricesOf(timeline))
        matrix->update_row_name(old_name, id.get(), new_name);
}

void MATRIX__timelines_changed()
{
    if (!onMainThread())
        return;
    MATRIX__observe_timeline_changes();
    postTimelineListChange();
}

void MATRIX__timeline_changed(WindowRef timeline_window)
{
    if (!onMainThread())
        return;
    if (!timeline_window)
        timeline_window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timeline_window)
        return;
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline) {
        matrixLog("Window does not have object ptr in MATRIX__timeline_changed");
        return;
    }
    for (MATRIX__View* matrix : matricesOf(timeline)) {
        matrix->reread_all_rows();
        matrix->recount_needed = true;
        matrix->update_matrix_as_timeline_has_been_modified();
        matrix::postPendingCount(matrix->id());
    }
}

void MATRIX__timeline_renamed(WindowRef timeline_window, CFStringRef former_title)
{
    if (!onMainThread())
        return;
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    NSWindow* window = NSWindow::fromWindowRef(timeline_window);
    if (!timeline || !window)
        return;
    const CFRef<CFStringRef> former = Timeline_Window_Name(former_title);
    const CFRef<CFStringRef> renamed = Timeline_Window_Name(window->title());
    for (MATRIX__View* matrix : matricesOf(timeline)) {
        if (!matrix->file_url && matrix->get_Title() && CFEqual(matrix->get_Title(), former.get()))
            matrix->set_Title(renamed.get());
        matrix->update_matrix_as_timelines_changed();
    }
}

bool MATRIX__is_Timeline(WindowRef window, Time_Line__* timeline)
{
    if (!onMainThread())
        return false;
    if (!window) {
        matrixLog("Window is NULL in MATRIX__is_Timeline");
        return false;
    }
    MATRIX__View* matrix = MATRIX__matrix_of(window);
    if (!matrix) {
        matrixLog("No WRefCon in MATRIX__is_Timeline");
        return false;
    }
    return timeline && matrix->get_Timeline() == timeline;
}

bool MATRIX__get_selected_times(WindowRef window, double& start, double& end)
{
    if (!onMainThread())
        return false;
    if (!window) {
        matrixLog("Window is NULL in MATRIX__get_selected_times");
        return false;
    }
    MATRIX__View* matrix = MATRIX__matrix_of(window);
    if (!matrix) {
        matrixLog("No WRefCon in MATRIX__get_selected_times");
        return false;
    }
    start = matrix->get_start_selected_time();
    end = matrix->get_end_selected_time();
    return true;
}

void MATRIX__start_export_if_path(CFStringRef path)
{
    if (!onMainThread() || !path)
        return;
    namespace fs = std::filesystem;
    const fs::path target(CFStringToUTF8(path));
    fs::path temporary = target;
    temporary.replace_filename(target.stem().string() + "(--temp--)" + target.extension().string());
    std::error_code error;
    if (fs::exists(temporary, error)) {
        fs::rename(temporary, target, error);
        if (error)
            platform::developerLog(platform::LogLevel::Warning, "matrix", "MATRIX__start_export_if_path moveItemAtPath:%s %s %s",
                                   temporary.c_str(), target.c_str(), error.message().c_str());
    }
    for (MatrixId id : MATRIX__View::all_ids()) {
        if (MATRIX__View* matrix = MATRIX__View::find(id))
            matrix->start_export_if_path(path);
    }
}

void MATRIX__View::update_timeline_alert()
{
    if (!timeline_alert_text)
        return;
    Time_Line__* timeline = get_Timeline();
    if (!timeline) {
        timeline_alert_text->setStringValue(KQTranslate(CFSTR("No linked timeline"), nullptr));
        return;
    }
    if (!timeline->window_ref()) {
        matrixLog("no window in update_timeline_alert");
        return;
    }
    CFStringRef title = nullptr;
    WINDOW__Copy_Window_Title(nullptr, timeline->window_ref(), &title);
    auto owned = CFRef<CFStringRef>::adopt(title);
    auto line = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, KQTranslate(CFSTR("Linked to: "), nullptr)));
    if (owned)
        CFStringAppend(line.get(), owned.get());
    timeline_alert_text->setStringValue(line.get());
}

WindowRef Get_WindowPtr_from_ID(SInt32 number)
{
    for (auto* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        const auto* timeline = static_cast<const Time_Line__*>(entry->class_PTR);
        if (entry->type_FULL == TIMELINE_WINDOW && timeline && timeline->window_unique_number() == number)
            return entry->window_ref ? entry->window_ref : entry->ns_window->windowRef_();
    }
    return nullptr;
}

CFURLRef create_url_filename_postfix(CFURLRef url, CFStringRef postfix, CFStringRef extension)
{
    if (!url || !extension)
        return nullptr;
    auto bare = CFRef<CFURLRef>::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, url));
    auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(bare.get(), kCFURLPOSIXPathStyle));
    auto named = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, path.get()));
    if (postfix)
        CFStringAppend(named.get(), postfix);
    auto file = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, named.get(), kCFURLPOSIXPathStyle, false));
    return CFURLCreateCopyAppendingPathExtension(nullptr, file.get(), extension);
}
