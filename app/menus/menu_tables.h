// Menus of the menu bar as tables of entries. An entry names its English title, how the shown
// title is made, its key equivalent with its modifier mask, and its action (null: the generic
// menu action that reaches the command dispatcher). Title kinds:
// - menu: the menu translation, the pair remembered (app/menus/menu_titles.h);
// - text: KQTranslate with the comment, not remembered;
// - textThenMenu: KQTranslate with the comment, then the menu translation of that, the pair of the
//   two remembered;
// - notRemembered: the menu translation without remembering.
// Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"

#include <span>

enum class MenuTitleKind { menu, text, textThenMenu, notRemembered, separator };

inline constexpr NSMenuItemModifierMask kMenuCommand = NSEventModifierFlagCommand;
inline constexpr NSMenuItemModifierMask kMenuOption = NSEventModifierFlagOption;
inline constexpr NSMenuItemModifierMask kMenuControl = NSEventModifierFlagControl;
inline constexpr NSMenuItemModifierMask kMenuShift = NSEventModifierFlagShift;

struct MenuEntry {
    const char* english;
    MenuTitleKind kind = MenuTitleKind::menu;
    const char* key = "";
    const char* action = nullptr;   // null: the generic menu action (the dispatcher)
    const char* comment = nullptr;
    NSMenuItemModifierMask mask = kMenuCommand;
    bool targetsDelegate = false;   // the application delegate's actions, not the first responder
    bool alternate = false;         // shown in place of the entry before it with the extra modifier
};

inline constexpr MenuEntry kMenuSeparator{"", MenuTitleKind::separator};

// A dispatched command with its key and modifiers.
constexpr MenuEntry menuCommand(const char* english, const char* key = "", NSMenuItemModifierMask mask = kMenuCommand)
{
    return MenuEntry{english, MenuTitleKind::menu, key, nullptr, nullptr, mask};
}

// A new item made from the entry; the creator holds one reference.
NSMenuItem* MENU_TABLE__Make_Item(const MenuEntry& entry);
// Appends the entries' items to the menu.
void MENU_TABLE__Add_Items(NSMenu* menu, std::span<const MenuEntry> entries);
// A new menu titled with the remembered menu translation of its English name.
CFRef<NSMenu*> MENU_TABLE__Make_Menu(const char* englishName);
// Appends an item without action holding the submenu, titled as the submenu.
void MENU_TABLE__Add_Submenu_Item(NSMenu* menu, NSMenu* submenu);
// Appends a top-level menu to the main menu: an untitled item whose submenu names it.
void MENU_TABLE__Append_Top_Level_Menu(NSMenu* submenu);
// True when the main menu exists and holds an item.
bool MENU_TABLE__Main_Menu_Has_Items();
