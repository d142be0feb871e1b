#include "timeline/hooks.h"

#include "core/hooks.h"
#include "timeline/instance_adjustments_dialog.h"
#include "timeline/label_edit_undo.h"
#include "timeline/label_edit_window.h"
#include "timeline/time_line.h"
#include "timeline/window_change_observer.h"
#include "timeline/window_closing.h"
#include "timeline/window_timeline.h"
#include "ui/hooks.h"
#include "ui/select_all.h"
#include "ui/window_registry.h"

void registerTimelineHooks()
{
    registerTimelineWindowClosing();
    registerInstanceAdjustmentsClosing();
    WINDOW__Set_Select_All(TIMELINE_WINDOW, [](WindowRef window) {
        if (Time_Line__* timeline = Class_TiLi(window))
            timeline->Select_all_rows_and_instances(1);
    });
    TIMELINE_WINDOW__observe_timeline_changes();
    uiHooks().timelineWindowOfMovieWindow = [](NSWindow* window) {
        return NSWindow::fromWindowRef(TIMELINE__Window_of_Source_Movie_Window(window->windowRef_()));
    };
    coreHooks().redrawTimelineWindow = [](NSWindow* window) {
        Time_Line__* timeline = nullptr;
        Get_Window_Object_Ptr(window, &timeline);
        if (timeline)
            timeline->Update_window();
    };
    uiHooks().undoOrRedoTimelineWindow = [](NSWindow* window, SInt32 redo) {
        Time_Line__* timeline = nullptr;
        Get_Window_Object_Ptr(window, &timeline);
        if (!timeline)
            return false;
        timeline->UNDO_or_REDO__from_dictionary_Item(redo);
        return true;
    };

    // ---- Label edit windows ----
    timeline::registerLabelUndo();
    uiHooks().baseClassWindowButtons = [](WindowRef window) -> INDEX_class* {
        XLabels_Edit_List_DClass__* editor = nullptr;
        return Get_Window_Object_Ptr(window, &editor) && editor ? &editor->buttons : nullptr;
    };
    uiHooks().baseClassRibbonColour = [](WindowRef window, RGBColor& colour) {
        XLabels_Edit_List_DClass__* editor = nullptr;
        if (!Get_Window_Object_Ptr(window, &editor) || !editor)
            return false;
        colour = editor->ribbon_colour;
        return true;
    };
}
