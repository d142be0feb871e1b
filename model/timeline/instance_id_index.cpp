#include "instance_id_index.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace timeline {

std::uint64_t InstanceIdIndex::hashOf(std::string_view id)
{
    return std::hash<std::string_view>{}(id);
}

void InstanceIdIndex::reserve(std::size_t count)
{
    if (2 * count > entries_.size())
        rehash(count);
}

void InstanceIdIndex::clear()
{
    entries_.clear();
    size_ = 0;
}

void InstanceIdIndex::rehash(std::size_t count)
{
    std::vector<Entry> old(std::bit_ceil(std::max<std::size_t>(2 * count, 16)));
    std::swap(old, entries_);
    for (const Entry& entry : old) {
        if (entry.record)
            place(entry);
    }
}

void InstanceIdIndex::place(const Entry& entry)
{
    std::size_t at = entry.hash & mask();
    while (entries_[at].record)
        at = (at + 1) & mask();
    entries_[at] = entry;
}

void InstanceIdIndex::insert(instance_STRUCT& record)
{
    reserve(size_ + 1);
    place({hashOf(keyOf(record.unique_ID())), &record});
    ++size_;
}

void InstanceIdIndex::erase(const instance_STRUCT& record)
{
    const std::string_view id = keyOf(record.unique_ID());
    if (entries_.empty() || id.empty())
        return;
    std::size_t hole = hashOf(id) & mask();
    for (; entries_[hole].record != &record; hole = (hole + 1) & mask()) {
        if (!entries_[hole].record)
            return;
    }
    --size_;
    // The entries after the hole up to the next free one move back into it unless that would put
    // them before their home, so that every entry stays reachable from its home.
    for (std::size_t next = (hole + 1) & mask(); entries_[next].record; next = (next + 1) & mask()) {
        const std::size_t home = entries_[next].hash & mask();
        const bool homeAfterHole = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole)
            continue;
        entries_[hole] = entries_[next];
        hole = next;
    }
    entries_[hole] = {};
}

}  // namespace timeline
