// Byte strings for tests: build a Str255 from text and read one back as text.
#pragma once

#include "platform/cf/types.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace test_pstring {

// A Str255 followed by guard bytes, so that a write behind the 256-byte buffer shows.
struct PStr {
    static constexpr unsigned char kGuard = 0xA5;
    unsigned char bytes[256 + 4];

    PStr(std::string_view text = {})
    {
        std::fill(std::begin(bytes), std::end(bytes), kGuard);
        bytes[0] = static_cast<unsigned char>(text.size());
        std::copy(text.begin(), text.end(), bytes + 1);
    }
    operator StringPtr() { return bytes; }
    bool guardIntact() const
    {
        return std::all_of(bytes + 256, bytes + sizeof bytes, [](unsigned char c) { return c == kGuard; });
    }
};

inline std::string text(ConstStr255Param s)
{
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

}  // namespace test_pstring
