// Menu titles in two languages. The menus show every title in the interface language; commands
// are told apart by their English titles. Every pair (English, shown) that a menu builder
// remembers is kept for the rest of the run (no uniqueness: the first match wins), so that the
// dispatcher maps a chosen title back to English and the interface language never changes which
// command runs. Menu_Item and Menu_Title tell a handler which command is being dispatched.
// Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

// The command being dispatched, written by the dispatcher (app/menus/command_dispatcher.h): its English
// menu and item titles as owned strings (or the texts as chosen when no English was found; null
// before the first command), and the same texts as byte strings in the interface language's
// encoding. They describe the last command until the next one.
extern CFStringRef MENU__g_last_menu_title_chosen;
extern CFStringRef MENU__g_last_menu_item_chosen;
extern Str255 g_Menu_Title_str;
extern Str255 g_Menu_Item_str;

// Keeps copies of both texts; nothing when either is null.
void TRANSLATE__Remember_translation(CFStringRef english, CFStringRef translated);
// The English text whose remembered translation equals the text exactly, else the text itself;
// null while no pair is remembered. Not owned by the caller.
CFStringRef TRANSLATE__get_English(CFStringRef text);

// Translates the title of items the menu already holds: remembers the pair and retitles every item
// whose non-empty title equals the English title. 1 when an item was retitled; 0 otherwise and for
// a null menu or title.
SInt32 KQ_Translate_Existing_Menu_Item_403(NSMenu* menu, CFStringRef english);
// Appends an item with the menu translation of the title (the pair remembered), the generic menu
// action and the key equivalent. A non-empty key with a mask of 0 gets Command. The item is held
// by the menu; null for a null menu.
NSMenuItem* NSMenu_TR__addItemWithTitle(NSMenu* menu, CFStringRef english, CFStringRef keyEquivalent,
                                        NSMenuItemModifierMask mask);

// 1 when the command being dispatched is the item (or comes from the menu) of that English title:
// compared with the English text ignoring case and marks, then exactly with the text as chosen, its
// message translation and its menu translation. 0 otherwise and before any command.
SInt32 Menu_Item(ConstStr255Param english);
SInt32 Menu_Title(ConstStr255Param english);

// The action of the menu items that the command dispatcher serves.
inline CFStringRef kGenericMainMenuAction() { return CFSTR("genericMainMenuItemSelected:"); }
