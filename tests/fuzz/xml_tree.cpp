// Provider XML from outside: any bytes are read whole into a tree or refused, within the caps.
#include "platform/xml/xml_tree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    platform::xml::Tree::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
