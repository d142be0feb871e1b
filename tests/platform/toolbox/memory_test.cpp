#include "platform/toolbox/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Memory, RefusesSizesOutOfBoundsWithoutThrowing)
{
    for (Size size : {Size{-1}, kMaxHandleSize + 1}) {
        EXPECT_EQ(NewHandle(size), nullptr) << size;
        EXPECT_EQ(MemError(), memFullErr) << size;
    }
    Handle h = NewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(*h, nullptr);   // an empty block still has a master pointer to dereference
    SetHandleSize(h, kMaxHandleSize + 1);
    EXPECT_EQ(MemError(), memFullErr);
    SetHandleSize(h, -5);
    EXPECT_EQ(MemError(), memSCErr);
    EXPECT_EQ(GetHandleSize(h), 0);
    DisposeHandle(h);
}

TEST(Memory, ResizingKeepsTheBytes)
{
    Handle h = NewHandleClear(4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(*h, 4), std::string(4, '\0'));
    std::memcpy(*h, "abcd", 4);
    SetHandleSize(h, 100000);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 100000);
    EXPECT_EQ(std::string(*h, 4), "abcd");
    SetHandleSize(h, 2);
    EXPECT_EQ(std::string(*h, static_cast<std::size_t>(GetHandleSize(h))), "ab");
    DisposeHandle(h);
}

TEST(Memory, NullHandles)
{
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    SetHandleSize(nullptr, 4);
    EXPECT_EQ(MemError(), nilHandleErr);
    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

}  // namespace
