#include "address_ordered_releases.h"

#include "platform/toolbox/heap_tidying.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <utility>

namespace timeline {

namespace {

// Objects within a block of this many address bits are released in the order they were added:
// the heap's merges within a few pages stay in the caches.
constexpr unsigned kBlockBits = 14;
// The heap tidies its freed small blocks after this many releases, while they are still in the
// caches (an object here owns a few blocks).
constexpr std::size_t kReleasesBetweenHeapTidyings = 2048;
// Objects are asked for this many releases ahead.
constexpr std::size_t kReleasesAhead = 16;

std::uintptr_t addressOf(CFTypeRef object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

// The objects by blocks of addresses, lowest first, in a counting sort (a wide spread of
// addresses makes the blocks wider, so that there are no more blocks than objects). As they are
// when memory runs out for it.
std::vector<CFTypeRef> inAddressOrder(std::vector<CFTypeRef> objects) noexcept
{
    if (objects.size() < 2)
        return objects;
    const auto [low, high] = std::ranges::minmax(objects, {}, addressOf);
    const std::uintptr_t spread = addressOf(high) - addressOf(low);
    unsigned bits = kBlockBits;
    while ((spread >> bits) >= objects.size())
        ++bits;
    const auto blockOf = [&, base = addressOf(low)](CFTypeRef object) { return (addressOf(object) - base) >> bits; };
    try {
        std::vector<std::size_t> starts((spread >> bits) + 2, 0);
        for (CFTypeRef object : objects)
            ++starts[blockOf(object) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        std::vector<CFTypeRef> ordered(objects.size());
        for (CFTypeRef object : objects)
            ordered[starts[blockOf(object)]++] = object;
        return ordered;
    } catch (const std::bad_alloc&) {
        return objects;
    }
}

}  // namespace

void AddressOrderedReleases::reserve(std::size_t more) noexcept
{
    try {
        objects_.reserve(objects_.size() + more);
    } catch (const std::bad_alloc&) {
    }
}

void AddressOrderedReleases::add(CFTypeRef object) noexcept
{
    try {
        objects_.push_back(object);
    } catch (const std::bad_alloc&) {
        CFRelease(object);
    }
}

void AddressOrderedReleases::releaseAll() noexcept
{
    const std::vector<CFTypeRef> ordered = inAddressOrder(std::exchange(objects_, {}));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i + kReleasesAhead < ordered.size())
            __builtin_prefetch(ordered[i + kReleasesAhead], 1);
        CFRelease(ordered[i]);
        if (i % kReleasesBetweenHeapTidyings == kReleasesBetweenHeapTidyings - 1)
            Tidy_Freed_Small_Blocks();
    }
}

}  // namespace timeline
