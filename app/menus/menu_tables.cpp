// Items and menus made from table entries.
#include "app/menus/menu_tables.h"

#include "app/delegate_actions.h"
#include "app/menus/menu_titles.h"
#include "ui/translation.h"

namespace {

CFRef<CFStringRef> utf8(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFStringRef shownTitle(const MenuEntry& entry, CFStringRef english)
{
    const CFRef<CFStringRef> comment = entry.comment ? utf8(entry.comment) : CFRef<CFStringRef>();
    switch (entry.kind) {
    case MenuTitleKind::text:
        return KQTranslate(english, comment);
    case MenuTitleKind::textThenMenu: {
        CFStringRef first = KQTranslate(english, comment);
        CFStringRef shown = TRANSLATE_NSString_MENU(first);
        TRANSLATE__Remember_translation(first, shown);
        return shown;
    }
    case MenuTitleKind::notRemembered:
        return TRANSLATE_NSString_MENU(english);
    default: {
        CFStringRef shown = TRANSLATE_NSString_MENU(english);
        TRANSLATE__Remember_translation(english, shown);
        return shown;
    }
    }
}

}  // namespace

NSMenuItem* MENU_TABLE__Make_Item(const MenuEntry& entry)
{
    if (entry.kind == MenuTitleKind::separator)
        return NSMenuItem::createSeparatorItem();
    const CFRef<CFStringRef> english = utf8(entry.english);
    const CFRef<CFStringRef> action =
        entry.action ? utf8(entry.action) : CFRef<CFStringRef>::retain(kGenericMainMenuAction());
    auto* item = new NSMenuItem(shownTitle(entry, english), action, utf8(entry.key));
    item->setKeyEquivalentModifierMask(entry.mask);
    item->setAlternate(entry.alternate);
    if (entry.targetsDelegate)
        item->setTarget(KQApplicationDelegateActions::install());
    return item;
}

void MENU_TABLE__Add_Items(NSMenu* menu, std::span<const MenuEntry> entries)
{
    for (const MenuEntry& entry : entries) {
        const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(MENU_TABLE__Make_Item(entry));
        menu->addItem(item);
    }
}

CFRef<NSMenu*> MENU_TABLE__Make_Menu(const char* englishName)
{
    const CFRef<CFStringRef> english = utf8(englishName);
    CFStringRef shown = TRANSLATE_NSString_MENU(english);
    TRANSLATE__Remember_translation(english, shown);
    return CFRef<NSMenu*>::adopt(new NSMenu(shown));
}

void MENU_TABLE__Add_Submenu_Item(NSMenu* menu, NSMenu* submenu)
{
    const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(submenu->title(), nullptr, nullptr));
    item->setSubmenu(submenu);
    menu->addItem(item);
}

void MENU_TABLE__Append_Top_Level_Menu(NSMenu* submenu)
{
    const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(nullptr, nullptr, nullptr));
    item->setSubmenu(submenu);
    NSMenu::mainMenu()->addItem(item);
}

bool MENU_TABLE__Main_Menu_Has_Items()
{
    NSMenu* mainMenu = NSMenu::mainMenu();
    return mainMenu && mainMenu->numberOfItems() > 0;
}
