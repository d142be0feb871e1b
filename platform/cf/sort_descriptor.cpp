#include "platform/cf/sort_descriptor.h"

namespace {

constexpr CFTypeID kSortDescriptorTypeID = 0x4E53534F;   // 'NSSO'

CFRef<CFStringRef> copyOf(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

bool sameText(CFStringRef a, CFStringRef b) { return a == b || (a && b && CFEqual(a, b)); }

NSObject* decodeSortDescriptor(NSCoder* decoder)
{
    auto* key = static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("NSKey")));
    auto* selector =
        static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("NSSelector")));
    return new NSSortDescriptor(key, decoder->decodeBoolForKey(CFSTR("NSAscending")), selector);
}

}  // namespace

const NSKeyedArchiveClass kNSSortDescriptorArchiveClass{"NSSortDescriptor", decodeSortDescriptor};

NSSortDescriptor::NSSortDescriptor(CFStringRef key, bool ascending, CFStringRef selector)
    : key_(copyOf(key)), ascending_(ascending), selector_(copyOf(selector))
{
}

bool NSSortDescriptor::isEqual(const NSObject* other) const
{
    const auto* descriptor = dynamic_cast<const NSSortDescriptor*>(other);
    return descriptor && descriptor->ascending_ == ascending_ && sameText(descriptor->key(), key()) &&
           sameText(descriptor->selector(), selector());
}

CFHashCode NSSortDescriptor::hash() const { return (key() ? CFHash(key()) : 0) ^ static_cast<CFHashCode>(ascending_); }

CFTypeID NSSortDescriptor::typeID() const { return kSortDescriptorTypeID; }

const char* NSSortDescriptor::classNameForKeyedArchiver() const { return "NSSortDescriptor"; }

void NSSortDescriptor::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(key(), CFSTR("NSKey"));
    coder->encodeBool_forKey(ascending_, CFSTR("NSAscending"));
    coder->encodeObject_forKey(selector(), CFSTR("NSSelector"));
}
