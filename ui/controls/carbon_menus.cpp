#include "ui/controls/carbon_menus.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "core/resource_pictures.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/image.h"

#include <string>

MenuRef g_FileMenu = nullptr;
MenuRef g_EditMenu = nullptr;
MenuRef g_WindowsMenu = nullptr;
MenuRef g_RowMenu = nullptr;
MenuRef gSize_Menu = nullptr;
MenuRef g_CaptureMenu = nullptr;
MenuRef g_AnalysisMenu = nullptr;
MenuRef g_Open_Recent_MenuRef = nullptr;
MenuRef myMchine_menu2 = nullptr;
MenuRef sg_network_BETA = nullptr;
MenuRef g_popUp_IMPORT = nullptr;
MenuRef g_popUp_EXPORT = nullptr;
MenuRef g_popUp_REPORTS = nullptr;
MenuRef g_Measurement_menu_H = nullptr;
MenuRef gHelpMenu = nullptr;
MenuRef gSM_record_size = nullptr;
CFMutableArrayRef sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef = nullptr;

namespace {

constexpr CFOptionFlags kLooseCompare = kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive;

NSMenuItem* itemNumbered(MenuRef menu, SInt32 item)
{
    return menu && item >= 1 && item <= menu->numberOfItems() ? menu->itemAtIndex(item - 1) : nullptr;
}

SInt32 itemOfText(MenuRef menu, CFStringRef text, CFOptionFlags options)
{
    if (!menu || !text)
        return 0;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        CFStringRef title = menu->itemAtIndex(i)->title();
        if (title && CFStringCompare(title, text, options) == kCFCompareEqualTo)
            return static_cast<SInt32>(i + 1);
    }
    return 0;
}

// The menu bar's title of the menu: the main menu's item that holds it; null when none does.
NSMenuItem* titleInMenuBar(MenuRef menu)
{
    NSMenu* bar = NSMenu::mainMenu();
    for (NSInteger i = 0; bar && i < bar->numberOfItems(); ++i)
        if (bar->itemAtIndex(i)->submenu() == menu)
            return bar->itemAtIndex(i);
    return nullptr;
}

void enableMainMenus(bool enabled)
{
    for (MenuRef menu : {g_FileMenu, g_EditMenu, gSize_Menu, g_WindowsMenu, g_RowMenu, g_CaptureMenu, g_AnalysisMenu}) {
        if (!menu)
            continue;
        if (NSMenuItem* title = titleInMenuBar(menu))
            title->setEnabled(enabled);
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            menu->itemAtIndex(i)->setEnabled(enabled);
    }
}

// Scans the menu for the target; true once found. The titles of the items whose submenus are
// entered stay on the path only while the target lies below them.
bool scan(MenuRef menu, MenuRef target, SInt32 item, CFMutableArrayRef path)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        if (menu == target && i + 1 == item)
            return true;
        NSMenuItem* entry = menu->itemAtIndex(i);
        if (NSMenu* submenu = entry->submenu()) {
            CFArrayAppendValue(path, entry->title());
            if (scan(submenu, target, item, path))
                return true;
            CFArrayRemoveValueAtIndex(path, CFArrayGetCount(path) - 1);
        }
    }
    return false;
}

}  // namespace

OSStatus Append_Menu_(MenuRef menu, ConstStr255Param text)
{
    if (!menu || !text)
        return 0;
    std::string title(reinterpret_cast<const char*>(text + 1), text[0]);
    std::string key;
    if (title.size() >= 3 && title[title.size() - 2] == '/') {
        key = title.substr(title.size() - 1);
        title.resize(title.size() - 2);
    }
    if (title.find("(-") != std::string::npos) {
        const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
        menu->addItem(separator.get());
        return 0;
    }
    Str255 bytes{};
    bytes[0] = static_cast<UInt8>(title.size());
    std::copy(title.begin(), title.end(), bytes + 1);
    const CFRef<CFStringRef> cfTitle = pStr_to_cfString(bytes);
    const auto cfKey = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    if (!cfTitle)
        return 0;
    menu->addItemWithTitle_action_keyEquivalent(cfTitle.get(), nullptr, cfKey.get());
    return 0;
}

SInt32 AppendMenu_No_format(MenuRef menu, ConstStr255Param text)
{
    if (!menu)
        return 0;
    return text ? AppendMenu_No_format(menu, pStr_to_cfString(text).get()) : -1;
}

SInt32 AppendMenu_No_format(MenuRef menu, CFStringRef text)
{
    if (!text)
        return -1;
    if (menu)
        menu->addItemWithTitle_action_keyEquivalent(text, nullptr, CFSTR(""));
    return 0;
}

SInt32 SetItemIcon_v2(MenuRef menu, SInt32 item, SInt16 icon)
{
    NSMenuItem* entry = icon ? itemNumbered(menu, item) : nullptr;
    if (!entry)
        return -1;
    NSImage* image = Colour_Icon_Image(icon);
    if (!image)
        return -1;
    entry->setImage(image);
    return 0;
}

SInt32 SetItemIcon_v3(MenuRef menu, SInt32 item, CFStringRef pngName)
{
    if (!menu || item < 1)
        return 0;
    NSMenuItem* entry = itemNumbered(menu, item);
    if (!entry)
        return -1;
    if (NSImage* image = pngName ? NSImage::imageNamed(pngName) : nullptr)
        entry->setImage(image);
    return 0;
}

SInt32 Underline_path_to_menu_item(CFArrayRef menus, CFArrayRef items, long count)
{
    if (!menus || !items)
        return 0;
    const CFIndex length = CFArrayGetCount(menus);
    if (CFArrayGetCount(items) != length) {
        Debug_(CFSTR("Underline_path_to_menu_item: the menus and items differ in length"), 0);
        return -1;
    }
    for (CFIndex i = 0; i < length; ++i) {
        auto* menu = static_cast<MenuRef>(const_cast<void*>(CFArrayGetValueAtIndex(menus, i)));
        const auto item = static_cast<SInt32>(CFStringGetIntValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(items, i))));
        SetItemIcon_v3(menu, item, i < length - count ? CFSTR("triangle_green.png") : CFSTR("triangle_red.png"));
    }
    return 0;
}

SInt32 Dim_Menu_Item(MenuRef menu, ConstStr255Param text)
{
    NSMenuItem* item = itemNumbered(menu, Get_Item_Number_of_String(menu, text));
    if (!item)
        return 0;
    item->setEnabled(false);
    return 1;
}

SInt32 Enable_Menu_Item(MenuRef menu, ConstStr255Param text)
{
    NSMenuItem* item = itemNumbered(menu, Get_Item_Number_of_String(menu, text));
    if (!item)
        return 0;
    item->setEnabled(true);
    return 1;
}

namespace {

// The first answer other than 0 of the operation over the menus that the enabling by text searches.
SInt32 inSearchedMenus(SInt32 (*operation)(MenuRef, ConstStr255Param), ConstStr255Param text)
{
    for (MenuRef menu : {g_FileMenu, g_WindowsMenu, g_EditMenu, g_RowMenu, g_CaptureMenu, g_AnalysisMenu})
        if (const SInt32 answer = menu ? operation(menu, text) : 0)
            return answer;
    return 0;
}

}  // namespace

SInt32 Enable_Menu_Item(ConstStr255Param text)
{
    return inSearchedMenus(Enable_Menu_Item, text);
}

SInt32 Dim_Menu_Item(ConstStr255Param text)
{
    return inSearchedMenus(Dim_Menu_Item, text);
}

void Disable_ALL_MENUS()
{
    enableMainMenus(false);
}

void Enable_ALL_MENUS()
{
    enableMainMenus(true);
}

SInt32 Invalidate_all_menu_items_that_match_text(MenuRef, CFArrayRef)
{
    return 0;
}

SInt32 Get_Item_Number_of_String(MenuRef menu, ConstStr255Param text)
{
    return text ? itemOfText(menu, pStr_to_cfString(text).get(), kLooseCompare) : 0;
}

SInt32 Get_Item_Number_of_String(MenuRef menu, CFStringRef text)
{
    return itemOfText(menu, text, 0);
}

void Get_MenuHandle_and_item_number_for_menuStr(MenuRef& menu, SInt32& item, ConstStr255Param text)
{
    for (MenuRef candidate : {g_FileMenu, g_EditMenu, g_WindowsMenu, g_RowMenu, gSize_Menu, g_CaptureMenu,
                              g_AnalysisMenu, g_Open_Recent_MenuRef, myMchine_menu2, sg_network_BETA}) {
        if (const SInt32 found = Get_Item_Number_of_String(candidate, text)) {
            menu = candidate;
            item = found;
            return;
        }
    }
    menu = nullptr;
    item = 0;
}

MenuRef Does_Menu_Item_Have_A_Submenu_Attached(MenuRef menu, SInt32 item)
{
    NSMenuItem* entry = itemNumbered(menu, item);
    return entry ? entry->submenu() : nullptr;
}

SInt32 MENUS__Get_Heirarchical_Menu_Path(MenuRef root, MenuRef target, SInt32 item)
{
    if (sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef) {
        Bug(CFSTR("MENUS__Get_Heirarchical_Menu_Path: a path was still held"));
        CFRelease(sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef);
    }
    sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (root)
        scan(root, target, item, sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef);
    return 0;
}

CFRef<NSMenu*> q_MENU_make_from_MenuRef(MenuRef menuRef)
{
    if (!menuRef) {
        core::cocoa::assertionFailed("menuRef");
        return {};
    }
    auto menu = CFRef<NSMenu*>::adopt(new NSMenu(menuRef->title()));
    for (NSInteger i = 0; i < menuRef->numberOfItems(); ++i) {
        const NSMenuItem* item = menuRef->itemAtIndex(i);
        NSMenuItem* copy = menu->addItemWithTitle_action_keyEquivalent(item->title(), nullptr, CFSTR(""));
        if (item->submenu())
            copy->setSubmenu(q_MENU_make_from_MenuRef(item->submenu()).get());
    }
    return menu;
}
