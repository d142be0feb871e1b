// The Carbon references and menu IDs of the menu bar's menus: dimming them whole, counting and
// naming their items, translating them in place and back.
#include "app/menus/carbon_menu_translation.h"
#include "app/menus/command_dispatcher.h"
#include "app/menus/menu_titles.h"
#include "core/text/bytestrings.h"
#include "platform/appkit/controls/menu.h"
#include "support/environment.h"
#include "ui/translation_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string pascalText(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

NSMenuItem* barTitleOf(NSMenu* menu)
{
    NSMenu* bar = NSMenu::mainMenu();
    for (NSInteger i = 0; i < bar->numberOfItems(); ++i)
        if (bar->itemAtIndex(i)->submenu() == menu)
            return bar->itemAtIndex(i);
    return nullptr;
}

std::vector<std::string> itemTexts(NSMenu* menu)
{
    std::vector<std::string> result;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        result.push_back(CFStringToUTF8(menu->itemAtIndex(i)->title()));
    return result;
}

class CarbonMainMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Rebuild_Menu_Bar(); }
};

TEST_F(CarbonMainMenus, TheReferencesNameTheMenuBarsMenusByTheirIDs)
{
    const struct {
        MenuRef* reference;
        MenuID id;
        const char* title;
    } cases[] = {
        {&g_FileMenu, kFileMenuID, "File"},
        {&g_EditMenu, kEditMenuID, "Edit"},
        {&g_WindowsMenu, kWindowsMenuID, "Windows"},
        {&g_RowMenu, kRowsMenuID, "Rows"},
        {&g_CaptureMenu, kCaptureMenuID, "Capture"},
        {&g_AnalysisMenu, kAnalysisMenuID, "Analysis"},
        {&gHelpMenu, kHelpMenuID, "Help"},
        {&g_Open_Recent_MenuRef, kOpenRecentMenuID, "Open recent"},
        {&g_popUp_IMPORT, kImportMenuID, "Import"},
        {&g_popUp_EXPORT, kExportMenuID, "Export"},
        {&g_Measurement_menu_H, kMeasurementMenuID, "Measurement"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(*c.reference, nullptr) << c.title;
        EXPECT_EQ(CFStringToUTF8((*c.reference)->title()), c.title);
        EXPECT_EQ(GetMenuHandle(c.id), *c.reference) << c.title;
        EXPECT_LE(c.id, 100);
    }
    for (MenuRef absent : {gSize_Menu, gSM_record_size, g_popUp_REPORTS, myMchine_menu2, sg_network_BETA})
        EXPECT_EQ(absent, nullptr) << "no such menu in the menu bar";
    EXPECT_NE(barTitleOf(g_FileMenu), nullptr) << "a top-level menu";
}

TEST_F(CarbonMainMenus, DisablingAllMenusDimsTheMainMenusWholeAndEnablingLightsThemAgain)
{
    Disable_ALL_MENUS();
    for (MenuRef menu : {g_FileMenu, g_EditMenu, g_WindowsMenu, g_RowMenu, g_CaptureMenu, g_AnalysisMenu}) {
        EXPECT_FALSE(barTitleOf(menu)->isEnabled()) << CFStringToUTF8(menu->title());
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            EXPECT_FALSE(menu->itemAtIndex(i)->isEnabled()) << CFStringToUTF8(menu->itemAtIndex(i)->title());
    }
    EXPECT_TRUE(barTitleOf(gHelpMenu)->isEnabled()) << "Help is not one of them";
    Enable_ALL_MENUS();
    for (MenuRef menu : {g_FileMenu, g_EditMenu, g_WindowsMenu, g_RowMenu, g_CaptureMenu, g_AnalysisMenu}) {
        EXPECT_TRUE(barTitleOf(menu)->isEnabled()) << CFStringToUTF8(menu->title());
        EXPECT_TRUE(menu->itemAtIndex(0)->isEnabled()) << CFStringToUTF8(menu->title());
    }
}

TEST_F(CarbonMainMenus, ItemsAreCountedAndNamedByMenuID)
{
    SInt32 items = 0;
    for (MenuID id = kFileMenuID; id <= kMeasurementMenuID; ++id)
        items += static_cast<SInt32>(GetMenuHandle(id)->numberOfItems());
    EXPECT_EQ(Count_Menu_Items_for_Translation(100), items);
    EXPECT_EQ(Count_Menu_Items_for_Translation(kFileMenuID), g_FileMenu->numberOfItems());
    EXPECT_EQ(Count_Menu_Items_for_Translation(0), 0);
    EXPECT_EQ(Count_Menu_Items_for_Translation(-1), 0);

    const struct {
        MenuID menu;
        SInt32 item;
        const char* title;
        const char* text;
    } cases[] = {
        {kFileMenuID, 1, "File", "Open..."},
        {kHelpMenuID, 1, "Help", "Open manual..."},
        {kFileMenuID, 0, "", ""},
        {99, 1, "", ""},
        {kHelpMenuID, 99, "Help", ""},
    };
    for (const auto& c : cases) {
        Copy_(g_Menu_Item_str, PSTR("left over"));
        Set_Menu_item_String(c.menu, c.item);
        EXPECT_EQ(pascalText(g_Menu_Title_str), c.title) << c.menu << " " << c.item;
        EXPECT_EQ(pascalText(g_Menu_Item_str), c.text) << c.menu << " " << c.item;
    }
}

// German items take their translations; one-character items and items without a translation keep
// their texts; putting back restores every text, and a second putting back does nothing.
TEST_F(CarbonMainMenus, TranslatingInPlaceAndBack)
{
    translation_test::ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_German.plist", {{"Open...", "Öffnen..."}, {"Open manual...", "Handbuch öffnen..."}});
    translation_test::BundleScope bundle(resources.path());
    translation_test::LanguageScope german(kLanguageGerman);
    const std::vector<std::string> fileBefore = itemTexts(g_FileMenu), helpBefore = itemTexts(gHelpMenu);

    Translate_Menus(1);
    ASSERT_NE(g_remember_menus, nullptr);
    EXPECT_EQ(CFStringToUTF8(g_FileMenu->itemAtIndex(0)->title()), "Öffnen...");
    EXPECT_EQ(CFStringToUTF8(gHelpMenu->itemAtIndex(0)->title()), "Handbuch öffnen...");
    EXPECT_EQ(itemTexts(gHelpMenu)[1], helpBefore[1]) << "no translation: unchanged";
    Translate_Menus(1);
    EXPECT_EQ(CFStringToUTF8(g_FileMenu->itemAtIndex(0)->title()), "Öffnen...") << "translating twice keeps the English to go back to";

    Translate_Menus(0);
    EXPECT_EQ(g_remember_menus, nullptr);
    EXPECT_EQ(itemTexts(g_FileMenu), fileBefore);
    EXPECT_EQ(itemTexts(gHelpMenu), helpBefore);
    Translate_Menus(0);
    EXPECT_EQ(itemTexts(g_FileMenu), fileBefore);
}

TEST(CaptureSizeItems, WithoutACaptureWindowTheItemsStayAsTheyAre)
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Size")));
    menu->addItemWithTitle_action_keyEquivalent(CFSTR("Size 1"), nullptr, nullptr);
    Translate_and_Append_Capture_Sizes(menu.get(), 11020, 1);
    EXPECT_EQ(CFStringToUTF8(menu->itemAtIndex(0)->title()), "Size 1");
    Translate_and_Append_Capture_Sizes(nullptr, 11020, 1);
}

}  // namespace
