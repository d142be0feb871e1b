// The raw bytes of a user-data text item, read and written directly, for tests of the forms stored.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mediatest {

// The bytes of the first item of the type; empty when there is none.
inline std::string bytesOf(UserData userData, OSType type)
{
    Handle data = NewHandle(0);
    std::string bytes;
    if (GetUserDataText(userData, data, type, 1, 0) == noErr)
        bytes.assign(*data, static_cast<std::size_t>(GetHandleSize(data)));
    DisposeHandle(data);
    return bytes;
}

inline void setBytes(UserData userData, OSType type, const std::string& bytes)
{
    Handle data = NewHandle(static_cast<Size>(bytes.size()));
    std::memcpy(*data, bytes.data(), bytes.size());
    EXPECT_EQ(AddUserDataText(userData, data, type, 1, 0), noErr);
    DisposeHandle(data);
}

}  // namespace mediatest
