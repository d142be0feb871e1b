#include "core/text/menu_list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MenuListText, LinesEndAtReturnsAndVerticalTabsAndEmptyLinesGiveNoItem)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"two labels, each ended", "Pass\rShot\r", {"Pass", "Shot"}},
        {"an empty line between", "Pass\r\rShot\r", {"Pass", "Shot"}},
        {"vertical tab and no last return", "Pass\vShot", {"Pass", "Shot"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MENU_LIST__Lines(c.text), c.lines) << c.name;
    EXPECT_EQ(Is_string_already_in_Master_Labels_List_TEXT("Pass\rShot\r", "Shot"), 1);
    EXPECT_EQ(Is_string_already_in_Master_Labels_List_TEXT("Pass\rShot\r", "Sho"), 0);
}

TEST(MenuListText, DashLinesCannotBeChosenAndLongLinesAreShortened)
{
    const std::string longLine(260, 'x');
    const std::vector<MENU_LIST__Item> items =
        Create_Menu_Items_from_Master_Labels_List_Text_String("Pass\r-----\r" + longLine + "\r" + std::string(249, 'y') + "\r");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].choosable);
    EXPECT_EQ(items[1].title, "-----");
    EXPECT_FALSE(items[1].choosable);
    EXPECT_EQ(items[2].title, std::string(247, 'x') + "...");
    EXPECT_EQ(items[3].title, std::string(249, 'y')) << "below the limit a line stays whole";
}
