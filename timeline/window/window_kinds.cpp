#include "timeline/window/window_kinds.h"

#include "analysis/matrix/live_code_signals.h"
#include "core/window_types.h"
#include "drawing/drawing_overlay.h"
#include "movie/movie_view.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/source/source_movie_window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/instance_label_menu.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/message_bar.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/services.h"
#include "timeline/window/timeline_accessibility.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/movie_accessibility.h"
#include "timeline/window/timeline_window.h"
#include "moviewindow/window_groups.h"
#include "ui/controls/instance_popup_menu.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

class TimelineWindowKind : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        if (Time_Line__* timeline = Class_TiLi(window)) {
            WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(window);
            timeline->Handle_Click_In_Content(where);
            Switch_Instance_Edit_movie_to_Timeline_Selection(*timeline);
        }
        return true;
    }
    void keyDown(WindowRef window, UInt8 character, UInt16, UInt32) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            timeline->Do_Key_Down_in_TimeLine_Window(static_cast<SInt8>(character));
    }
    void mouseMoved(WindowRef window, Point, UInt32) override
    {
        if (Class_TiLi(window))
            FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(0, 0);
    }
    bool setCursor(WindowRef window, Point where) override
    {
        Time_Line__* timeline = Class_TiLi(window);
        return timeline && Handle_over_Time_Line_Window_Cursor_Shape(*timeline, where) != 0;
    }
    void selectAll(WindowRef window) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            timeline->Select_all_rows_and_instances(1);
    }
    void updateWindow(WindowRef window) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            Update_window(*timeline);
    }
    void scheduleAccessibility(NSWindow* window) override { Timeline_Accessibility_Schedule(window); }
    void setUpCustomButtons(WindowRef window) override
    {
        Time_Line__* timeline = Class_TiLi(window);
        if (Window_Super__Timeline__* companion = timeline ? timeline->window_state().window_companion : nullptr)
            companion->Set_Up_Custom_Buttons();
    }
    void setUpScrollingControls(WindowRef window) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            set_up_scrolling_controls(*timeline);
    }
    void scrollerAction(WindowRef window, NSScroller* scroller) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            NSScroller__Respond_timeline(*timeline, scroller);
    }
    bool drawingWaits(WindowRef window) override
    {
        const Time_Line__* timeline = Class_TiLi(window);
        return timeline && timeline->window_state().c_suspend_drawing;
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override
    {
        Time_Line__* timeline = nullptr;
        Get_Window_Object_Ptr(window, &timeline);
        if (!timeline)
            return false;
        timeline->UNDO_or_REDO__from_dictionary_Item(redo);
        return true;
    }
    bool applyInstancePopupLabel(WindowRef window, POPUP_MENU_class__& menu, SInt32 item) override
    {
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            return false;
        const auto text = CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(item));
        Respond_To_Custom_PopUpMenu_In_Instance(*timeline, menu.owner_row, menu.owner_instance, item, text.get());
        Mark_Existing_Labels_In_Custom_Popup_Menu(*timeline, menu.owner_row, menu.owner_instance, menu,
                                                  g_num_menu_items_before_labels + 1);
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
        for (SInt32 n = 0; n < kMostMatrixRecounts && g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating; ++n)
            Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        return true;
    }
    void keepMenuListEdits(WindowRef window) override
    {
        if (Time_Line__* timeline = Class_TiLi(window))
            Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(*timeline);
    }
    SInt32 close(WindowRef window) override { return timelineServices().closeWindow(window); }

private:
    static constexpr SInt32 kMostMatrixRecounts = 1000;
};

class SourceMovieWindowKind : public ForwardingWindowKind<Source_Movie_Class__, Source_Movie_Class_of_Window> {
public:
    void keyDown(WindowRef window, UInt8 character, UInt16 keyCode, UInt32) override
    {
        if (Source_Movie_Class__* source = object(window))
            source->Do_Key_Down(character, keyCode);
    }
    void selectAll(WindowRef window) override
    {
        if (Source_Movie_Class__* source = object(window); source && source->movie_view)
            source->movie_view->selectAll(nullptr);
    }
    NSWindow* closesWith(NSWindow* window) override
    {
        return NSWindow::fromWindowRef(TIMELINE__Window_of_Source_Movie_Window(window->windowRef_()));
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override { return KQDrawingOverlayUndoInWindow(window, redo != 0); }
    // The movie view draws the movie; the window's own drawing is its icon ribbon.
    void updateWindow(WindowRef window) override
    {
        if (Source_Movie_Class__* source = object(window))
            source->MOVIE_ICON_RIBBON___Draw_Whole_Bottom_Ribbon();
    }
    void scheduleAccessibility(NSWindow* window) override { Movie_Accessibility_Schedule(window); }
    Time_Line__* partnerTimeline(void* windowObject) override
    {
        return timelineOfWindow(static_cast<Source_Movie_Class__*>(windowObject)->timeline_window);
    }
};

XLabels_Edit_List_DClass__* labelEditor(WindowRef window)
{
    XLabels_Edit_List_DClass__* editor = nullptr;
    return Get_Window_Object_Ptr(window, &editor) ? editor : nullptr;
}

class LabelEditWindowKind : public ForwardingWindowKind<XLabels_Edit_List_DClass__, labelEditor> {
public:
    void undo(WindowRef window) override
    {
        if (XLabels_Edit_List_DClass__* editor = labelEditor(window))
            editor->Handle_Undo();
    }
    Time_Line__* partnerTimeline(void* windowObject) override
    {
        return static_cast<XLabels_Edit_List_DClass__*>(windowObject)->linkedTimeline();
    }
};

}  // namespace

void registerTimelineWindowKinds()
{
    WINDOW__Register_Kind(TIMELINE_WINDOW, std::make_unique<TimelineWindowKind>());
    WINDOW__Register_Kind(SOURCE_MOVIE_WINDOW, std::make_unique<SourceMovieWindowKind>());
    WINDOW__Register_Kind(BW_XLABELS_EDIT_WINDOW, std::make_unique<LabelEditWindowKind>());
}
