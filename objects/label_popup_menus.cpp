#include "objects/label_popup_menus.h"

#include "core/input_state.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/text/styled_text.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/controls/drawn_popup_menu.h"
#include "core/logging.h"
#include "core/text/menu_list_text.h"
#include "ui/windows/window_registry.h"

#include <string>
#include <vector>

namespace {

constexpr RGBColor kTitleRed{65535, 0, 0};
const CFStringRef kSheetSeparator = CFSTR("-------");

CFRef<CFStringRef> stringOf(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

// The labels master lists with at least one column and one row, front first; a spreadsheet window
// without its sheet stops the walk (false).
bool labelsMasterLists(std::vector<SPREAD_SHEET_class__*>& lists)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != SPREAD_SHEET_WINDOW)
            continue;
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            return false;
        if (sheet->c_Variation == KQSpreadsheetType_LabelsList && sheet->c_nu_Columns >= 1 && sheet->c_nu_Rows >= 1)
            lists.push_back(sheet);
    }
    return true;
}

// The non-empty cells of column 1, row by row.
std::vector<CFRef<CFStringRef>> labelsOf(const SPREAD_SHEET_class__& sheet)
{
    std::vector<CFRef<CFStringRef>> labels;
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        if (const std::u16string& text = TXNText(sheet.Get_CELL_Ptr(1, row)->c_Text); !text.empty())
            labels.push_back(stringOf(text));
    return labels;
}

const std::string* menuListTextOf(WindowRef window)
{
    switch (windowType_F(window)) {
    case TIMELINE_WINDOW:
        if (const Time_Line__* timeline = timelineOfWindow(window))
            return &timeline->menu_list_text();
        break;
    case MOVIE_ORGANISER_WINDOW:
        if (const Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window))
            return &organiser->c_popup_menu_list_STORAGE_Hnd;
        break;
    default:
        XBLogWarning("Unknow window for GMIFTMLLTS");
        return nullptr;
    }
    XBLogWarning("zero text.");
    return nullptr;
}

}  // namespace

void Add_Timeline_Code_names_to_popUp_Menu(POPUP_MENU_class__& menu, WindowRef window)
{
    const Time_Line__* timeline = windowType_F(window) == TIMELINE_WINDOW ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        const auto name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(row));
        menu.Add_Menu_Item_Class(name ? name.get() : CFSTR(""), 0, 0);
    }
}

void Create_Menu_Items_from_Master_Labels_List_Text_String(POPUP_MENU_class__& menu, WindowRef window, long picture)
{
    if (const std::string* text = menuListTextOf(window))
        Create_Menu_Items_from_Master_Labels_List_Text_String(menu, *text, picture);
}

SInt32 LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(POPUP_MENU_class__& menu,
                                                                                        WindowRef window, long picture)
{
    if (F1_Key()) {
        Create_Menu_Items_from_Master_Labels_List_Text_String(menu, window, picture);
        return 0;
    }
    std::vector<SPREAD_SHEET_class__*> lists;
    if (!labelsMasterLists(lists))
        return -2;
    const bool everyList = Option_Key();
    bool titled = false;
    for (SPREAD_SHEET_class__* sheet : lists) {
        const auto title = CFRef<CFStringRef>::adopt(sheet->Get_Column_Title(1));
        const bool hasTitle = title && CFStringGetLength(title.get()) > 0;
        if (hasTitle) {
            if (titled)
                menu.Add_Menu_Item_Class(kSheetSeparator, 0, 0);
            menu.Add_Menu_Item_Class(title.get(), 0, 0);
            menu.Set_Menu_Item_Text_colour(menu.Nu_menu_Items(), kTitleRed);
            menu.Set_Item_dim(menu.Nu_menu_Items(), 1);
        }
        for (const CFRef<CFStringRef>& label : labelsOf(*sheet))
            menu.Add_Menu_Item_Class(label.get(), picture, 0);
        if (hasTitle && !everyList)
            break;
        titled = titled || hasTitle;
    }
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(MenuRef menu)
{
    std::vector<SPREAD_SHEET_class__*> lists;
    if (!labelsMasterLists(lists))
        return -2;
    if (!Option_Key() && lists.size() > 1)
        lists.resize(1);
    for (std::size_t n = 0; n < lists.size(); ++n) {
        if (n > 0)
            AppendMenu_No_format(menu, kSheetSeparator);
        LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(lists[n]->window_ref, menu);
    }
    return 0;
}

SInt32 LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(WindowRef sheetWindow, MenuRef menu)
{
    const SInt32 prepared = LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(sheetWindow);
    if (prepared != 0)
        return prepared;
    for (const CFRef<CFStringRef>& label : labelsOf(*SPREAD_SHEET_class__::of(sheetWindow))) {
        if (const SInt32 error = AppendMenu_No_format(menu, label.get()); error != 0) {
            XBLogWarning("Error inserting menu: %d", static_cast<int>(error));
            continue;
        }
        SetItemIcon_v3(menu, static_cast<SInt32>(menu->numberOfItems()), CFSTR("dot_blank.png"));
    }
    return 0;
}
