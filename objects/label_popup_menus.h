// The label menus of the older windows: the items of a drawn pop-up menu or a platform menu made
// from a timeline's row names, from the menu list text of a timeline or movie organiser, or from
// the labels of the labels master list spreadsheets (column 1, headed by the column's title).
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/carbon_menus.h"

class POPUP_MENU_class__;

// An item per row of a timeline window, in row order, with the row's name and no picture; nothing
// for another window.
void Add_Timeline_Code_names_to_popUp_Menu(POPUP_MENU_class__& menu, WindowRef window);
// An item per line of the menu list text of a timeline or movie organiser window, with the
// picture; a line made only of '-' gets none (it cannot be chosen). Another window is logged and
// adds nothing.
void Create_Menu_Items_from_Master_Labels_List_Text_String(POPUP_MENU_class__& menu, WindowRef window, long picture);
// The labels of the labels master list spreadsheets, front first: each sheet's column 1 title as a
// dimmed red item (after "-------" when an earlier sheet gave a title), then its non-empty cells of
// column 1 with the picture. Only the first sheet that gives a title unless Option is held; with F1
// held, the window's menu list text instead. 0; -2 for a spreadsheet window without its sheet.
SInt32 LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(POPUP_MENU_class__& menu,
                                                                                        WindowRef window, long picture);
// The same for a platform menu: the front labels master list with columns and rows, or with Option
// every one in window order, "-------" between them. 0; -2 as above.
SInt32 LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(MenuRef menu);
// Appends the non-empty cells of column 1 of one labels master list, each with "dot_blank.png".
// -2 without a sheet, -3 for a sheet that is not a labels master list, else 0.
SInt32 LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(WindowRef sheet, MenuRef menu);
