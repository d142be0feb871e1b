// Labels master lists: the sheet of label paths (outer groups from column 1, the label last), its
// filled and indented forms, the hierarchical menu made from it, and the label popup of a cell.
#include "spread_sheet.h"

#include "spreadsheet/labels_tree.h"
#include "core/text/styled_text_objects.h"
#include "core/input_state.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/responder.h"
#include "platform/cf/array.h"

#include <algorithm>
#include <map>

namespace {

const CFStringRef kLabelChosen = CFSTR("labelsTreeChoice:");
constexpr SInt32 kRootMenu = 10001;
enum : std::size_t { kLinkID, kMenuID, kLinkPosition, kMenuPosition };

// Keeps the title of the item whose action reaches it.
class LabelChoice : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x4C424C43; }   // 'LBLC'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        const auto* item = dynamic_cast<const NSMenuItem*>(sender);
        if (!item || CFStringCompare(action, kLabelChosen, 0) != kCFCompareEqualTo)
            return false;
        chosen = CFRef<CFStringRef>::retain(item->title());
        return true;
    }
    CFRef<CFStringRef> chosen;
};

bool hasContent(const SPREADSHEET_CELL_class__* cell)
{
    return cell && (cell->c_Movie_Reference || cell->cell_has_Text());
}

CFRef<CFStringRef> text16(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

bool sameIgnoringCase(const std::u16string& line, CFStringRef label)
{
    return CFStringCompare(text16(line).get(), label, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

// The number of leading columns of type Label or Group.
SInt32 treeColumns(const SPREAD_SHEET_class__& sheet)
{
    SInt32 columns = 0;
    while (columns < sheet.c_nu_Columns) {
        const SInt32 type = sheet.Get_Column_TYPE(columns + 1);
        if (type != kColumnLabel && type != kColumnGroup)
            break;
        ++columns;
    }
    return columns;
}

}  // namespace

SInt32 LABELS_TREE__MASTER_LIST___isThisAValidLabelsArrayToAddToTheLabelsTree(CFArrayRef labels)
{
    if (!labels || CFArrayGetCount(labels) < 1)
        return 0;
    const auto label = static_cast<CFStringRef>(CFArrayGetValueAtIndex(labels, 0));
    if (!label || CFGetTypeID(label) != CFStringGetTypeID())
        return 1;
    for (char16_t c : label->characters()) {
        if (std::u16string_view(u":-+.0123456789").find(c) == std::u16string_view::npos)
            return 1;
    }
    return 0;
}

WindowRef LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(SInt32 visibleOnly)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
            sheet && sheet->c_Variation == KQSpreadsheetType_LabelsList && (!visibleOnly || IsWindowVisible(window)))
            return window;
    return nullptr;
}

SInt32 SPREAD_SHEET_class__::Get_Last_NON_Empty_Cell_in_Row(SInt32 row) const
{
    for (SInt32 column = c_nu_Columns; column >= 1; --column)
        if (hasContent(Get_CELL_Ptr(column, row)))
            return column;
    return 0;
}

void SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Fill_Empty_Cells_with_values_Above_so_the_master_can_be_sorted()
{
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (!cell->cell_Is_Empty())
                break;
            for (SInt32 above = row - 1; above >= 1; --above) {
                const std::u16string& text = TXNText(Get_CELL_Ptr(column, above)->c_Text);
                if (!text.empty()) {
                    TXNSetTextUTF16(cell->c_Text, text);
                    break;
                }
            }
        }
    }
}

void SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Remove_redundant_groups_from_Labels_Master_List()
{
    for (SInt32 row = c_nu_Rows; row >= 2; --row) {
        const SInt32 last = Get_Last_NON_Empty_Cell_in_Row(row);
        if (last <= 1 || last != Get_Last_NON_Empty_Cell_in_Row(row - 1))
            continue;
        bool same = true;
        for (SInt32 column = 1; column < last && same; ++column)
            same = TXNText(Get_CELL_Ptr(column, row)->c_Text) == TXNText(Get_CELL_Ptr(column, row - 1)->c_Text);
        if (same)
            LABELS_TREE__MASTER_LIST___Remove_Contents_in_ROW_Up_and_including(row, last - 1);
    }
}

void SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Remove_Contents_in_ROW_Up_and_including(SInt32 row,
                                                                                             SInt32 last_column)
{
    for (SInt32 column = 1; column <= last_column; ++column)
        Clear_Cell(column, row);
}

void SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Clear_Hierarchical_Menu_setup_Links()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            if (SPREADSHEET_CELL_Details* details = cell->existingDetails())
                details->c_Menu_Link = {};
}

void SPREAD_SHEET_class__::MLL___Set_Menu_Item_LINK_ID_and_Position(SInt32 column)
{
    if (c_nu_Rows < 1 || column < 1 || column > c_nu_Columns)
        return;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        auto& link = Get_CELL_Ptr(column, row)->editDetails().c_Menu_Link;
        const SPREADSHEET_CELL_class__* left = Get_CELL_Ptr(column - 1, row);
        link[kLinkID] = left ? left->details().c_Menu_Link[kMenuID] : 0;
        link[kLinkPosition] = left ? left->details().c_Menu_Link[kMenuPosition] : 0;
    }
    SInt32 k = 0, p = 0;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        auto& link = cell->editDetails().c_Menu_Link;
        link[kMenuID] = link[kMenuPosition] = 0;
        if (hasContent(cell)) {
            ++k;
            if (column == 1) {
                c_Next_Link_ID = kRootMenu;
            } else {
                const SPREADSHEET_CELL_class__* left = Get_CELL_Ptr(column - 1, row);
                const SInt32 q = left ? left->details().c_Menu_Link[kMenuPosition] : 0;
                if (q != p || hasContent(left)) {
                    ++c_Next_Link_ID;
                    k = 1;
                    p = q;
                }
            }
            link[kMenuID] = c_Next_Link_ID;
            link[kMenuPosition] = k;
        } else if (row > 1) {
            const auto& above = Get_CELL_Ptr(column, row - 1)->details().c_Menu_Link;
            link[kMenuID] = above[kMenuID];
            link[kMenuPosition] = above[kMenuPosition];
        }
    }
}

void SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS()
{
    LABELS_TREE__MASTER_LIST___Clear_Hierarchical_Menu_setup_Links();
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        MLL___Set_Menu_Item_LINK_ID_and_Position(column);
}

SInt32 SPREAD_SHEET_class__::Dirty_linked_windows_if_menu_list()
{
    if (c_Variation != KQSpreadsheetType_LabelsList)
        return 0;
    if (Time_Line__* timeline = Class_TiLi(LABELS_TREE__MASTER_LIST___Is_this_attached_to_an_existing_window(window_ref)))
        timeline->set_changed_since_save(1);
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(WindowRef window)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return -2;
    if (sheet->c_Variation != KQSpreadsheetType_LabelsList)
        return -3;
    sheet->LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS();
    return 0;
}

NSMenu* LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(WindowRef window,
                                                                                                   SInt32& out)
{
    out = 0;
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet || sheet->c_Variation != KQSpreadsheetType_LabelsList)
        return nullptr;
    const SInt32 columns = treeColumns(*sheet);
    std::map<SInt32, CFRef<NSMenu*>> menus;
    const auto each_cell = [&](const auto& visit) {
        for (SInt32 column = 1; column <= columns; ++column)
            for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row)
                if (const SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row); hasContent(cell))
                    visit(*cell);
    };
    each_cell([&](const SPREADSHEET_CELL_class__& cell) {
        const SInt32 id = cell.details().c_Menu_Link[kMenuID];
        if (!menus.contains(id))
            menus[id] = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Labels")));
        const auto title = CFRef<CFStringRef>::adopt(TXNCopyText(cell.c_Text));
        menus[id]->addItemWithTitle_action_keyEquivalent(title.get(), kLabelChosen, CFSTR(""));
    });
    SInt32 linked = 0;
    each_cell([&](const SPREADSHEET_CELL_class__& cell) {
        const auto& link = cell.details().c_Menu_Link;
        if (link[kMenuID] <= linked)
            return;
        linked = link[kMenuID];
        const auto parent = menus.find(link[kLinkID]);
        if (link[kLinkID] > 0 && link[kLinkPosition] != 0 && parent != menus.end() &&
            link[kLinkPosition] <= parent->second->numberOfItems())
            parent->second->itemAtIndex(link[kLinkPosition] - 1)->setSubmenu(menus[link[kMenuID]].get());
    });
    if (menus.empty())
        return nullptr;
    NSMenu* root = menus.begin()->second.get();
    CFRetain(root);
    return root;
}

SInt32 SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Count_xLabel_CF_in_CELL_y6(SInt32 column, SInt32 row, SInt32,
                                                                                   CFStringRef label)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !label || !cell->cell_has_Text())
        return 0;
    SInt32 count = 0;
    for (const std::u16string& line : SPREADSHEET__Lines(TXNText(cell->c_Text)))
        count += sameIgnoringCase(line, label);
    return count;
}

SInt32 SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Subtract_first_xLabel_CF_from_CELL_y6(SInt32 column,
                                                                                            SInt32 row, SInt32,
                                                                                            CFStringRef label)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !label || !cell->cell_has_Text())
        return 0;
    // Whole lines only, so that removing Pass from "Bypass" and "Pass" takes the second line.
    std::vector<std::u16string> lines = SPREADSHEET__Lines(TXNText(cell->c_Text));
    const auto first = std::find_if(lines.begin(), lines.end(), [label](const auto& line) { return sameIgnoringCase(line, label); });
    if (first == lines.end())
        return 0;
    lines.erase(first);
    std::u16string text;
    for (const std::u16string& line : lines)
        text += (text.empty() ? u"" : u"\r") + line;
    TXNSetTextUTF16(cell->c_Text, std::move(text));
    c_Dirty = 1;
    return 0;
}

SInt32 SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Add_or_Subtract_xLabel_CF_to_CELL_as_necessary_y6(
    SInt32 column, SInt32 row, SInt32 level, CFStringRef label)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Text || !label)
        return 0;
    if (LABELS_TREE__MASTER_LIST___Count_xLabel_CF_in_CELL_y6(column, row, level, label) == 0 || Shift_Key()) {
        if (!TXNIsEmpty(cell->c_Text))
            TXNAppendText(cell->c_Text, u"\r");
        TXNAppendText(cell->c_Text, label->characters());
        c_Dirty = 1;
    } else {
        LABELS_TREE__MASTER_LIST___Subtract_first_xLabel_CF_from_CELL_y6(column, row, level, label);
    }
    TXN_Delete_Zero_Length_Lines(cell->c_Text);
    return 0;
}

SInt32 SPREAD_SHEET_class__::LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(SInt32 column, SInt32 row,
                                                                                     SInt32 level, bool middle_button)
{
    const WindowRef list = LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0);
    if (list == window_ref) {
        SPREADSHEET__Message("This is a labels tree.");
        return -1;
    }
    if (!list) {
        SPREADSHEET__Message("Could not find a labels tree.");
        return -1;
    }
    ::LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(list);
    SInt32 unused = 0;
    const auto root = CFRef<NSMenu*>::adopt(
        LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(list, unused));
    if (!root) {
        SPREADSHEET__Message("Could not create a menu from the labels tree.");
        return -1;
    }
    if (middle_button && Get_Column_TYPE(column) == kColumnGroup) {
        const auto group = CFRef<CFStringRef>::adopt(Get_Column_Title(column));
        for (NSInteger i = root->numberOfItems() - 1; i >= 0 && group; --i)
            if (CFStringCompare(root->itemAtIndex(i)->title(), group.get(), 0) != kCFCompareEqualTo)
                root->removeItemAtIndex(i);
    }
    // Every item, submenus included, reports its title to the choice.
    const auto choice = CFRef<LabelChoice*>::adopt(new LabelChoice);
    const auto target = [&choice](NSMenu* menu, const auto& self) -> void {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            item->setTarget(choice.get());
            if (item->submenu())
                self(item->submenu(), self);
        }
    };
    target(root.get(), target);
    c_Menu_Open = 1;
    platform::popUpContextMenu_forView(root.get(), nullptr);
    c_Menu_Open = 0;
    if (!choice->chosen || !Get_CELL_Ptr(column, row))
        return 0;
    if (Command_Key())
        Clear_Cell(column, row);
    LABELS_TREE__MASTER_LIST___Add_or_Subtract_xLabel_CF_to_CELL_as_necessary_y6(column, row, level, choice->chosen.get());
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    Draw_Content_();
    return 0;
}

SInt32 SPREAD_SHEET_class__::LABELS_MASTER_LIST__Add_Text_To_front_Labels_Master_List_from_column(SInt32 column,
                                                                                                 CFStringRef text)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    const WindowRef list = LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0);
    if (!list) {
        SPREADSHEET__Message("Could not find a labels tree.");
        return 0;
    }
    const auto labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(labels.get(), text);
    const auto group = CFRef<CFStringRef>::adopt(Get_Column_Title(column));
    if (Get_Column_TYPE(column) == kColumnGroup && group && CFStringGetLength(group.get()) > 0)
        CFArrayAppendValue(labels.get(), group.get());
    if (XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(list, labels.get(), 1) == 0) {
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(list, labels.get(), 0);
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(list);
        SPREAD_SHEET_class__::of(list)->c_Dirty = 1;
    }
    return 0;
}
