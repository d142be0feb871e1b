// The Carbon main-menu references and menu IDs of the menu bar's menus, and the translation of
// those menus in place: every item's text is remembered, replaced by its menu translation, and put
// back again. Main thread only.
#pragma once

#include "platform/toolbox/menus.h"
#include "ui/controls/carbon_menus.h"

// The menu IDs that the menu bar's menus get, all within 0 to 100.
enum : MenuID {
    kFileMenuID = 1,
    kEditMenuID,
    kWindowsMenuID,
    kRowsMenuID,
    kCaptureMenuID,
    kAnalysisMenuID,
    kHelpMenuID,
    kOpenRecentMenuID,
    kImportMenuID,
    kExportMenuID,
    kMeasurementMenuID,
};

// Makes the reference the menu and gives the menu the ID (the menu list keeps it).
void MENUS__Keep_Carbon_Menu(MenuRef& reference, NSMenu* menu, MenuID id);

// Set: the menus are translated through the translation tables (TRANSLATE_v2__ALL_MAIN_MENUS).
extern SInt32 g_use_TRANSLATIONS_v2;

// One remembered item text of the menus translated in place; owns its object (null at first).
class Remember_menu_items_class {
public:
    Remember_menu_items_class() = default;
    Remember_menu_items_class(const Remember_menu_items_class&) = delete;
    Remember_menu_items_class& operator=(const Remember_menu_items_class&) = delete;
    ~Remember_menu_items_class();
    CFTypeRef c_object = nullptr;
};
// The remembered texts, one per item of the menus with IDs 0 to 100 in order, and 10 spare
// entries; null while the menus are not translated.
extern Remember_menu_items_class* g_remember_menus;

// The items of the existing menus with IDs 0 to the highest ID; 0 for a negative ID.
SInt32 Count_Menu_Items_for_Translation(long highest);
// Clears g_Menu_Title_str and g_Menu_Item_str; for an item of 1 or more fills them with the title
// of the menu of that ID and the item's text (empty where there is none).
void Set_Menu_item_String(MenuID menu, SInt32 item);
// Nonzero: remembers the text of every item of the menus with IDs 0 to 100 and gives each item
// whose text is longer than one character its menu translation, when it has one. Zero: puts the
// remembered texts back and forgets them (nothing while none are remembered). 0.
SInt32 TRANSLATE_v2__ALL_MAIN_MENUS(long translate);
// With g_use_TRANSLATIONS_v2 set, TRANSLATE_v2__ALL_MAIN_MENUS; otherwise the menus' string lists,
// which this bundle does not hold, so nothing changes. Then the capture size items.
void Translate_Menus(long toLanguage);
// The record size menu's items from the front capture window's video rectangle: full, half and
// quarter size, a blank item, the same three in 16 x 9, and "_" for any further item; with sizes,
// each text leads with "<width> x <height>   ". Nothing without a capture window whose video
// rectangle is set up, or for a null menu.
void Translate_and_Append_Capture_Sizes(MenuRef menu, SInt16 list, long withSizes);
