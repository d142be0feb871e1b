#include "platform/toolbox/menus.h"

#include "platform/appkit/menu.h"

#include <map>

namespace {

std::map<MenuID, CFRef<NSMenu*>>& menusByID()
{
    static std::map<MenuID, CFRef<NSMenu*>> menus;
    return menus;
}

}  // namespace

void SetMenuID(NSMenu* menu, MenuID id)
{
    if (!menu)
        return;
    if (const MenuID old = GetMenuID(menu))
        menusByID().erase(old);
    menusByID()[id] = CFRef<NSMenu*>::retain(menu);
}

MenuID GetMenuID(const NSMenu* menu)
{
    for (const auto& [id, held] : menusByID())
        if (menu && held.get() == menu)
            return id;
    return 0;
}

NSMenu* GetMenuHandle(MenuID id)
{
    const auto found = menusByID().find(id);
    return found == menusByID().end() ? nullptr : found->second.get();
}

void DeleteMenu(MenuID id)
{
    menusByID().erase(id);
}
