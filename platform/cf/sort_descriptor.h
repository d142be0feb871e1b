// Sort descriptors: a key of the sorted items, a direction and the name of the comparison that
// orders two values of that key ("compare:", "caseInsensitiveCompare:"). Immutable values, archived
// as "NSSortDescriptor" with "NSKey", "NSAscending" and "NSSelector"; reading takes any key and
// comparison name, which whoever performs the comparison must check against what it offers.
// Any thread.
#pragma once

#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"

class NSSortDescriptor : public NSObject, public NSCoding {
public:
    // The creator holds one reference. Null key or selector: none.
    NSSortDescriptor(CFStringRef key, bool ascending, CFStringRef selector);

    // Not owned by the caller; null when none.
    CFStringRef key() const { return key_.get(); }
    bool ascending() const { return ascending_; }
    CFStringRef selector() const { return selector_.get(); }

    // Same key, direction and comparison.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;

private:
    CFRef<CFStringRef> key_;
    bool ascending_;
    CFRef<CFStringRef> selector_;
};

extern const NSKeyedArchiveClass kNSSortDescriptorArchiveClass;
