// Finding a menu's item by its title, for tests that answer menus.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/string.h"

#include <string>

namespace testsupport {

// The first item of the menu with the title, or null.
inline NSMenuItem* itemTitled(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        if (NSMenuItem* item = menu->itemAtIndex(i); CFStringToUTF8(item->title()) == title)
            return item;
    return nullptr;
}

}  // namespace testsupport
