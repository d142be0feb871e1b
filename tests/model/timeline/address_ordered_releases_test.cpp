// Releasing many objects lowest address first.
#include "model/timeline/address_ordered_releases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// Tells its address to a list as it is freed.
class Recorded : public NSObject {
public:
    explicit Recorded(std::vector<std::uintptr_t>& freed) : freed_(freed) {}
    ~Recorded() override { freed_.push_back(reinterpret_cast<std::uintptr_t>(this)); }
    CFTypeID typeID() const override { return 0; }

private:
    std::vector<std::uintptr_t>& freed_;
};

// Objects added in a random order, some held elsewhere as well: each reference taken is given
// back once, the holders are left empty, the objects held elsewhere stay, and the others are freed
// lowest address first, but for objects within 16 KiB of each other (released in any order).
TEST(AddressOrderedReleases, EachReferenceIsGivenBackOnceLowestAddressFirst)
{
    constexpr std::uintptr_t kBlock = 16 * 1024;
    std::vector<std::uintptr_t> freed;
    std::vector<CFRef<CFTypeRef>> holders;
    for (int i = 0; i < 20'000; ++i)
        holders.push_back(CFRef<CFTypeRef>::adopt(new Recorded(freed)));
    std::ranges::shuffle(holders, std::mt19937(95));
    std::vector<CFRef<CFTypeRef>> kept;
    std::set<std::uintptr_t> released;
    {
        timeline::AddressOrderedReleases releases;
        releases.reserve(holders.size() / 2);   // more are added than there is room for
        for (std::size_t i = 0; i < holders.size(); ++i) {
            const CFTypeRef object = holders[i].get();
            if (i % 3 == 0)
                kept.push_back(CFRef<CFTypeRef>::retain(object));
            else
                released.insert(reinterpret_cast<std::uintptr_t>(object));
            releases.add(holders[i]);
            ASSERT_FALSE(holders[i]);
        }
        EXPECT_TRUE(freed.empty());
        releases.releaseAll();
        EXPECT_EQ(freed.size(), released.size());
        EXPECT_EQ(std::set<std::uintptr_t>(freed.begin(), freed.end()), released);
        std::uintptr_t highest = 0;
        for (const std::uintptr_t address : freed) {
            EXPECT_GT(address + kBlock, highest);
            highest = std::max(highest, address);
        }
    }
    EXPECT_EQ(freed.size(), released.size());
    EXPECT_TRUE(std::ranges::all_of(kept, [](const auto& object) { return CFGetRetainCount(object.get()) == 1; }));
    kept.clear();
    EXPECT_EQ(freed.size(), holders.size());
}

// What is still held when the releases go is given back then.
TEST(AddressOrderedReleases, WhatIsLeftIsGivenBackWhenTheyGo)
{
    std::vector<std::uintptr_t> freed;
    auto object = CFRef<CFTypeRef>::adopt(new Recorded(freed));
    const auto address = reinterpret_cast<std::uintptr_t>(object.get());
    {
        timeline::AddressOrderedReleases releases;
        releases.add(object);
        EXPECT_TRUE(freed.empty());
    }
    EXPECT_EQ(freed, std::vector<std::uintptr_t>{address});
}

}  // namespace
