// The menus that the older code builds itself (the hierarchical labels menus, pop-up menus of
// dialogs and older windows), in the Carbon manner over the platform's menus: appending items with
// the classic "/" command key and "(-" separator, finding items by text, dimming, and the path of
// submenu titles from a root menu down to an item of one of its submenus. A menu is a platform menu
// here; item numbers count from 1. The program's main menus are built elsewhere, which sets the
// Carbon main-menu references below to the menus of the menu bar that exist (the others stay
// null) and gives them menu IDs (platform/toolbox/menus.h); what walks them passes a null one by.
// Main thread.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

using MenuRef = NSMenu*;

extern MenuRef g_FileMenu;
extern MenuRef g_EditMenu;
extern MenuRef g_WindowsMenu;
extern MenuRef g_RowMenu;
extern MenuRef gSize_Menu;
extern MenuRef g_CaptureMenu;
extern MenuRef g_AnalysisMenu;
extern MenuRef g_Open_Recent_MenuRef;
extern MenuRef myMchine_menu2;
extern MenuRef sg_network_BETA;
extern MenuRef g_popUp_IMPORT;
extern MenuRef g_popUp_EXPORT;
extern MenuRef g_popUp_REPORTS;
extern MenuRef g_Measurement_menu_H;
extern MenuRef gHelpMenu;
extern MenuRef gSM_record_size;

// A new platform menu with one item per item of the menu, the same titles in the same order,
// without actions or key equivalents, and a submenu made the same way for every item that has one.
// A missing menu is a failed expectation and gives null.
CFRef<NSMenu*> q_MENU_make_from_MenuRef(MenuRef menuRef);

// Appends the text as an item: a text of 3 or more characters whose second-to-last is "/" gives its
// last character as the item's command key (both left out of the title); a text holding "(-" makes
// a separator. 0; nothing (0) for a null menu.
[[nodiscard]] OSStatus Append_Menu_(MenuRef menu, ConstStr255Param text);
// Appends the text literally, neither command key nor separator. 0; -1 for a null string.
SInt32 AppendMenu_No_format(MenuRef menu, ConstStr255Param text);
SInt32 AppendMenu_No_format(MenuRef menu, CFStringRef text);
// Disables the first item of the text (case and diacritics aside): 1, or 0 when none.
SInt32 Dim_Menu_Item(MenuRef menu, ConstStr255Param text);
// Enables the first item of the text (case and diacritics aside): 1, or 0 when none or for a null
// menu.
SInt32 Enable_Menu_Item(MenuRef menu, ConstStr255Param text);
// The same in the first of the File, Windows, Edit, Row, Capture and Analysis menus (those that
// exist, in this order) that has an item of the text: 1, or 0 when none has.
SInt32 Enable_Menu_Item(ConstStr255Param text);
SInt32 Dim_Menu_Item(ConstStr255Param text);
// Disable or enable the whole of each existing main menu (File, Edit, Size, Windows, Row, Capture,
// Analysis): its title in the menu bar and every item, key equivalents included.
void Disable_ALL_MENUS();
void Enable_ALL_MENUS();
// Gives item `item` the colour icon of that number (the bundle's image "CICN_RESOURCE_<number>.png")
// in place of the one it had. 0; -1 for a null menu, icon 0, an item out of range or a missing
// icon (nothing changes).
SInt32 SetItemIcon_v2(MenuRef menu, SInt32 item, SInt16 icon);
// Gives item `item` the bundle's PNG image of that name as its icon, in place of the one it had.
// 0, also for a null menu, an item below 1 or a missing image (nothing changes); -1 for an item
// beyond the menu.
SInt32 SetItemIcon_v3(MenuRef menu, SInt32 item, CFStringRef pngName);
// Marks the way to an item of a submenu: entry i of `menus` (the menus, root side first) gets item
// `items`[i] (a decimal string) the icon "triangle_green.png", and the last `count` entries
// "triangle_red.png" instead. 0, also for a null array; -1 with a console line when the arrays
// differ in length.
SInt32 Underline_path_to_menu_item(CFArrayRef menus, CFArrayRef items, long count);
// Does nothing. 0.
SInt32 Invalidate_all_menu_items_that_match_text(MenuRef menu, CFArrayRef texts);

// The first item of the text: the byte-string form ignores case and diacritics, the string form
// compares exactly. 0 when none, or for a null menu or string.
SInt32 Get_Item_Number_of_String(MenuRef menu, ConstStr255Param text);
SInt32 Get_Item_Number_of_String(MenuRef menu, CFStringRef text);
// The first main menu (File, Edit, Windows, Row, Size, Capture, Analysis, Open Recent, machine,
// network, in this order) with an item of the text, and that item; null and 0 when none.
void Get_MenuHandle_and_item_number_for_menuStr(MenuRef& menu, SInt32& item, ConstStr255Param text);
// The submenu of the item; null without one, or for a null menu or an item out of range.
MenuRef Does_Menu_Item_Have_A_Submenu_Attached(MenuRef menu, SInt32 item);

// The path from the root menu to item `item` of the target menu: the titles of the items whose
// submenus lead to the target menu, root side first (empty for an item of the root itself), left in
// sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef, which the caller releases; a path still
// held is released first, with a console line. 0.
extern CFMutableArrayRef sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef;
SInt32 MENUS__Get_Heirarchical_Menu_Path(MenuRef root, MenuRef target, SInt32 item);
