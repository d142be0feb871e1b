// The timeline's index of instance ids: one flat table with open addressing (linear probing), each
// entry a record and the hash of its id, so that a search reads a short run of adjacent entries and
// only the records whose id hash matches, and adding or removing an entry allocates nothing while
// the table has room. Several records may hold one id. Main thread only.
#pragma once

#include "instance.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace timeline {

class InstanceIdIndex {
public:
    // The id bytes of a length-prefixed id.
    static std::string_view keyOf(ConstStr255Param id) { return {reinterpret_cast<const char*>(id + 1), id[0]}; }

    std::size_t size() const { return size_; }
    // Room for this many entries in all, so that adding up to them grows the table at most once.
    void reserve(std::size_t count);
    void clear();
    // Adds the record under its id (not empty). Throws std::bad_alloc when the table cannot grow.
    void insert(instance_STRUCT& record);
    // Removes the record's entry under its present id; nothing when it has none.
    void erase(const instance_STRUCT& record);

    // Calls visit for each record whose id is the given one, in no particular order.
    template <typename Visit>
    void forEach(std::string_view id, Visit visit) const
    {
        if (entries_.empty())
            return;
        const std::uint64_t hash = hashOf(id);
        for (std::size_t at = hash & mask(); entries_[at].record; at = (at + 1) & mask()) {
            const Entry& entry = entries_[at];
            if (entry.hash == hash && keyOf(entry.record->unique_ID()) == id)
                visit(*entry.record);
        }
    }

private:
    struct Entry {
        std::uint64_t hash = 0;
        instance_STRUCT* record = nullptr;   // null: free
    };

    static std::uint64_t hashOf(std::string_view id);
    std::size_t mask() const { return entries_.size() - 1; }
    // Grows to a power of two of at least twice count entries, placing the entries again.
    void rehash(std::size_t count);
    void place(const Entry& entry);

    std::vector<Entry> entries_;   // empty or a power of two, at most half full
    std::size_t size_ = 0;
};

}  // namespace timeline
