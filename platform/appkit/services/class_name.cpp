// Class names from the C++ run-time type information, demangled.
#include "platform/appkit/services/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {

std::string className(const NSObject* object)
{
    if (!object)
        return "nil";
    const char* mangled = typeid(*object).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t templateStart = name.find('<');
    const std::size_t lastScope = name.rfind("::", templateStart);
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

}  // namespace platform
