// Carbon menu IDs over the platform's menus (platform/appkit/controls/menu.h): a menu given an ID is found
// by it until the ID is given to another menu or deleted. The list holds a reference to each menu.
// IDs are the program's own; a menu has at most one. Main thread only.
#pragma once

#include "platform/cf/types.h"

class NSMenu;

using MenuID = SInt16;

// Gives the menu the ID (in place of any other menu of that ID); nothing for a null menu.
void SetMenuID(NSMenu* menu, MenuID id);
// The ID of the menu; 0 for none or a null menu.
MenuID GetMenuID(const NSMenu* menu);
// The menu of the ID; null for none.
NSMenu* GetMenuHandle(MenuID id);
// Forgets the menu of the ID.
void DeleteMenu(MenuID id);
