#include "platform/toolbox/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Small blocks share their record's allocation until they grow beyond it.
TEST(Memory, BlocksKeepTheirBytesAcrossEverySizeBoundary)
{
    for (Size size : {Size{0}, Size{1}, Size{31}, Size{32}, Size{33}}) {
        Handle h = NewHandle(size);
        ASSERT_NE(h, nullptr) << size;
        std::string expected;
        for (Size i = 0; i < size; ++i)
            expected += static_cast<char>('a' + i % 26);
        std::memcpy(*h, expected.data(), expected.size());
        for (Size newSize : {size + 1, Size{64}, size, Size{200}, Size{0}}) {
            SetHandleSize(h, newSize);
            ASSERT_EQ(MemError(), noErr) << size << " to " << newSize;
            ASSERT_EQ(GetHandleSize(h), newSize);
            const std::size_t kept = std::min(expected.size(), static_cast<std::size_t>(newSize));
            EXPECT_EQ(std::string(*h, kept), expected.substr(0, kept)) << size << " to " << newSize;
            expected.resize(kept);
            expected.append(static_cast<std::size_t>(newSize) - kept, 'z');
            std::memset(*h + kept, 'z', static_cast<std::size_t>(newSize) - kept);
        }
        DisposeHandle(h);
    }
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
