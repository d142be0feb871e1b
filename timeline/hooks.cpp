#include "timeline/hooks.h"

#include "core/hooks.h"
#include "timeline/time_line.h"
#include "ui/hooks.h"
#include "ui/window_registry.h"

void registerTimelineHooks()
{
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
}
