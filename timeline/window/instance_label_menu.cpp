#include "timeline/window/instance_label_menu.h"

#include "analysis/matrix/live_code_signals.h"
#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/legacy/menu_label_toggle.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "movie/organiser_services.h"
#include "objects/label_popup_menus.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/timer.h"
#include "model/timeline/label_paths.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window_state.h"
#include "analysis/matrix/live_code_signals.h"
#include "core/window_types.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/carbon_menus.h"
#include "ui/windows/screen_updates.h"
#include "ui/controls/instance_popup_menu.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

// The idle steps run after a choice in the menu, so that every flagged matrix is counted.
constexpr SInt32 kMostIdleSteps = 1000;

using Path = CFRef<CFMutableArrayRef>;

// Records the item chosen, whatever its action.
class ChosenItem : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x494C424D; }   // 'ILBM'
    bool tryToPerform_with(CFStringRef, NSObject* sender) override
    {
        chosen = dynamic_cast<const NSMenuItem*>(sender);
        return chosen != nullptr;
    }
    const NSMenuItem* chosen = nullptr;
};

// The label path of item `index` (from 0) of a menu below the root: [label, innermost group, ...,
// outermost group], the item's text and then the path from the root down to its menu, reversed.
Path labelPathOf(NSMenu* root, NSMenu* menu, NSInteger index)
{
    MENUS__Get_Heirarchical_Menu_Path(root, menu, static_cast<SInt32>(index + 1));
    Path path = Path::adopt(sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef);
    sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef = nullptr;
    CFArrayAppendValue(path.get(), menu->itemAtIndex(index)->title());
    for (CFIndex a = 0, b = CFArrayGetCount(path.get()) - 1; a < b; ++a, --b)
        CFArrayExchangeValuesAtIndices(path.get(), a, b);
    return path;
}

// Each leaf's label path; every item gets the target.
void collectLeaves(NSMenu* root, NSMenu* menu, ChosenItem* target, std::map<const NSMenuItem*, Path>& leaves)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        item->setTarget(target);
        if (NSMenu* submenu = item->submenu())
            collectLeaves(root, submenu, target, leaves);
        else
            leaves.emplace(item, labelPathOf(root, menu, i));
    }
}

constexpr RGBColor kCommandBlue{0, 0, 60000};
constexpr SInt32 kEditMasterList = 1;
constexpr SInt32 kEditThisInstance = 2;
constexpr SInt32 kEditInstanceNote = 3;

// The visible labels of the instance whose text is the text (exact comparison), in order.
std::vector<SInt32> visibleLabelsWithText(Time_Line__& timeline, SInt32 row, SInt32 instance, CFStringRef text)
{
    std::vector<SInt32> positions;
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    for (std::size_t n = 0; record && n < record->labels.size(); ++n) {
        const xLabels_class__& label = *record->labels[n];
        if (label.visible && label.c_label_cfMut && CFStringCompare(label.c_label_cfMut.get(), text, 0) == kCFCompareEqualTo)
            positions.push_back(static_cast<SInt32>(n + 1));
    }
    return positions;
}

// Text that the menu shows as a line only: empty, or made only of "-" (carriage returns aside).
bool isLineText(CFStringRef text)
{
    const std::string bytes = CFStringToUTF8(text);
    return bytes.find_first_not_of("-\r") == std::string::npos;
}

bool hasText(const SPREAD_SHEET_class__& tree)
{
    for (SInt32 row = 1; row <= tree.c_nu_Rows; ++row) {
        if (tree.Get_Last_NON_Empty_Cell_in_Row(row) > 0)
            return true;
    }
    return false;
}

// The way down to the menu being scanned: the titles of the items whose submenus were entered, those
// menus and the items' numbers (decimal strings), root side first.
CFMutableArrayRef sg__Recursive_Hiearchical_MENU_PATH__Menu_ID__arrayRef = nullptr;
CFMutableArrayRef sg__Recursive_Hiearchical_MENU_PATH__Item_num__arrayRef = nullptr;

void popLast(CFMutableArrayRef array)
{
    if (const CFIndex count = CFArrayGetCount(array))
        CFArrayRemoveValueAtIndex(array, count - 1);
}

// Whether the instance has a visible label without groups whose text is the text.
bool hasUngroupedLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, CFStringRef text)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    for (SInt32 position : visibleLabelsWithText(timeline, row, instance, text)) {
        const CFArrayRef groups = record->labels[static_cast<std::size_t>(position - 1)]->c_LABELS_mut_array.get();
        if (!groups || CFArrayGetCount(groups) <= 1)
            return true;
    }
    return false;
}

// Whether the instance has a visible label of the label path ([label, innermost group, ...],
// limited to the active groups; a label of the text alone for a path without groups), and how many
// of the path's groups that comparison holds.
std::pair<bool, long> visibleLabelOfPath(Time_Line__& timeline, SInt32 row, SInt32 instance, CFArrayRef path)
{
    const auto reduced = Path::adopt(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(path));
    bool has = timeline.XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, instance, reduced.get()) > 0;
    if (!has && CFArrayGetCount(path) == 1)
        has = hasUngroupedLabel(timeline, row, instance, static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0)));
    return {has, reduced ? std::max<long>(CFArrayGetCount(reduced.get()) - 1, 0) : 0};
}

void Recursively_Scan_through_Menu_and_mark_items_matching_labels(NSMenu* menu, WindowRef window, SInt32 row,
                                                                 SInt32 instance)
{
    CFMutableArrayRef titles = sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef;
    CFMutableArrayRef menus = sg__Recursive_Hiearchical_MENU_PATH__Menu_ID__arrayRef;
    CFMutableArrayRef numbers = sg__Recursive_Hiearchical_MENU_PATH__Item_num__arrayRef;
    Time_Line__* timeline = Class_TiLi(window);
    for (NSInteger i = 0; timeline && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        const auto number = static_cast<SInt32>(i + 1);
        if (NSMenu* submenu = item->submenu()) {
            SetItemIcon_v3(menu, number, CFSTR("dot_blank.png"));
            CFArrayAppendValue(titles, item->title());
            CFArrayAppendValue(menus, menu);
            CFArrayAppendValue(numbers, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(number))).get());
            Recursively_Scan_through_Menu_and_mark_items_matching_labels(submenu, window, row, instance);
            continue;
        }
        if (!item->title() || isLineText(item->title()))
            continue;
        const Path path = Path::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(path.get(), item->title());
        for (CFIndex n = CFArrayGetCount(titles); n > 0; --n)
            CFArrayAppendValue(path.get(), CFArrayGetValueAtIndex(titles, n - 1));
        const auto [has, groups] = visibleLabelOfPath(*timeline, row, instance, path.get());
        SetItemIcon_v3(menu, number, has ? CFSTR("dot_blue.png") : CFSTR("dot_blank.png"));
        if (has)
            Underline_path_to_menu_item(menus, numbers, std::min<long>(groups, CFArrayGetCount(menus)));
    }
    popLast(titles);
    popLast(menus);
    popLast(numbers);
}

constexpr double kPopupTimerInterval = 0.001;
constexpr UInt16 kQKeyCode = 12;

// The label path of the highlighted item ([label, innermost group, ..., outermost group]) toggled on
// the instance, the item's mark set again, and what shows the instance brought up to date.
void toggleHighlightedLabel(Popup_Menus_Timer_Record& record)
{
    NSMenuItem* item = record.highlighted;
    NSMenu* menu = item->menu();
    if (!menu)
        return;
    const Path path = labelPathOf(record.root, menu, menu->indexOfItem(item));
    XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702(record.window, record.row, record.instance,
                                                                              path.get());
    if (Time_Line__* timeline = Class_TiLi(record.window)) {
        Mark_Labels_Tree_Menu(record.root, record.window, record.row, record.instance);
        Draw_Visible_Code_Rows_and_Categories_row_First(*timeline, record.row);
        XLABELS__Switch_Front_Edit_Window_To(timeline->ns_window(), record.row, record.instance);
    }
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
}

}  // namespace

void Mark_Labels_Tree_Menu(NSMenu* root, WindowRef window, SInt32 row, SInt32 instance)
{
    CFMutableArrayRef* paths[] = {&sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef,
                                  &sg__Recursive_Hiearchical_MENU_PATH__Menu_ID__arrayRef,
                                  &sg__Recursive_Hiearchical_MENU_PATH__Item_num__arrayRef};
    for (CFMutableArrayRef* path : paths) {
        if (*path)
            CFRelease(*path);
        *path = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    }
    Recursively_Scan_through_Menu_and_mark_items_matching_labels(root, window, row, instance);
    for (CFMutableArrayRef* path : paths) {
        CFRelease(*path);
        *path = nullptr;
    }
}

SInt32 g_POPUP_MENU_CUSTOM_first_time_Timer_is_called = 0;

void TimerAction__popUp_Menus(Popup_Menus_Timer_Record& record)
{
    static bool sg_dont_recurse__TimerAction__popUp_Menus = false;
    if (sg_dont_recurse__TimerAction__popUp_Menus)
        return;
    sg_dont_recurse__TimerAction__popUp_Menus = true;
    const bool command = Command_Key_Real_Time();
    if (ESC_Key()) {
        platform::cancelMenuTracking();
    } else if (TAB_Key()) {
        g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = kPopupMenuTabReentry;
        platform::cancelMenuTracking();
    } else if (command && !record.command_down) {
        if (Key_Is_Down(kQKeyCode)) {
            g_Done_so_QUIT = 1;
            platform::cancelMenuTracking();
            dispatch_async_main([] { NSApplication::sharedApplication()->terminate(); });
        } else if (record.highlighted && record.highlighted->title() && CFStringGetLength(record.highlighted->title()) > 0 &&
                   !record.highlighted->submenu()) {
            toggleHighlightedLabel(record);
        }
    }
    record.command_down = command;
    if (g_POPUP_MENU_CUSTOM_first_time_Timer_is_called) {
        g_POPUP_MENU_CUSTOM_first_time_Timer_is_called = 0;
        Enable_Screen_Updates(-1);
    }
    sg_dont_recurse__TimerAction__popUp_Menus = false;
}

SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(WindowRef tree, WindowRef timeline_window,
                                                                       SInt32 row, SInt32 instance)
{
    const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(tree);
    Time_Line__* timeline = Class_TiLi(timeline_window);
    if (!sheet || !timeline)
        return 0;
    if (!hasText(*sheet)) {
        LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(timeline_window);
        return 0;
    }
    LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(tree);
    SInt32 unused = 0;
    const auto root = CFRef<NSMenu*>::adopt(
        LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(tree, unused));
    if (!root) {
        Msg_cf(KQTranslate(CFSTR("Could not create labels tree."), nullptr));
        return 0;
    }
    const auto target = CFRef<ChosenItem*>::adopt(new ChosenItem);
    std::map<const NSMenuItem*, Path> leaves;
    collectLeaves(root.get(), root.get(), target.get(), leaves);
    Mark_Labels_Tree_Menu(root.get(), timeline_window, row, instance);
    Popup_Menus_Timer_Record record{timeline_window, row, instance, root.get()};
    g_POPUP_MENU_CUSTOM_first_time_Timer_is_called = 1;
    const auto timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
        kPopupTimerInterval, true, [&record](NSTimer*) { TimerAction__popUp_Menus(record); }));
    platform::popUpContextMenu_forView(root.get(), nullptr, 0, [&record](NSMenuItem* item) { record.highlighted = item; });
    if (timer)
        timer->invalidate();
    g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;
    const auto chosen = leaves.find(target->chosen);
    if (chosen != leaves.end())
        XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702(timeline_window, row, instance,
                                                                                  chosen->second.get());
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(Time_Line__& timeline, SInt32 row,
                                                                       SInt32 instance)
{
    WindowRef tree = LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0);
    if (!tree) {
        if (!SPREAD_SHEET_class__::of(timeline.labels_tree_window()))
            timeline.set_labels_tree_window(LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(
                    timeline.window_ref()));
        tree = timeline.labels_tree_window();
    }
    if (!SPREAD_SHEET_class__::of(tree))
        return -1;
    LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(tree, timeline.window_ref(), row, instance);
    Draw_Visible_Code_Rows_and_Categories(timeline);
    return 0;
}

namespace {

// Shows the instance menu and applies the choice; true when Tab ended it.
bool Show_Instance_Menu_Once(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(timeline);
    Instance_POPUP_Derived_POPUP_MENU_Class menu;
    menu.owner_window = timeline.window_ref();
    menu.owner_row = row;
    menu.owner_instance = instance;
    for (CFStringRef command : {CFSTR("Edit master list"), CFSTR("Edit this instance"), CFSTR("Edit instance note")}) {
        menu.Add_Menu_Item_Class(KQTranslate(command, nullptr), 0, 0);
        menu.Set_Menu_Item_Text_colour(menu.Nu_menu_Items(), kCommandBlue);
    }
    for (SInt32 n = 1; n <= 2; ++n)
        menu.Set_Item_dim(n, g_CAPTURING_HD ? 1 : 0);
    menu.Add_Menu_Item_Class(CFSTR("-----"), 0, 0);

    LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(menu, timeline.window_ref(),
                                                                                     kLabelMarkOnce);
    const auto offered = [&menu](CFStringRef text) {
        for (SInt32 n = g_num_menu_items_before_labels + 1; n <= menu.Nu_menu_Items(); ++n) {
            const auto shown = CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(n));
            if (CFStringCompare(shown.get(), text, 0) == kCFCompareEqualTo)
                return true;
        }
        return false;
    };
    bool separated = false;
    if (const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance)) {
        for (const auto& label : record->labels) {
            CFStringRef text = label->c_label_cfMut.get();
            if (!label->visible || !text || offered(text))
                continue;
            if (!separated)
                menu.Add_Menu_Item_Class(CFSTR("------"), 0, 0);
            separated = true;
            menu.Add_Menu_Item_Class(text, kLabelMarkOnce, 0);
            menu.Set_Menu_Item_Text_colour(menu.Nu_menu_Items(), kCommandBlue);
        }
    }
    menu.initial_item = timeline.window_state().last_popup_choice > 0 ? timeline.window_state().last_popup_choice : 1;
    menu.horizontal_offset = -10;
    timeline.window_state().previous_popup_choice = timeline.window_state().last_popup_choice;
    // Label items are added with a mark, so that the menu measures a column for the marks.
    menu.Calculate_menu_Dimensions_and_Set_Up(nullptr);
    Mark_Existing_Labels_In_Custom_Popup_Menu(timeline, row, instance, menu, g_num_menu_items_before_labels + 1);
    menu.Show_Menu();
    const SInt32 choice = menu.Handle_Menu_Choice();
    const auto text = CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(choice));
    Respond_To_Custom_PopUpMenu_In_Instance(timeline, row, instance, choice, text.get());
    return g_POPUP_MENU_CUSTOM_reentry_PROCEDURE == kPopupMenuTabReentry;
}

}  // namespace

SInt32 Do_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    if (instance < 1)
        return 0;
    if (!LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0)) {
        Msg_cf(KQTranslate(CFSTR("Please open or create a labels tree."), nullptr));
        return -1;
    }
    // Tab ends the menu: the next spreadsheet comes forward and the menu shows again.
    while (Show_Instance_Menu_Once(timeline, row, instance)) {
        Flush_Keyboard_Events();
        g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;
        if (const WindowRef next = Get_Next_Window_Of_Type(Front_Window_Of_Type(SPREAD_SHEET_WINDOW), SPREAD_SHEET_WINDOW))
            SelectWindow(next);
    }
    g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;
    // The live code matrices and organisers follow the labels at once, not one window per idle step.
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
    for (SInt32 pass = 0; pass < kMostIdleSteps && g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating; ++pass)
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    return 0;
}

SInt32 Mark_Existing_Labels_In_Custom_Popup_Menu(Time_Line__& timeline, SInt32 row, SInt32 instance,
                                                 POPUP_MENU_class__& menu, SInt32 first)
{
    if (first < 1)
        return -1;
    for (SInt32 n = first; n <= menu.Nu_menu_Items(); ++n) {
        const auto text = CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(n));
        if (isLineText(text.get()))
            continue;
        const auto count = static_cast<SInt32>(visibleLabelsWithText(timeline, row, instance, text.get()).size());
        menu.Set_Menu_Item_Pic(n, Instance_Popup_Label_Mark(count));
    }
    return 0;
}

SInt32 Respond_To_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 choice,
                                               CFStringRef itemText)
{
    timeline.window_state().last_popup_choice = choice != 0 ? choice : timeline.window_state().previous_popup_choice;
    switch (choice) {
    case kEditMasterList:
        Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE();
        return 0;
    case kEditThisInstance:
        DoMenu_Handle_Edit_XLabels_Instance_Window();
        return 0;
    case kEditInstanceNote:
        Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(timeline.window_ref());
        return 0;
    default:
        break;
    }
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (choice <= g_num_menu_items_before_labels || !record || !itemText || isLineText(itemText))
        return 0;
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Single_Row(row, 0);
    const std::vector<SInt32> having = visibleLabelsWithText(timeline, row, instance, itemText);
    if (having.empty() || Shift_Key()) {
        timeline.XLABEL__Add_CF_Array(row, instance, itemText, 1, 1, 1, nullptr);
    } else {
        timeline.Set_XLabel_Visibility_AbsPos(row, instance, having.front(), 0);
        record->labels[static_cast<std::size_t>(having.front() - 1)]->undo_state = 1;
    }
    record->changed();
    Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
    XLABELS__Switch_Front_Edit_Window_To(timeline.ns_window(), row, instance);
    timeline.set_changed_since_save(1);
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline.ns_window());
    return 0;
}
