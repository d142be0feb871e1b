// Index sets: an immutable set of unsigned indexes (rows, positions in an array), kept sorted.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

#include <vector>

class NSIndexSet : public NSObject {
public:
    // Duplicates are dropped. The creator holds one reference.
    explicit NSIndexSet(std::vector<NSUInteger> indexes = {});
    // A new set of the one index (autoreleased).
    static NSIndexSet* indexSetWithIndex(NSUInteger index);
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;

    NSUInteger count() const { return indexes_.size(); }
    bool containsIndex(NSUInteger index) const;
    // In ascending order.
    const std::vector<NSUInteger>& indexes() const { return indexes_; }

private:
    std::vector<NSUInteger> indexes_;
};
