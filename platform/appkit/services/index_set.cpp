// Index sets as sorted vectors without duplicates.
#include "platform/appkit/services/index_set.h"

#include <algorithm>

namespace {

constexpr CFTypeID kIndexSetTypeID = 0x49584E53;   // 'IXNS'

}  // namespace

NSIndexSet::NSIndexSet(std::vector<NSUInteger> indexes) : indexes_(std::move(indexes))
{
    std::sort(indexes_.begin(), indexes_.end());
    indexes_.erase(std::unique(indexes_.begin(), indexes_.end()), indexes_.end());
}

NSIndexSet* NSIndexSet::indexSetWithIndex(NSUInteger index)
{
    auto* set = new NSIndexSet({index});
    CFAutorelease(set);
    return set;
}

CFTypeID NSIndexSet::typeID() const { return kIndexSetTypeID; }

bool NSIndexSet::isEqual(const NSObject* other) const
{
    const auto* set = dynamic_cast<const NSIndexSet*>(other);
    return set && set->indexes_ == indexes_;
}

CFHashCode NSIndexSet::hash() const { return indexes_.size(); }

bool NSIndexSet::containsIndex(NSUInteger index) const
{
    return std::binary_search(indexes_.begin(), indexes_.end(), index);
}
