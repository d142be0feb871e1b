// The null object, made on first use and never freed.
#include "platform/cf/null.h"

#include "platform/cf/string.h"

namespace {
constexpr CFTypeID kNullTypeID = 0x4E554C4C;   // 'NULL'
}

NSNull* NSNull::null()
{
    static NSNull* const instance = [] {
        auto* object = new NSNull();
        object->makeImmortal();
        return object;
    }();
    return instance;
}

CFTypeID NSNull::typeID() const { return kNullTypeID; }

NSString* NSNull::copyDescription() const { return const_cast<NSString*>(CFStringCreateWithUTF8("<null>")); }

CFTypeID CFNullGetTypeID() { return kNullTypeID; }
