// The null object: the one object that stands for "no value" where a collection must hold an
// object. It lives for the whole process; retain and release leave it alive.
#pragma once

#include "platform/cf/base.h"

class NSNull : public NSObject {
public:
    static NSNull* null();
    CFTypeID typeID() const override;
    NSString* copyDescription() const override;   // "<null>"

private:
    NSNull() = default;
};

using CFNullRef = const NSNull*;

CFTypeID CFNullGetTypeID();
