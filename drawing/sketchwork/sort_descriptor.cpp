#include "drawing/sketchwork/sort_descriptor.h"

#include <initializer_list>
#include <string>

const CFStringRef ZBSortDescriptorDescriptorKey = CFSTR("ZBSortDescriptorDescriptorKey");
const CFStringRef ZBSortDescriptorNameKey = CFSTR("ZBSortDescriptorNameKey");

namespace {

constexpr CFTypeID kSortDescriptorTypeID = 0x5A42534F;   // 'ZBSO'

CFRef<CFStringRef> copyOf(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

bool sameText(CFStringRef a, CFStringRef b) { return a == b || (a && b && CFEqual(a, b)); }

bool isOneOf(CFStringRef text, std::initializer_list<const char*> allowed)
{
    if (!text)
        return true;
    const std::string utf8 = CFStringToUTF8(text);
    for (const char* name : allowed)
        if (utf8 == name)
            return true;
    return false;
}

NSObject* decodeSortDescriptor(NSCoder* decoder)
{
    CFRef<ZBSortDescriptor*> descriptor = CFRef<ZBSortDescriptor*>::adopt(new ZBSortDescriptor());
    return descriptor->initWithCoder(decoder) ? descriptor.release() : nullptr;
}

}  // namespace

const NSKeyedArchiveClass kZBSortDescriptorArchiveClass{"ZBSortDescriptor", decodeSortDescriptor};

ZBSortDescriptor::ZBSortDescriptor() : name_(copyOf(CFSTR("Unknown sort descriptor"))) {}

ZBSortDescriptor* ZBSortDescriptor::sortDescriptor() { return new ZBSortDescriptor(); }

ZBSortDescriptor* ZBSortDescriptor::sortDescriptorWithName_key_ascending_selector(CFStringRef name, CFStringRef key,
                                                                                  bool ascending, CFStringRef selector)
{
    auto* descriptor = new ZBSortDescriptor();
    descriptor->setName(name);
    descriptor->setKey(key);
    descriptor->setAscending(ascending);
    descriptor->setSelector(selector);
    return descriptor;
}

ZBSortDescriptor* ZBSortDescriptor::copyWithZone() const
{
    return sortDescriptorWithName_key_ascending_selector(name(), key(), ascending_, selector());
}

bool ZBSortDescriptor::isAllowedKey(CFStringRef key)
{
    return isOneOf(key, {"codeName", "fillColor", "numberOfInstances", "orderIndex"});
}

bool ZBSortDescriptor::isAllowedSelector(CFStringRef selector)
{
    return isOneOf(selector, {"caseInsensitiveCompare:", "compareByComponents:", "compare:"});
}

NSSortDescriptor* ZBSortDescriptor::sortDescriptorObject() const
{
    if (!platformDescriptor_)
        platformDescriptor_ = CFRef<NSSortDescriptor*>::adopt(new NSSortDescriptor(key(), ascending_, selector()));
    return platformDescriptor_.get();
}

void ZBSortDescriptor::setName(CFStringRef name) { name_ = copyOf(name); }

void ZBSortDescriptor::setKey(CFStringRef key)
{
    if (sameText(key, key_.get()) || !isAllowedKey(key))
        return;
    key_ = copyOf(key);
    platformDescriptor_ = {};
}

void ZBSortDescriptor::setAscending(bool ascending)
{
    if (ascending == ascending_)
        return;
    ascending_ = ascending;
    platformDescriptor_ = {};
}

void ZBSortDescriptor::setSelector(CFStringRef selector)
{
    if (sameText(selector, selector_.get()) || !isAllowedSelector(selector))
        return;
    selector_ = copyOf(selector);
    platformDescriptor_ = {};
}

const char* ZBSortDescriptor::classNameForKeyedArchiver() const { return "ZBSortDescriptor"; }

void ZBSortDescriptor::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(sortDescriptorObject(), ZBSortDescriptorDescriptorKey);
    coder->encodeObject_forKey(name(), ZBSortDescriptorNameKey);
}

bool ZBSortDescriptor::initWithCoder(NSCoder* decoder)
{
    name_ = copyOf(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, ZBSortDescriptorNameKey)));
    const auto* stored = static_cast<NSSortDescriptor*>(
        decoder->decodeObjectOfClass_forKey(kNSSortDescriptorArchiveClass, ZBSortDescriptorDescriptorKey));
    if (!stored)
        return true;
    if (!isAllowedKey(stored->key()) || !isAllowedSelector(stored->selector()))
        return false;
    key_ = copyOf(stored->key());
    ascending_ = stored->ascending();
    selector_ = copyOf(stored->selector());
    return true;
}

CFTypeID ZBSortDescriptor::typeID() const { return kSortDescriptorTypeID; }
