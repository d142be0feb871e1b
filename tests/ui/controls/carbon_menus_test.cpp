// Menus built the Carbon way: the "/" command key and "(-" separators of appended texts, literal
// appending, lookups by text, dimming, the main menus that are never set, and the path of submenu
// titles down to an item.
#include "ui/controls/carbon_menus.h"

#include "platform/appkit/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ConstStr255Param menuText(const std::string& text)
{
    static std::vector<std::string> kept;
    kept.push_back(std::string(1, static_cast<char>(text.size())) + text);
    return reinterpret_cast<ConstStr255Param>(kept.back().data());
}

CFRef<NSMenu*> newMenu(CFStringRef title)
{
    return CFRef<NSMenu*>::adopt(new NSMenu(title));
}

std::vector<std::string> pathTexts()
{
    std::vector<std::string> texts;
    CFArrayRef path = sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef;
    for (CFIndex i = 0; path && i < CFArrayGetCount(path); ++i)
        texts.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i))));
    CFRelease(sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef);
    sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef = nullptr;
    return texts;
}

TEST(CarbonMenus, AppendedTextsTakeTheirCommandKeyAndSeparatorUnlessAppendedLiterally)
{
    const struct {
        const char* text;
        const char* title;   // null: a separator
        const char* key;
    } cases[] = {
        {"Open/O", "Open", "O"}, {"A/b", "A", "b"}, {"/x", "/x", ""}, {"(-", nullptr, ""}, {"Next (-- here", nullptr, ""},
    };
    for (const auto& c : cases) {
        const auto menu = newMenu(CFSTR("Test"));
        EXPECT_EQ(Append_Menu_(menu.get(), menuText(c.text)), 0);
        ASSERT_EQ(menu->numberOfItems(), 1) << c.text;
        NSMenuItem* item = menu->itemAtIndex(0);
        EXPECT_EQ(item->isSeparatorItem(), c.title == nullptr) << c.text;
        if (c.title) {
            EXPECT_EQ(CFStringToUTF8(item->title()), c.title);
            EXPECT_EQ(CFStringToUTF8(item->keyEquivalent()), c.key) << c.text;
        }
        AppendMenu_No_format(menu.get(), menuText(c.text));
        EXPECT_EQ(CFStringToUTF8(menu->itemAtIndex(1)->title()), c.text) << "literally";
    }
    EXPECT_EQ(AppendMenu_No_format(nullptr, static_cast<CFStringRef>(nullptr)), -1);
    EXPECT_EQ(Append_Menu_(nullptr, menuText("Open")), 0);
}

TEST(CarbonMenus, ItemsAreFoundByTextAndDimmedAndTheUnsetMainMenusFindNothing)
{
    const auto menu = newMenu(CFSTR("Test"));
    for (const char* text : {"Équipe", "Pass", "pass"})
        AppendMenu_No_format(menu.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    EXPECT_EQ(Get_Item_Number_of_String(menu.get(), menuText("PASS")), 2) << "case aside";
    EXPECT_EQ(Get_Item_Number_of_String(menu.get(), CFSTR("pass")), 3) << "exactly";
    EXPECT_EQ(Get_Item_Number_of_String(menu.get(), CFSTR("Missing")), 0);
    EXPECT_EQ(Get_Item_Number_of_String(nullptr, CFSTR("Pass")), 0);
    EXPECT_EQ(Dim_Menu_Item(menu.get(), menuText("pass")), 1);
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled()) << "the first of the equal texts";
    EXPECT_TRUE(menu->itemAtIndex(2)->isEnabled());
    EXPECT_EQ(Dim_Menu_Item(menu.get(), menuText("Shot")), 0);

    MenuRef found = menu.get();
    SInt32 item = 7;
    Get_MenuHandle_and_item_number_for_menuStr(found, item, menuText("Pass"));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(item, 0);
    Disable_ALL_MENUS();
    Enable_ALL_MENUS();
}

TEST(CarbonMenus, ThePathOfAnItemHoldsTheTitlesOfTheSubmenusAboveIt)
{
    const auto root = newMenu(CFSTR("Labels"));
    const auto attack = newMenu(CFSTR("Attack"));
    const auto shots = newMenu(CFSTR("Shots"));
    for (const char* text : {"Defence", "Attack"})
        AppendMenu_No_format(root.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    AppendMenu_No_format(attack.get(), CFSTR("Pass"));
    AppendMenu_No_format(attack.get(), CFSTR("Shots"));
    AppendMenu_No_format(shots.get(), CFSTR("Header"));
    root->itemAtIndex(1)->setSubmenu(attack.get());
    attack->itemAtIndex(1)->setSubmenu(shots.get());
    EXPECT_EQ(Does_Menu_Item_Have_A_Submenu_Attached(root.get(), 2), attack.get());
    EXPECT_EQ(Does_Menu_Item_Have_A_Submenu_Attached(root.get(), 1), nullptr);

    const struct {
        NSMenu* menu;
        SInt32 item;
        std::vector<std::string> path;
    } cases[] = {
        {root.get(), 1, {}},
        {attack.get(), 1, {"Attack"}},
        {shots.get(), 1, {"Attack", "Shots"}},
        {shots.get(), 9, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MENUS__Get_Heirarchical_Menu_Path(root.get(), c.menu, c.item), 0);
        EXPECT_EQ(pathTexts(), c.path);
    }
}

}  // namespace

TEST(CarbonMenus, EnablingByTextTakesTheFirstSearchedMenuThatHasTheItem)
{
    const auto file = newMenu(CFSTR("File"));
    const auto edit = newMenu(CFSTR("Edit"));
    for (NSMenu* menu : {file.get(), edit.get()}) {
        AppendMenu_No_format(menu, CFSTR("Undo"));
        menu->itemAtIndex(0)->setEnabled(false);
    }
    EXPECT_EQ(Enable_Menu_Item(menuText("undo")), 0) << "no main menu is set";
    g_FileMenu = file.get();
    g_EditMenu = edit.get();
    EXPECT_EQ(Enable_Menu_Item(menuText("undo")), 1);
    EXPECT_TRUE(file->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(edit->itemAtIndex(0)->isEnabled()) << "only the File menu's item";
    EXPECT_EQ(Dim_Menu_Item(menuText("Undo")), 1);
    EXPECT_FALSE(file->itemAtIndex(0)->isEnabled());
    EXPECT_EQ(Enable_Menu_Item(edit.get(), menuText("UNDO")), 1);
    EXPECT_TRUE(edit->itemAtIndex(0)->isEnabled());
    EXPECT_EQ(Enable_Menu_Item(nullptr, menuText("Undo")), 0);
    EXPECT_EQ(Enable_Menu_Item(menuText("Redo")), 0);
    g_FileMenu = nullptr;
    g_EditMenu = nullptr;
}

namespace {

NSImage* named(const char* name)
{
    return NSImage::imageNamed(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get());
}

// Three menus on the way to an item, the last level counted: green triangles above it, a red one on
// it; item icons are set by name, an unknown name leaving the icon as it was.
TEST(CarbonMenus, ThePathToAnItemIsMarkedGreenAboveItsCountedLevels)
{
    ASSERT_NE(named("triangle_green.png"), nullptr);
    std::vector<CFRef<NSMenu*>> menus;
    const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const auto numbers = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (int level = 0; level < 3; ++level) {
        menus.push_back(newMenu(CFSTR("Level")));
        for (const char* text : {"First", "Second"})
            AppendMenu_No_format(menus.back().get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
        CFArrayAppendValue(path.get(), menus.back().get());
        CFArrayAppendValue(numbers.get(), CFSTR("2"));
    }
    EXPECT_EQ(Underline_path_to_menu_item(path.get(), numbers.get(), 1), 0);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(menus[level]->itemAtIndex(1)->image(), named(level < 2 ? "triangle_green.png" : "triangle_red.png"));
        EXPECT_EQ(menus[level]->itemAtIndex(0)->image(), nullptr);
    }
    CFArrayRemoveValueAtIndex(numbers.get(), 0);
    EXPECT_EQ(Underline_path_to_menu_item(path.get(), numbers.get(), 1), -1);
    EXPECT_EQ(Underline_path_to_menu_item(nullptr, numbers.get(), 1), 0);

    NSMenu* menu = menus[0].get();
    EXPECT_EQ(SetItemIcon_v3(menu, 2, CFSTR("no such image.png")), 0);
    EXPECT_EQ(menu->itemAtIndex(1)->image(), named("triangle_green.png"));
    EXPECT_EQ(SetItemIcon_v3(menu, 3, CFSTR("dot_blue.png")), -1);
    EXPECT_EQ(SetItemIcon_v3(menu, 0, CFSTR("dot_blue.png")), 0);
    EXPECT_EQ(SetItemIcon_v3(nullptr, 1, CFSTR("dot_blue.png")), 0);
}

}  // namespace

TEST(CarbonMenus, AColourIconNeedsAMenuANumberAnItemAndItsImage)
{
    const auto menu = newMenu(CFSTR("Test"));
    AppendMenu_No_format(menu.get(), CFSTR("Pass"));
    EXPECT_EQ(SetItemIcon_v2(nullptr, 1, 128), -1);
    EXPECT_EQ(SetItemIcon_v2(menu.get(), 1, 0), -1);
    EXPECT_EQ(SetItemIcon_v2(menu.get(), 2, 128), -1);
    EXPECT_EQ(SetItemIcon_v2(menu.get(), 1, 31999), -1) << "no such icon";
    EXPECT_EQ(menu->itemAtIndex(0)->image(), nullptr);
}
