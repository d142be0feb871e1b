// A named, archivable sort order on one property of a timeline's items ("by code", "by color"…).
// Only the keys and comparisons the framework sorts by are taken: codeName, fillColor,
// numberOfInstances and orderIndex, compared by caseInsensitiveCompare:, compareByComponents: or
// compare:. Setting another one leaves the descriptor as it is; an archive naming another one does
// not decode. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/cf/sort_descriptor.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBSortDescriptorDescriptorKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBSortDescriptorNameKey;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBSortDescriptorArchiveClass;

class SKETCHWORK_EXPORT ZBSortDescriptor : public NSObject, public NSCoding {
public:
    // Name "Unknown sort descriptor", no key, descending, no comparison.
    ZBSortDescriptor();
    // New descriptors; the caller releases them.
    static ZBSortDescriptor* sortDescriptor();
    static ZBSortDescriptor* sortDescriptorWithName_key_ascending_selector(CFStringRef name, CFStringRef key,
                                                                           bool ascending, CFStringRef selector);
    ZBSortDescriptor* copyWithZone() const;

    // Whether the framework sorts by this key, or compares with this comparison.
    static bool isAllowedKey(CFStringRef key);
    static bool isAllowedSelector(CFStringRef selector);

    // The platform descriptor, made on first request and kept until key, direction or comparison
    // change. Not owned by the caller.
    NSSortDescriptor* sortDescriptorObject() const;

    // Not owned by the caller; null when none.
    CFStringRef name() const { return name_.get(); }
    CFStringRef key() const { return key_.get(); }
    CFStringRef selector() const { return selector_.get(); }
    bool isAscending() const { return ascending_; }
    void setName(CFStringRef name);
    void setKey(CFStringRef key);
    void setAscending(bool ascending);
    void setSelector(CFStringRef selector);

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    // False when the archive names a key or comparison the framework does not sort by.
    bool initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    CFRef<CFStringRef> name_;
    CFRef<CFStringRef> key_;
    bool ascending_ = false;
    CFRef<CFStringRef> selector_;
    mutable CFRef<NSSortDescriptor*> platformDescriptor_;
};
