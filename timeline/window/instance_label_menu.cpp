#include "timeline/window/instance_label_menu.h"

#include "analysis/labels_tree.h"
#include "analysis/spreadsheet/spread_sheet.h"
#include "codewindow/legacy/menu_label_toggle.h"
#include "core/translation.h"
#include "platform/appkit/context_menu.h"
#include "platform/appkit/menu.h"
#include "timeline/model/label_paths.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "ui/alerts.h"

#include <map>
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
    timeline.Draw_Visible_Code_Rows_and_Categories();
    return 0;
}
