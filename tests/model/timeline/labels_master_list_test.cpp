// The labels master list in memory: items, their groups and the older one-label-per-line text.
#include "model/timeline/labels_master_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> labelsOf(const LABELS_TREE__MASTER_LIST___SClass& list)
{
    std::vector<std::string> labels;
    for (const auto& item : list.items)
        labels.push_back(CFStringToUTF8(item->label.get()));
    return labels;
}

TEST(LabelsMasterList, ReadsTheOlderTextOneItemPerLine)
{
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const std::string longLine(300, 'x');
    const std::string cut = std::string(247, 'x') + "...";
    for (const Case& c : {Case{"Won\rLost\v\rDraw", {"Won", "Lost", "Draw"}}, Case{longLine + "\rnext", {cut, "next"}},
                          Case{"\r\v\r", {}}, Case{"", {}}}) {
        Handle text = NewHandle(static_cast<Size>(c.text.size()));
        if (!c.text.empty())
            std::memcpy(*text, c.text.data(), c.text.size());
        LABELS_TREE__MASTER_LIST___SClass list;
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_new_Master_List_from_OLD_format(&list, text), 0);
        EXPECT_EQ(labelsOf(list), c.items);
        DisposeHandle(text);
    }
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_new_Master_List_from_OLD_format(nullptr, nullptr), -1);
}

TEST(LabelsMasterList, SetsGroupsOfExistingItemsOnly)
{
    LABELS_TREE__MASTER_LIST___SClass list;
    EXPECT_EQ(list.ML_Add_Item(CFSTR("Won")), 1);
    EXPECT_EQ(list.ML_Add_Item(), 2);
    EXPECT_EQ(list.ML_Add_Item(nullptr), 0);
    EXPECT_EQ(list.count(), 2);
    struct Case {
        SInt32 item, group;
        CFStringRef text;
        SInt32 result;
    };
    for (const Case& c : {Case{1, 1, CFSTR("Outcome"), 0}, Case{2, 20, CFSTR("Last"), 0}, Case{0, 1, CFSTR("x"), -3},
                          Case{3, 1, CFSTR("x"), -3}, Case{1, 0, CFSTR("x"), -1}, Case{1, 21, CFSTR("x"), -1},
                          Case{1, 2, nullptr, -2}})
        EXPECT_EQ(list.ML_Set_Group_for_Item(c.item, c.group, c.text), c.result) << c.item << " " << c.group;
    EXPECT_EQ(CFStringToUTF8(list.item(1)->groups[0].get()), "Outcome");
    EXPECT_EQ(CFStringToUTF8(list.item(2)->groups[19].get()), "Last");
    EXPECT_FALSE(list.item(1)->groups[1]);
    EXPECT_EQ(list.item(3), nullptr);
}

}  // namespace
