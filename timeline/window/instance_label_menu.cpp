#include "timeline/window/instance_label_menu.h"

#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/legacy/menu_label_toggle.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/translation.h"
#include "movie/organiser_services.h"
#include "platform/appkit/context_menu.h"
#include "platform/appkit/menu.h"
#include "model/timeline/label_paths.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/alerts.h"
#include "ui/menu_list_text.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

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

// Each leaf's path [label, innermost group, ..., outermost group]; every item gets the target.
void collectLeaves(NSMenu* menu, std::vector<CFStringRef>& groups, ChosenItem* target,
                   std::map<const NSMenuItem*, Path>& leaves)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        item->setTarget(target);
        if (NSMenu* submenu = item->submenu()) {
            groups.push_back(item->title());
            collectLeaves(submenu, groups, target, leaves);
            groups.pop_back();
            continue;
        }
        Path path = Path::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(path.get(), item->title());
        for (auto group = groups.rbegin(); group != groups.rend(); ++group)
            CFArrayAppendValue(path.get(), *group);
        leaves.emplace(item, std::move(path));
    }
}

const CFStringRef kInstanceMenuAction = CFSTR("instanceMenuItem:");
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

NSMenuItem* addItem(NSMenu* menu, CFStringRef title, ChosenItem* target)
{
    const auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(title, kInstanceMenuAction, CFSTR("")));
    item->setTarget(target);
    menu->addItem(item.get());
    return item.get();
}

bool hasText(const SPREAD_SHEET_class__& tree)
{
    for (SInt32 row = 1; row <= tree.c_nu_Rows; ++row) {
        if (tree.Get_Last_NON_Empty_Cell_in_Row(row) > 0)
            return true;
    }
    return false;
}

}  // namespace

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
    std::vector<CFStringRef> groups;
    collectLeaves(root.get(), groups, target.get(), leaves);
    for (const auto& [item, path] : leaves) {
        const auto reduced = Path::adopt(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(path.get()));
        const bool has =
            timeline->XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, instance, reduced.get()) > 0;
        const_cast<NSMenuItem*>(item)->setState(has ? NSOnState : NSOffState);
    }
    platform::popUpContextMenu_forView(root.get(), nullptr);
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
        if (!SPREAD_SHEET_class__::of(timeline.labels_tree_window))
            timeline.labels_tree_window =
                LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(
                    timeline.window_ref);
        tree = timeline.labels_tree_window;
    }
    if (!SPREAD_SHEET_class__::of(tree))
        return -1;
    LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(tree, timeline.window_ref, row, instance);
    Draw_Visible_Code_Rows_and_Categories(timeline);
    return 0;
}

SInt32 Do_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    if (instance < 1)
        return 0;
    if (!LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0)) {
        Msg_cf(KQTranslate(CFSTR("Please open or create a labels tree."), nullptr));
        return -1;
    }
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(timeline);
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    const auto target = CFRef<ChosenItem*>::adopt(new ChosenItem);
    for (CFStringRef command : {CFSTR("Edit master list"), CFSTR("Edit this instance"), CFSTR("Edit instance note")})
        addItem(menu.get(), KQTranslate(command, nullptr), target.get());
    for (NSInteger n = 0; n < 2; ++n)
        menu->itemAtIndex(n)->setEnabled(!g_CAPTURING_HD);
    addItem(menu.get(), CFSTR("-----"), target.get())->setEnabled(false);

    std::vector<CFRef<CFStringRef>> offered;
    for (const MENU_LIST__Item& listed : Create_Menu_Items_from_Master_Labels_List_Text_String(timeline.menu_list_text)) {
        offered.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(listed.title)));
        addItem(menu.get(), offered.back().get(), target.get())->setEnabled(listed.choosable);
    }
    const auto offers = [&offered](CFStringRef text) {
        return std::any_of(offered.begin(), offered.end(),
                           [text](const auto& o) { return CFStringCompare(o.get(), text, 0) == kCFCompareEqualTo; });
    };
    bool separated = false;
    if (const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance)) {
        for (const auto& label : record->labels) {
            CFStringRef text = label->c_label_cfMut.get();
            if (!label->visible || !text || offers(text))
                continue;
            if (!separated)
                addItem(menu.get(), CFSTR("------"), target.get())->setEnabled(false);
            separated = true;
            offered.push_back(CFRef<CFStringRef>::retain(text));
            addItem(menu.get(), text, target.get());
        }
    }
    for (NSInteger n = g_num_menu_items_before_labels; n < menu->numberOfItems(); ++n) {
        NSMenuItem* item = menu->itemAtIndex(n);
        if (isLineText(item->title()))
            continue;
        const std::size_t has = visibleLabelsWithText(timeline, row, instance, item->title()).size();
        item->setState(has == 0 ? NSOffState : has == 1 ? NSOnState : NSMixedState);
    }
    platform::popUpContextMenu_forView(menu.get(), nullptr);
    if (const NSMenuItem* chosen = target->chosen)
        Respond_To_Custom_PopUpMenu_In_Instance(timeline, row, instance,
                                                static_cast<SInt32>(menu->indexOfItem(chosen)) + 1, chosen->title());
    return 0;
}

SInt32 Respond_To_Custom_PopUpMenu_In_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 choice,
                                               CFStringRef itemText)
{
    switch (choice) {
    case kEditMasterList:
        Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE();
        return 0;
    case kEditThisInstance:
        DoMenu_Handle_Edit_XLabels_Instance_Window();
        return 0;
    case kEditInstanceNote:
        Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(timeline.window_ref);
        return 0;
    default:
        break;
    }
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (choice <= g_num_menu_items_before_labels || !record || !itemText || isLineText(itemText))
        return 0;
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref);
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
    XLABELS__Switch_Front_Edit_Window_To(timeline.ns_window, row, instance);
    timeline.changed_since_save = 1;
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline.ns_window);
    return 0;
}
