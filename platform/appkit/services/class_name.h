// The class name of an object, as the Cocoa code logs it: the object's dynamic C++ class, which
// bears the Cocoa class's name, without its namespaces ("NSButton"). Any thread.
#pragma once

#include "platform/cf/base.h"

#include <string>

namespace platform {

// "nil" for null.
std::string className(const NSObject* object);

}  // namespace platform
