// Row and instance commands on the front timeline window.
#include "timeline/window/timeline_commands.h"

#include "core/text/bytestrings.h"
#include "core/time.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/timeline_edit_messages.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/progress_simple.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/translation.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <cstdio>
#include <ranges>
#include <string>
#include <vector>

namespace {

constexpr double kTicksPerSecond = 60;
constexpr double kConsecutiveNudgeTicks = 10;
constexpr double kFirstNudge = 0.002;
constexpr double kNudgeGrowth = 0.01;
constexpr double kLargestNudge = 5;

double sg_last_nudge_tick = -kConsecutiveNudgeTicks;
SInt32 sg_consecutive_nudges = 0;


// Remembers the whole timeline as one undo step before a command changes it.
void rememberForUndo(Time_Line__& timeline)
{
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Whole_Timeline(1);
}

double playHead(Time_Line__& timeline)
{
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    return play;
}

// Shifts the instances starting at or after the play-head by the amount the gap gives (the play-head
// and the first such instance's start); one undo step. 0 without a source movie, -1 without such
// an instance.
template <typename Amount>
SInt32 shiftRightOfPlayHead(Amount amount)
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline || !timeline->Get_Source_QuickTime_Movie())
        return 0;
    rememberForUndo(*timeline);
    const double t = playHead(*timeline);
    SInt32 instance = 0, row = 0;
    timeline->INSTANCE__Get_First_instance_After_Time(t, 0, instance, row);
    if (!instance)
        return -1;
    const double shift = amount(timeline->Get_instance_struct_Handle(row, instance)->start_time - t);
    if (shift != 0)
        timeline->INSTANCE__Offset_Instances_by_amount_if_instances_start_time_is_greater_than_reference_time(t, shift, 0);
    timeline->set_changed_since_save(1);
    timeline->Note_Change(kTimelineChangeInstances);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return 0;
}

// The timeline of the front window when it is a timeline window or a source movie window. The main
// window comes first: the analyst works in it, while a source movie window stays in the window list
// just in front of its own timeline, behind a timeline that lies in front of that one.
Time_Line__* frontTimelineOrItsMovie()
{
    NSWindow* main = NSWindow::mainWindow();
    const SInt32 type = windowType_FB(main);
    if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
        return timelineOfWindow(main, TimelineReach::partners);
    SInt32 which = 0;
    return timelineOfWindow(Front_Window_Of_Type(TIMELINE_WINDOW, SOURCE_MOVIE_WINDOW, which), TimelineReach::partners);
}

// Runs the sort on the timeline of the front window as one undo step, reversed with Option held;
// nothing when another window (a sheet, a matrix) is in front of the timelines.
template <typename Sort>
void sortRowsCommand(Sort sort)
{
    const WindowRef front = FrontNonFloatingWindow();
    Time_Line__* timeline = front && windowType_F(front) == TIMELINE_WINDOW ? Class_TiLi(front) : nullptr;
    if (!timeline)
        return;
    rememberForUndo(*timeline);
    sort(*timeline);
    if (GetCurrentKeyModifiers() & optionKey)
        timeline->Sort_TiLi_Rows_Reverse_Order();
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    timeline->set_changed_since_save(1);
}

void nudgeAll(double sign)
{
    const double step = Get_Nudge_Increment();
    Time_Line__* timeline = Front_Timeline();
    if (!timeline || !timeline->Does_TimeLine_Have_Any_visible_Instance())
        return;
    rememberForUndo(*timeline);
    timeline->Shuffle_all_codes_left_right(sign * step);
    timeline->Note_Change(kTimelineChangeInstances);
}

}  // namespace

double Get_Nudge_Increment()
{
    const double now = Secs() * kTicksPerSecond;
    const double since = now - sg_last_nudge_tick;
    sg_consecutive_nudges = since >= 0 && since < kConsecutiveNudgeTicks ? sg_consecutive_nudges + 1 : 0;
    sg_last_nudge_tick = now;
    return std::min(kLargestNudge, kFirstNudge + kNudgeGrowth * sg_consecutive_nudges);
}

void Nudge_all_codes_left()
{
    nudgeAll(-1);
}

void Nudge_all_codes_right()
{
    nudgeAll(1);
}

void Duplicate_Selected_Time_Line_Window_Rows()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return;
    const auto rows = std::views::iota(SInt32{1}, timeline->Number_Code_Rows() + 1);
    const bool anySelected = std::ranges::any_of(
        rows, [timeline](SInt32 row) { return timeline->Get_Handle_to_row_struct(row)->selected != 0; });
    if (!anySelected) {
        Msg(PSTR("Select the rows to duplicate first."));
        return;
    }
    const CFIndex entries = timeline->undo_manager()->entryCount();
    const SInt32 changed = timeline->changed_since_save();
    std::vector<UInt8> selected;
    for (SInt32 row : rows)
        selected.push_back(timeline->Get_Handle_to_row_struct(row)->selected);
    rememberForUndo(*timeline);
    Long_Command_Progress progress(translatedMessage(CFSTR("Duplicating rows")).get(), true);
    if (!timeline->Duplicate_Selected_Time_Line_Window_Rows_Now([&progress](double done) { return progress.Step(done); })) {
        timeline->UNDO__Cancel_Edit(entries);
        timeline->set_changed_since_save(changed);
        for (SInt32 row : rows)
            timeline->Get_Handle_to_row_struct(row)->selected = selected[static_cast<std::size_t>(row - 1)];
        Draw_Visible_Code_Rows_and_Categories(*timeline);
        return;
    }
    timeline->Note_Change(kTimelineChangeRows);
}

SInt32 Nudge_all_instances_on_the_right_of_the_playhead_to_the_right()
{
    const double step = Get_Nudge_Increment();
    return shiftRightOfPlayHead([step](double) { return step; });
}

SInt32 Remove_unused_instance_time_to_the_right_of_playhead()
{
    return shiftRightOfPlayHead([](double gap) { return -gap; });
}

SInt32 Delete_Selected_Time_Line_Window_Rows(WindowRef window)
{
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1;
    // The row name panel of a row that goes closes with it.
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    const row_struct* edited = panel && panel->c_linked_nsWind___ == timeline->ns_window() ? timeline->Get_Handle_to_row_struct(panel->c_linked_row) : nullptr;
    if (edited && edited->selected)
        panel->nsWindow_nib->close();
    rememberForUndo(*timeline);
    timeline->Delete_Selected_Rows();
    return 0;
}

SInt32 Strip_Selected_Instance_Contents(WindowRef window)
{
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1;
    timeline->Handle_Delete_Selected_Instances_with_control_key_Option(1);
    return 0;
}

SInt32 Trim()
{
    if (Time_Line__* timeline = frontTimelineOrItsMovie())
        Show_Timeline_Edit_Problem(timeline->Trim_single_selected_instance());
    return 0;
}

SInt32 Split_Instance_First_Selected_instance_in_Front_Timeline__y702()
{
    return Split_Instance_First_Selected_instance_in_Front_Timeline_v2___y707();
}

SInt32 Split_Instance_First_Selected_instance_in_Front_Timeline_v2___y707()
{
    Time_Line__* timeline = frontTimelineOrItsMovie();
    if (!timeline) {
        Msg(PSTR("Could not find a Timeline window."));
        return -1;
    }
    if (!timeline->Get_Source_QuickTime_Movie())
        return -1;
    SInt32 row = 0, instance = 0;
    timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    if (!instance) {
        Msg(PSTR("Please select an instance in a Timeline."));
        return -1;
    }
    timeline->Deselect_all_instances(0);
    timeline->Set_Instance_Selection(row, instance, 1);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    const double t = playHead(*timeline);
    const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, instance);
    if (t <= record->start_time || t >= record->end_time) {
        Msg(PSTR("Please place the Timeline cursor over the selected instance."));
        return -1;
    }
    rememberForUndo(*timeline);
    timeline->Split_Instance_at_time(row, instance, t);
    timeline->Sort_out_Row_with_Rationalisation(row, 0);
    timeline->set_changed_since_save(1);
    timeline->Note_Change(kTimelineChangeInstances, row);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return 0;
}

void DoMenu_Sort_TiLi_Rows_by_Color()
{
    sortRowsCommand([](Time_Line__& timeline) { timeline.Sort_TiLi_Rows_by_Color(); });
}

void DoMenu_Sort_TiLi_Rows_by_NAME_and_then_by_COLOR()
{
    sortRowsCommand([](Time_Line__& timeline) {
        timeline.Sort_TiLi_Rows_by_Name();
        timeline.Sort_TiLi_Rows_by_Color();
    });
}

void DoMenu_Sort_TiLi_Rows_by_Name()
{
    sortRowsCommand([](Time_Line__& timeline) { timeline.Sort_TiLi_Rows_by_Name(); });
}

void DoMenu_Sort_TiLi_Rows_by_Number_Of_Instances()
{
    sortRowsCommand([](Time_Line__& timeline) { timeline.Sort_TiLi_Rows_by_Number_of_Instances(); });
}

void DoMenu_Reverse_Sort_TiLi_Rows()
{
    sortRowsCommand([](Time_Line__& timeline) { timeline.Sort_TiLi_Rows_Reverse_Order(); });
}

SInt32 DoMenu_Rating_Consistency_Index()
{
    std::vector<WindowRef> timelines;
    for (WindowRef window = GetWindowList(); window && timelines.size() < 2; window = GetNextWindow(window)) {
        if (windowType_F(window) == TIMELINE_WINDOW && timelineOfWindow(window))
            timelines.push_back(window);
    }
    if (timelines.size() < 2) {
        Msg_cf2(CFSTR("At least two Timeline windows need to be open to calculate the rating consistency index and "
                      "at least one row must be selected in each Timeline window."));
        return -1;
    }
    const SInt32 rowA = timelineOfWindow(timelines[0])->First_Selected_Row();
    const SInt32 rowB = timelineOfWindow(timelines[1])->First_Selected_Row();
    if (rowA == 0 || rowB == 0) {
        Msg_cf2(CFSTR("At least one row needs to be selected in the front Timeline window."));
        return -1;
    }
    const double index = Calculate_reliability_index_2_Time_Line_Windows(timelines[0], rowA, timelines[1], rowB);
    char number[32];
    std::snprintf(number, sizeof number, ": %.4f", index);
    const CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, translatedMessage(CFSTR("Rating consistency index")).get()));
    const CFRef<CFStringRef> tail = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(number));
    CFStringAppend(text.get(), tail.get());
    Msg_cf(text.get());
    return 0;
}

namespace {

// The message text followed by the bytes (in the interface encoding).
void showMessageWith(CFStringRef english, const std::string& bytes)
{
    const CFRef<CFMutableStringRef> text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, translatedMessage(english).get()));
    const CFRef<CFStringRef> tail = CFRef<CFStringRef>::adopt(
        CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                static_cast<CFIndex>(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false));
    if (tail)
        CFStringAppend(text.get(), tail.get());
    Msg_cf(text.get());
}

// The front timeline; null, after telling the analyst, when no timeline window is open.
Time_Line__* frontTimelineOrTell()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        Msg(PSTR("Please open a Timeline window first."));
    return timeline;
}

}  // namespace

SInt32 DoMenu_Show_Unique_Labels()
{
    Time_Line__* timeline = frontTimelineOrTell();
    if (!timeline)
        return -1;
    timeline->Create_Structure_list_of_UNIQUE_instance_labels();
    timeline->Sort_Alphabetically_Structure_list_of_instance_labels();
    std::string list;
    for (const auto& label : timeline->unique_labels())
        list += (list.empty() ? "" : ", ") + label.name;
    if (list.empty())
        Msg_cf2(CFSTR("The front timeline has no labels."));
    else
        showMessageWith(CFSTR("Unique labels: "), list);
    return 0;
}

namespace {

// The first selected row of the timeline and the text the user typed for it: false (with a message
// when there is no timeline or no selected row) when there is nothing to do.
bool askForRowText(Time_Line__* timeline, ConstStr255Param prompt, SInt32& row, std::string& text)
{
    if (!timeline) {
        Msg(PSTR("Please open a Timeline window first."));
        return false;
    }
    row = timeline->First_Selected_Row();
    if (row == 0) {
        Msg_cf2(CFSTR("At least one row needs to be selected in the front Timeline window."));
        return false;
    }
    Str255 typed{};
    if (Get_Simple_Dialog_Input_CC__v2_1010(prompt, 0, typed) != kSimpleInputOK)
        return false;
    text.assign(reinterpret_cast<const char*>(typed + 1), typed[0]);
    return true;
}

}  // namespace

SInt32 DoMenu_Select_Instances_by_Labels()
{
    Time_Line__* timeline = Front_Timeline();
    SInt32 row = 0;
    std::string terms;
    if (!askForRowText(timeline, PSTR("Labels joined by OR, AND and NOT:"), row, terms))
        return timeline && row ? 0 : -1;
    SInt32 count = 0;
    timeline->Select_Instances_by_Organised_Row(row, timeline::qualifiersFromWords(terms), count);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    showMessageWith(CFSTR("Instances selected: "), std::to_string(count));
    return 0;
}

SInt32 DoMenu_Highlight_Instances_with_Label()
{
    Time_Line__* timeline = Front_Timeline();
    SInt32 row = 0;
    std::string label;
    if (!askForRowText(timeline, PSTR("Label:"), row, label))
        return timeline && row ? 0 : -1;
    timeline->Set_HighLight_Flag_for_instances(row, label);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return 0;
}

SInt32 DoMenu_Fit_Row_Name_Column()
{
    Time_Line__* timeline = frontTimelineOrTell();
    if (!timeline)
        return -1;
    Set_Category_list_width_to_max_category_name(*timeline);
    Update_window(*timeline);
    return 0;
}

SInt32 DoMenu_Order_Timeline_and_Movie()
{
    Time_Line__* timeline = frontTimelineOrTell();
    if (!timeline)
        return -1;
    return timeline->Move_Attached_or_Time_Line_behind_Each_other();
}
