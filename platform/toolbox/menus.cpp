#include "platform/toolbox/menus.h"

#include "platform/cf/base.h"

#include <map>

namespace {

// The menus by ID, each retained (a menu is a Core Foundation object as well).
std::map<MenuID, CFTypeRef>& menusByID()
{
    static std::map<MenuID, CFTypeRef> menus;
    return menus;
}

void forget(MenuID id)
{
    const auto found = menusByID().find(id);
    if (found == menusByID().end())
        return;
    CFRelease(found->second);
    menusByID().erase(found);
}

}  // namespace

void SetMenuID(NSMenu* menu, MenuID id)
{
    if (!menu)
        return;
    CFRetain(menu);
    if (const MenuID old = GetMenuID(menu))
        forget(old);
    forget(id);
    menusByID()[id] = menu;
}

MenuID GetMenuID(const NSMenu* menu)
{
    for (const auto& [id, held] : menusByID())
        if (menu && held == menu)
            return id;
    return 0;
}

NSMenu* GetMenuHandle(MenuID id)
{
    const auto found = menusByID().find(id);
    return found == menusByID().end() ? nullptr : static_cast<NSMenu*>(const_cast<void*>(found->second));
}

void DeleteMenu(MenuID id)
{
    forget(id);
}
