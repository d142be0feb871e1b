// Releasing very many reference-counted objects lowest address first. The heap merges a freed
// block with its free neighbours and keeps its lists of free blocks in the order it was given
// them: objects freed as their owners go (a closing timeline's labels, whose texts later records
// share) free blocks all over the heap, and each merge then reads far neighbours from memory. Freed
// in address order, a block's neighbours and list companions are the blocks freed just before it.
// Main thread or any one thread at a time.
#pragma once

#include "platform/cf/base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace timeline {

class AddressOrderedReleases {
public:
    AddressOrderedReleases() = default;
    AddressOrderedReleases(const AddressOrderedReleases&) = delete;
    AddressOrderedReleases& operator=(const AddressOrderedReleases&) = delete;
    ~AddressOrderedReleases() { releaseAll(); }

    // Room for this many more objects; nothing when memory runs out (add releases at once then).
    void reserve(std::size_t more) noexcept;
    // Takes over the reference the holder had, which is left empty. Released at once when memory
    // runs out to keep it.
    template <typename T>
    void add(CFRef<T>& holder) noexcept
    {
        if (holder)
            add(static_cast<CFTypeRef>(holder.release()));
    }
    // Releases every object taken, in address order (near enough: within blocks of a few pages),
    // letting the heap tidy its freed blocks as it goes (platform/toolbox/heap_tidying.h).
    void releaseAll() noexcept;

private:
    void add(CFTypeRef object) noexcept;

    std::vector<CFTypeRef> objects_;
};

}  // namespace timeline
