#include "timeline/window/hooks.h"

#include "core/window_calls.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "moviemaking/making/list_from_timeline.h"
#include "platform/appkit/services/notification_center.h"
#include "spreadsheet/spread_sheet.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/label_edit_undo.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/movie_request.h"
#include "timeline/window/timeline_edit_undo.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/window_change_observer.h"
#include "timeline/window/window_kinds.h"
#include "timeline/window/window_miniaturising.h"
#include "timeline/window/window_moving.h"
#include "ui/windows/window_timeline.h"

namespace {

// A redraw request of a timeline window redraws its timeline; the request names the window by its
// Cocoa window, whose registered reference is the timeline window's.
void observeRedrawRequests()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(
            KQWindowRedrawRequestedNotification, nullptr, [](const NSNotification& notice) {
                if (Time_Line__* timeline = timelineOfWindow(static_cast<NSWindow*>(const_cast<void*>(notice.object()))))
                    Update_window(*timeline);
            });
        return true;
    }();
}

// Labels added from a code window, and rows replaced or moved (undo and redo among them): the label
// edit windows follow the selection and redraw.
void observeInstanceLabelChanges()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
        centre->addObserver(instanceLabelsChangedNoticeName(), nullptr, [](const NSNotification&) {
            Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
        });
        centre->addObserver(timelineModifiedNoticeName(), nullptr, [](const NSNotification& notice) {
            TimelineChange change;
            if (timelineChangeOf(notice, change) && (change.kinds & kTimelineChangeRows))
                Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
        });
        return true;
    }();
}

// A new sheet window: the front timeline's tab strip follows.
void observeSheetCreation()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(spreadsheetCreatedNoticeName(), nullptr, [](const NSNotification&) {
            KQUpdateFrontTimelineTabStripWhenSpreadSheetIsCreated();
        });
        return true;
    }();
}

}  // namespace

void registerTimelineHooks()
{
    registerTimelineWindowKinds();
    TIMELINE_WINDOW__observe_timeline_changes();
    observeRedrawRequests();
    observeInstanceLabelChanges();
    observeSheetCreation();
    registerTimelineMiniaturising();
    registerTimelineWindowMoving();
    registerLabelsMasterListEditor();
    timeline::setMovieMaker([](Time_Line__& timeline, CFStringRef source) -> NSWindow* {
        WindowRef made = nullptr;
        PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, source);
        return NSWindow::fromWindowRef(made);
    });
}
