#include "core/index_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

INDEX_class listOf(std::vector<SInt64> values)
{
    INDEX_class list;
    for (SInt64 value : values)
        list.Add_INDEX_item(value);
    return list;
}

std::vector<SInt64> valuesOf(const INDEX_class& list)
{
    std::vector<SInt64> values;
    for (SInt32 position = 1; position <= list.nu_items; ++position)
        values.push_back(list.Get_INDEX_item_Value(position));
    return values;
}

TEST(IndexList, NewListIsEmptyAndReadsZero)
{
    INDEX_class list;
    EXPECT_EQ(list.nu_items, 0);
    EXPECT_EQ(list.max_items, 1'000'000);
    EXPECT_EQ(list.Get_INDEX_item_Value(1), 0);
    EXPECT_EQ(list.Get_INDEX_item_Value(0), 0);
    EXPECT_EQ(INDEX_class(-5).max_items, 20'000);
    EXPECT_EQ(INDEX_class(40).max_items, 40);
}

TEST(IndexList, AddReturnsNewPosition)
{
    INDEX_class list;
    EXPECT_EQ(list.Add_INDEX_item(), 1);
    EXPECT_EQ(list.Add_INDEX_item(42), 2);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{0, 42}));
}

TEST(IndexList, AddOnFullListLeavesItUnchanged)
{
    INDEX_class list(2);
    list.Add_INDEX_item(1);
    list.Add_INDEX_item(2);
    EXPECT_EQ(list.Add_INDEX_item(3), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{1, 2}));
}

TEST(IndexList, SetBeyondCountFillsWithZeros)
{
    INDEX_class list;
    EXPECT_EQ(list.Set_INDEX_item_Value(3, 9), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{0, 0, 9}));
    EXPECT_EQ(list.Set_INDEX_item_Value(2, -7), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{0, -7, 9}));
}

TEST(IndexList, SetOutsideBoundsFailsAndChangesNothing)
{
    for (SInt32 position : {0, -1, 11}) {
        INDEX_class list(10);
        list.Add_INDEX_item(5);
        EXPECT_EQ(list.Set_INDEX_item_Value(position, 1), -999) << position;
        EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{5})) << position;
    }
    INDEX_class list(10);
    EXPECT_EQ(list.Set_INDEX_item_Value(10, 1), 0);
    EXPECT_EQ(list.nu_items, 10);
}

TEST(IndexList, ReadOutsideCountGivesZero)
{
    INDEX_class list = listOf({10, 20});
    for (SInt32 position : {-3, 0, 3, 1000})
        EXPECT_EQ(list.Get_INDEX_item_Value(position), 0) << position;
}

TEST(IndexList, PointersRoundTripAndStayAlive)
{
    auto object = std::make_unique<int>(17);
    {
        INDEX_class list;
        SInt32 position = list.Add_INDEX_item();
        list.Set_INDEX_item_Value(position, reinterpret_cast<intptr_t>(object.get()));
        EXPECT_EQ(reinterpret_cast<int*>(list.Get_INDEX_item_Value(position)), object.get());
    }
    EXPECT_EQ(*object, 17);
}

TEST(IndexList, Moves)
{
    struct Case {
        const char* name;
        SInt32 (INDEX_class::*move)(SInt32, SInt32);
        SInt32 from, to, result;
        std::vector<SInt64> expected;
    };
    const std::vector<SInt64> start{10, 20, 30, 40, 50};
    const Case cases[] = {
        {"forward", &INDEX_class::Move_INDEX_item_from_to, 2, 4, 0, {10, 30, 40, 20, 50}},
        {"backward", &INDEX_class::Move_INDEX_item_from_to, 4, 2, 0, {10, 40, 20, 30, 50}},
        {"same place", &INDEX_class::Move_INDEX_item_from_to, 3, 3, 0, start},
        {"to the end", &INDEX_class::Move_INDEX_item_from_to, 1, 5, 0, {20, 30, 40, 50, 10}},
        {"from 0", &INDEX_class::Move_INDEX_item_from_to, 0, 2, -1, start},
        {"from beyond count", &INDEX_class::Move_INDEX_item_from_to, 6, 2, -1, start},
        {"to 0", &INDEX_class::Move_INDEX_item_from_to, 2, 0, -1, start},
        {"to beyond count", &INDEX_class::Move_INDEX_item_from_to, 2, 6, -1, start},
    };
    for (const Case& c : cases) {
        INDEX_class list = listOf(start);
        EXPECT_EQ((list.*c.move)(c.from, c.to), c.result) << c.name;
        EXPECT_EQ(valuesOf(list), c.expected) << c.name;
    }
}

TEST(IndexList, MovesToFirstAndLast)
{
    struct Case {
        SInt32 (INDEX_class::*move)(SInt32);
        SInt32 position, result;
        std::vector<SInt64> expected;
    };
    const std::vector<SInt64> start{10, 20, 30, 40};
    const Case cases[] = {
        {&INDEX_class::Move_INDEX_item_from_to_FIRST_position, 3, 0, {30, 10, 20, 40}},
        {&INDEX_class::Move_INDEX_item_from_to_FIRST_position, 1, 0, start},
        {&INDEX_class::Move_INDEX_item_from_to_FIRST_position, 0, -1, start},
        {&INDEX_class::Move_INDEX_item_from_to_FIRST_position, 5, -1, start},
        {&INDEX_class::Move_INDEX_item_from_to_LAST_position, 2, 0, {10, 30, 40, 20}},
        {&INDEX_class::Move_INDEX_item_from_to_LAST_position, 4, 0, start},
        {&INDEX_class::Move_INDEX_item_from_to_LAST_position, 0, -1, start},
        {&INDEX_class::Move_INDEX_item_from_to_LAST_position, 5, -1, start},
    };
    for (const Case& c : cases) {
        INDEX_class list = listOf(start);
        EXPECT_EQ((list.*c.move)(c.position), c.result) << c.position;
        EXPECT_EQ(valuesOf(list), c.expected) << c.position;
    }
}

TEST(IndexList, Delete)
{
    INDEX_class list = listOf({10, 20, 30});
    EXPECT_EQ(list.Delete_INDEX_item(4), -1);
    EXPECT_EQ(list.Delete_INDEX_item(0), -1);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{10, 20, 30}));
    EXPECT_EQ(list.Delete_INDEX_item(2), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{10, 30}));
    EXPECT_EQ(list.Delete_ALL_INDEX_items(), 0);
    EXPECT_EQ(list.nu_items, 0);
    EXPECT_EQ(list.Add_INDEX_item(7), 1);
}

TEST(IndexList, SortAscendingSigned)
{
    const std::vector<std::vector<SInt64>> inputs[] = {
        {{5, -3, 5, 0}, {-3, 0, 5, 5}},
        {{}, {}},
        {{4}, {4}},
        {{INT64_MAX, INT64_MIN, -1}, {INT64_MIN, -1, INT64_MAX}},
    };
    for (const auto& io : inputs) {
        INDEX_class list = listOf(io[0]);
        EXPECT_EQ(list.Sort_INDEX_item_Values_Ascending(), 0);
        EXPECT_EQ(valuesOf(list), io[1]);
    }
}

TEST(IndexList, SwapChecksMaximumNotCount)
{
    INDEX_class list = listOf({10, 20});
    EXPECT_EQ(list.Swap_INDEX_item_Values(1, 3), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{0, 20, 10}));
    EXPECT_EQ(list.Swap_INDEX_item_Values(2, 3), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<SInt64>{0, 10, 20}));

    INDEX_class small(3);
    small.Add_INDEX_item(1);
    for (auto [a, b] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 4}}) {
        EXPECT_EQ(small.Swap_INDEX_item_Values(a, b), -1) << a << "," << b;
        EXPECT_EQ(valuesOf(small), (std::vector<SInt64>{1}));
    }
}

}  // namespace
