// The labels popup menu of a clip in the drawn form: "Edit master list", then the labels of the
// organiser's labels menu list, marked where the clip has them.
#include "core/flags.h"
#include "core/text/string_conversions.h"
#include "moviemaking/organiser/organiser_master_list_editor.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "organiser_master_list_editor.h"
#include "organiser_window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/instance_popup_menu.h"
#include "ui/controls/drawn_popup_menu.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

SInt32 Movie_Organiser_Window__::Do_Custom_PopUpMenu_In_Instance(SInt32 row, SInt32 clip)
{
    if (row <= 0 || clip <= 0)
        return -1;
    c_previous_popup_choice = c_last_popup_choice;
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    Instance_POPUP_Derived_POPUP_MENU_Class menu;
    menu.owner_window = c_window;
    menu.owner_row = row;
    menu.owner_instance = clip;
    const CFRef<CFStringRef> edit = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Edit master list")));
    menu.Add_Menu_Item_Class(edit ? edit.get() : CFSTR("Edit master list"), 0, 0);
    menu.Set_Menu_Item_Text_colour(1, RGBColor{0, 0, 60000});
    menu.Set_Item_dim(1, windowType_F(FrontWindow_64_32()) == INSTANCE_SEQUENCER_WINDOW || g_CAPTURING_HD ? 1 : 0);
    menu.Add_Menu_Item_Class(CFSTR("-----"), 0, 0);
    menu.Set_Item_dim(2, g_CAPTURING_HD ? 1 : 0);
    // The labels follow the two items above: fewer fixed items than the timeline's menu has.
    const SInt32 fixedItems = g_num_menu_items_before_labels;
    g_num_menu_items_before_labels = fixedItems - 2;
    Create_Menu_Items_from_Master_Labels_List_Text_String(menu, c_popup_menu_list_STORAGE_Hnd, kLabelMarkOnce);
    menu.initial_item = c_last_popup_choice > 0 ? c_last_popup_choice : 1;
    menu.horizontal_offset = -10;
    // Label items are added with a mark, so that the menu measures a column for the marks.
    menu.Calculate_menu_Dimensions_and_Set_Up(nullptr);
    Mark_Existing_Labels_In_Custom_Popup_Menu(row, clip, menu, g_num_menu_items_before_labels + 1);
    menu.Show_Menu();
    const SInt32 choice = menu.Handle_Menu_Choice();
    Respond_To_Custom_PopUpMenu_In_Instance(choice, menu);
    g_num_menu_items_before_labels = fixedItems;
    g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;
    return 0;
}

SInt32 Movie_Organiser_Window__::Respond_To_Custom_PopUpMenu_In_Instance(SInt32 item, POPUP_MENU_class__& menu)
{
    if (item == 0) {
        c_last_popup_choice = c_previous_popup_choice;
        return 0;
    }
    c_last_popup_choice = item;
    if (item == 1) {
        Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER();
        return 0;
    }
    if (item <= g_num_menu_items_before_labels)
        return 0;
    Str255 text{};
    menu.GetMenuItemText_pStr(item, text);
    Toggle_Label_of_Instance(menu.owner_row, menu.owner_instance, text, (GetCurrentKeyModifiers() & shiftKey) != 0);
    Draw_All_Instances_In_Row(menu.owner_row);
    synchronizeLinkedInstanceSequencer();
    return 0;
}

SInt32 Movie_Organiser_Window__::Mark_Existing_Labels_In_Custom_Popup_Menu(SInt32 row, SInt32 clip, POPUP_MENU_class__& menu,
                                                                          SInt32 first)
{
    if (first < 1 || first > menu.Nu_menu_Items() + 1)
        return -1;
    for (SInt32 n = first; n <= menu.Nu_menu_Items(); ++n) {
        Str255 text{};
        menu.GetMenuItemText_pStr(n, text);
        if (std::all_of(text + 1, text + 1 + text[0], [](UInt8 c) { return c == '-'; }))
            continue;
        menu.Set_Menu_Item_Pic(n, Instance_Popup_Label_Mark(Count_number_of_Matching_Visible_String_Labels_in_Instance(row, clip, text)));
    }
    return 0;
}
