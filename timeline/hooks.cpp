#include "timeline/hooks.h"

#include "core/hooks.h"
#include "timeline/instance_adjustments_dialog.h"
#include "timeline/label_edit_undo.h"
#include "timeline/time_line.h"
#include "timeline/window_change_observer.h"
#include "timeline/window_closing.h"
#include "timeline/window_kinds.h"
#include "ui/window_registry.h"

void registerTimelineHooks()
{
    registerTimelineWindowClosing();
    registerInstanceAdjustmentsClosing();
    registerTimelineWindowKinds();
    TIMELINE_WINDOW__observe_timeline_changes();
    coreHooks().redrawTimelineWindow = [](NSWindow* window) {
        Time_Line__* timeline = nullptr;
        Get_Window_Object_Ptr(window, &timeline);
        if (timeline)
            timeline->Update_window();
    };
    timeline::registerLabelUndo();
}
