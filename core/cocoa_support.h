// Helpers shared by the files of the Cocoa extensions: reporting a failed expectation at the
// caller's place, and handing new objects to the autorelease pool.
#pragma once

#include "core/flags.h"
#include "platform/cf/base.h"

#include <source_location>
#include <type_traits>

namespace core::cocoa {

inline void assertionFailed(const char* expression, std::source_location where = std::source_location::current())
{
    KQAssertionFailed(expression, where.file_name(), static_cast<long>(where.line()), where.function_name());
}

// The object goes to the current pool; null stays null.
template <typename T>
std::remove_const_t<T>* autoreleased(T* object)
{
    CFAutorelease(object);
    return const_cast<std::remove_const_t<T>*>(object);
}

}  // namespace core::cocoa
