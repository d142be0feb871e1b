// Selection of rows, clips and row pictures in an organiser window, the playback-speed menu and
// the deletion of selected clips.
#include "core/console.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/text/translation.h"
#include "instance_text_window.h"
#include "organiser_layout.h"
#include "organiser_popup.h"
#include "ui/controls/drawn_popup_menu.h"
#include "organiser_static_text_movie.h"
#include "organiser_window.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/port_accessors.h"
#include "ui/row_name_editing.h"
#include "ui/windows/screen_updates.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

SInt32 Movie_Organiser_Window__::Set_Row_Selection(SInt32 row, SInt32 on)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(CFSTR("Row >> Set_Row_Selection"));
        return -1;
    }
    r->selected = on;
    for (const auto& clip : r->c_Instances_index)
        clip->c_selected = on;
    return 0;
}

SInt32 Movie_Organiser_Window__::Set_Row_Only_Selection(SInt32 row, SInt32 on)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(CFSTR("Row >> Set_Row_Selection"));
        return -1;
    }
    r->selected = on;
    return 0;
}

SInt32 Movie_Organiser_Window__::Handle_Click_in_Display_Area__FinishUp()
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (Get_Row(row)->selected)
            Set_Row_Selection(row, 1);
    }
    FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(c_window);
    return 0;
}

SInt32 Movie_Organiser_Window__::Get_Instance_Clicked_in(Point where, SInt32& row, SInt32& clip) const
{
    clip = 0;
    row = Get_Row_Point_is_In(where);
    if (row < 1)
        return 0;
    std::vector<Rect> rects;
    if (!Get_Row(row)) {
        Bug(CFSTR("No Get_Instance_Clicked_in"));
        return -1;
    }
    Get_Instance_Rects_for_row(row, rects);
    for (size_t i = 1; i < rects.size(); ++i) {
        if (Organiser_Point_In(rects[i], where)) {
            clip = static_cast<SInt32>(i);
            break;
        }
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::Get_Instance_Selection(SInt32 row, SInt32 clip) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(CFSTR("No row ptr - Set_Instance_Selection"));
        return 0;
    }
    if (clip < 1) {
        Bug(CFSTR("instance < 1 Set_Instance_Selection."));
        return -1;
    }
    const INSTANCE_class_Movie_Organiser* c = r->Get_Instance(clip);
    if (!c) {
        Bug(CFSTR("instance >> Get_Instance_Selection."));
        return 0;
    }
    return c->c_selected;
}

SInt32 Movie_Organiser_Window__::Set_Instance_Times(SInt32 row, SInt32 clip, double start, double end)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(CFSTR("No row ptr - Set_Instance_Times"));
        return -1;
    }
    return r->Set_Instance_Times(clip, start, end);
}

SInt32 Movie_Organiser_Window__::Deselect_All_Instances()
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        Deselect_All_Instances_In_Row(row);
    return 0;
}

SInt32 Movie_Organiser_Window__::Deselect_All_Instances_In_Row(SInt32 row)
{
    if (ROW_movie_organiser* r = Get_Row(row)) {
        for (const auto& clip : r->c_Instances_index)
            clip->c_selected = 0;
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::INSTANCE_SELECTED_VISIBLE_Count()
{
    SInt32 count = 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        ROW_movie_organiser* r = Get_Row(row);
        if (!r->visible)
            continue;
        for (const auto& clip : r->c_Instances_index) {
            clip->c_undo_row = 0;
            clip->c_undo_position = 0;
            count += clip->c_selected ? 1 : 0;
        }
    }
    return count;
}

SInt32 Movie_Organiser_Window__::INSTANCE_SELECTED_VISIBLE_Set_Playback_Rate(double rate)
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        ROW_movie_organiser* r = Get_Row(row);
        if (!r->visible)
            continue;
        for (const auto& clip : r->c_Instances_index) {
            if (clip->c_active && clip->c_selected)
                clip->c_playback_rate = rate;
        }
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::Selected_Instances__Delete()
{
    const SInt32 count = INSTANCE_SELECTED_VISIBLE_Count();   // also forgets old undo places
    if (count == 0)
        return 0;
    Permanently_delete_Invisible_Rows();
    c_redo_delete_IDs.clear();
    Prepare_Undo(kUndoOrganiserClipsDeleted, c_window);
    const SInt32 suspended = c_purge_suspended;
    c_purge_suspended = 1;
    Disable_Screen_Updates(100);
    const SInt32 rows = Nu_Rows();
    for (SInt32 row = 1; row <= rows; ++row)
        Selected_Instances__Delete_in_ROW(row);
    Calculate_maximum_time_for_all_instances_in_a_row();
    Recalculate_row___Tops_Numbers();
    Draw_Content_();
    Update_Vertical_ScrollBar();
    synchronizeLinkedInstanceSequencer();
    Enable_Screen_Updates(100);
    c_purge_suspended = suspended;
    return count;
}

SInt32 Movie_Organiser_Window__::Redo_Delete_Clips()
{
    if (c_redo_delete_IDs.empty())
        return 0;
    const std::vector<std::string> ids = std::move(c_redo_delete_IDs);
    c_redo_delete_IDs.clear();
    Deselect_All_Rows();
    Deselect_All_Instances();
    for (const std::string& text : ids) {
        Str255 id{};
        id[0] = static_cast<UInt8>(std::min<size_t>(text.size(), 255));
        std::copy_n(text.begin(), id[0], id + 1);
        SInt32 row = 0;
        SInt32 clip = 0;
        Find_Instance_with_Unique_ID(id, &row, &clip);
        if (clip > 0 && Is_Row_Visible(row))
            Set_Instance_Selection(row, clip, 1);
    }
    return Selected_Instances__Delete();
}

// ---- Row pictures and ticks ----

SInt32 Movie_Organiser_Window__::Set_Row_Pict_Selection(SInt32 row, SInt32 on)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(row < 1 ? CFSTR("row < 1 Set_Row_Pict_Selection") : CFSTR("row > Set_Row_Pict_Selection"));
        return -1;
    }
    r->c_pict_selected = on;
    return 0;
}

SInt32 Movie_Organiser_Window__::Get_Row_Pict_Selection(SInt32 row) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(row < 1 ? CFSTR("row < 1 Set_Row_Pict_Selection") : CFSTR("row > Set_Row_Pict_Selection"));
        return 0;
    }
    return r->c_pict_selected;
}

SInt32 Movie_Organiser_Window__::Deselect_All_main_PICTs()
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        Get_Row(row)->c_pict_selected = 0;
    return 0;
}

SInt32 Movie_Organiser_Window__::Handle_Click_in_main_PICT(SInt32 row)
{
    Deselect_All_main_PICTs();
    Deselect_All_Instances();
    Deselect_All_Rows();
    if (Set_Row_Pict_Selection(row, 1) != 0)
        return 0;
    Scroll_Row_into_view_if_Necessary(row, 1);
    Draw_Content_();
    return 0;
}

SInt32 Movie_Organiser_Window__::Is_Row_Box_Ticked(SInt32 row) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(row < 1 ? CFSTR("row < 1 - Handle_Click_In_Tick_Box") : CFSTR("row>> Handle_Click_In_Tick_Box - org"));
        return 0;
    }
    return r->c_ticked;
}

SInt32 Movie_Organiser_Window__::Set_custom_pic_duration_for_all_Ticked_Rows_to(double seconds)
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (Get_Row(row)->c_ticked)
            Get_Row(row)->c_pic_duration = seconds;
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::Handle_Click_in_main_PICT_adjust_height_of_row(SInt32 row, Point press, UInt32 modifiers)
{
    if (Get_Row_Type(row) != MOVIE_ORGANISER_ROW_TYPE__PICTURE)
        return 0;
    Deselect_All_main_PICTs();
    Set_Row_Pict_Selection(row, 1);
    const WindowRef window = c_window;
    const SInt32 start = Get_Row_Height(row);
    SInt16 lastV = press.v;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        Point now{};
        GetGlobalMouse(&now);
        GlobalToLocal_64_32(now, NSWindow::fromWindowRef(window));
        if (now.v == lastV)
            continue;
        lastV = now.v;
        const SInt32 height = std::max<SInt32>(20, start + now.v - press.v);
        for (SInt32 n = 1; n <= Nu_Rows(); ++n) {
            if (n == row || ((modifiers & cmdKey) && Get_Row_Type(n) == MOVIE_ORGANISER_ROW_TYPE__PICTURE))
                Set_Row_Height(n, height);
        }
        Recalculate_row___Tops_Numbers();
        c_needs_saving = 1;
        Draw_Content_();
    }
    return 0;
}

namespace {

SInt32 gLastTimeChoice = 0;   // the item chosen last in a picture row's time menu, for every organiser

CFRef<CFStringRef> withTime(CFStringRef english, const char* joint, double seconds)
{
    const CFRef<CFStringRef> word = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", seconds);
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(CFStringToUTF8(word.get()) + joint + number + (joint[0] == ' ' ? ")" : "")));
}

}  // namespace

SInt32 Movie_Organiser_Window__::Handle_Popup_menu_Time_Choice_for_pic_row(SInt32 row)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r)
        return -1;
    Deselect_All_Instances();
    Deselect_All_Rows();
    Set_Row_Selection(row, 1);
    Draw_Content_();
    const double preference = Organiser_Picture_Time_Preference();
    const double current = r->c_pic_duration > 0 ? r->c_pic_duration : preference;
    const CFRef<CFStringRef> copy = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("copy")));
    const CFRef<CFStringRef> now = withTime(CFSTR("current"), "  (", current);
    const CFRef<CFStringRef> standard = withTime(CFSTR("default"), "  (", preference);
    const CFRef<CFStringRef> all = withTime(CFSTR("set all ticked to"), ": ", current);
    std::vector<Drawn_Popup_Item> items{{copy.get(), false}, {CFSTR("--")}, {now.get()}, {standard.get()},
                                        {all.get()}, {CFSTR("--")}};
    static const CFStringRef kTimes[] = {CFSTR("0.10"), CFSTR("0.20"), CFSTR("0.30"), CFSTR("0.40"),
                                         CFSTR("0.50"), CFSTR("0.75"), CFSTR("1.00"), CFSTR("1.50"),
                                         CFSTR("2.00"), CFSTR("3.00"), CFSTR("5.00"), CFSTR("10.0"),
                                         CFSTR("15.0"), CFSTR("20.0"), CFSTR("30.0"), CFSTR("60.0")};
    for (CFStringRef time : kTimes)
        items.push_back({time});
    const SInt32 chosen = Drawn_Popup_Choice(items, gLastTimeChoice, -10);
    if (chosen == 0)
        return 0;
    gLastTimeChoice = chosen;
    if (chosen >= 7)
        r->c_pic_duration = std::atof(CFStringToUTF8(kTimes[chosen - 7]).c_str());
    else if (chosen == 5)
        Set_custom_pic_duration_for_all_Ticked_Rows_to(current);
    else if (chosen == 4)
        r->c_pic_duration = 0;
    if (chosen >= 4)
        c_needs_saving = 1;
    Draw_Content_();
    return 0;
}

SInt32 Movie_Organiser_Window__::Handle_Popup_Menu_In_ROW_TITLE(SInt32 row)
{
    static bool showing = false;
    if (showing)
        return 0;
    showing = true;
    static const CFStringRef kItems[] = {CFSTR("Edit row"), CFSTR("Add row"), CFSTR("Play selected instances"),
                                         CFSTR("Delete selected rows"), CFSTR("Duplicate selected rows"),
                                         CFSTR("Make static text movie of row"),
                                         CFSTR("Make static text movie of all rows")};
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Organiser_Popup_Item> items;
    for (CFStringRef item : kItems) {
        titles.push_back(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(item)));
        items.push_back({titles.back().get()});
    }
    if (c_last_row_title_popup_item >= 1 && c_last_row_title_popup_item <= static_cast<SInt32>(items.size()))
        items[static_cast<size_t>(c_last_row_title_popup_item - 1)].ticked = true;
    const SInt32 chosen = Organiser_Popup_Choice(items);
    showing = false;
    if (chosen < 1)
        return 0;
    c_last_row_title_popup_item = chosen;
    switch (chosen) {
    case 1: Do_Change_Category_Name_Dialog_MOVIE_ORGQANIZER(row); break;
    case 2: Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, row, 1); break;
    case 3: PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(1, false); break;
    case 4: Delete_Selected_Rows(); break;
    case 5: Duplicate_Selected_Rows(); break;
    case 6: MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(*this, row); break;
    default: MOVIE_ORGANISER__Make_Static_Text_Movie_of_All_Rows(*this); break;
    }
    if (IsValidWindowPtr(c_window))
        Draw_Content_();
    return 0;
}

// ---- Playback speed ----

SInt32 Movie_Organiser_Window__::PopUp_Menu_Set_PlayBack_Speed_value_for_Instance__1002(SInt32 row, SInt32 clip)
{
    if (INSTANCE_SELECTED_VISIBLE_Count() == 0) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Please select an instance.")));
        Msg_cf(text.get());
        return -1;
    }
    INSTANCE_class_Movie_Organiser* target = row > 0 && clip > 0 ? Get_Instance(row, clip) : nullptr;
    if (row == 0 && clip == 0 && INSTANCE_SELECTED_VISIBLE_Count() == 1) {
        SInt32 r = 0;
        SInt32 c = 0;
        INSTANCE_SELECTED_VISIBLE_Get_First(&r, &c);
        target = r > 0 ? Get_Instance(r, c) : nullptr;
    }
    const double current = target ? target->c_playback_rate : 0;
    const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("playback speed")));
    const CFRef<CFStringRef> normal = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("default")));
    std::vector<Organiser_Popup_Item> items{{title.get(), false}, {normal.get(), true, current < 0.1}, {CFSTR("--")}};
    static const CFStringRef kPercent[] = {CFSTR("10%"), CFSTR("20%"), CFSTR("30%"), CFSTR("40%"), CFSTR("50%"),
                                           CFSTR("60%"), CFSTR("70%"), CFSTR("80%"), CFSTR("90%"), CFSTR("100%")};
    for (int n = 1; n <= 10; ++n)
        items.push_back({kPercent[n - 1], true, std::fabs(current - n / 10.0) < 1e-9});
    const SInt32 chosen = Organiser_Popup_Choice(items);
    if (chosen != 2 && chosen < 4)
        return 0;   // dismissed, or the title or separator: the rates stay as they are
    const double rate = chosen == 2 ? 0 : (chosen - 3) / 10.0;
    if (target)
        target->c_playback_rate = rate;
    else
        INSTANCE_SELECTED_VISIBLE_Set_Playback_Rate(rate);
    c_needs_saving = 1;
    return 0;
}
