// Basic types of the classic toolbox: fixed-width integers, result codes, and the length-prefixed
// byte strings (byte 0 holds the length, 0..255; characters follow, positions count from 1).
#pragma once

#include <cstdint>
#include <tuple>  // std::ignore marks a result left unused on purpose

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;

using Boolean = unsigned char;
using OSErr = SInt16;
using OSStatus = SInt32;
using OSType = UInt32;
using FourCharCode = UInt32;
using UniChar = char16_t;
using UniCharCount = unsigned long;

constexpr OSErr noErr = 0;
constexpr OSErr paramErr = -50;
constexpr OSErr memFullErr = -108;

using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;
using ConstStr31Param = const unsigned char*;

// A file name of the platform's file manager: up to 255 UTF-16 code units, of which the first
// length are meaningful. Passed by value or by reference, never allocated.
struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};

// Length-prefixed literal, written as PSTR("Text") where a ConstStr255Param is expected.
// The result is a static buffer: a length byte followed by the characters.
template <std::size_t N>
struct PascalLiteral {
    unsigned char bytes[N];
    consteval PascalLiteral(const char (&text)[N]) : bytes{}
    {
        static_assert(N - 1 <= 255, "byte strings hold at most 255 characters");
        bytes[0] = static_cast<unsigned char>(N - 1);
        for (std::size_t i = 0; i + 1 < N; ++i)
            bytes[i + 1] = static_cast<unsigned char>(text[i]);
    }
};

template <PascalLiteral L>
inline constexpr auto pascal_literal_storage = L;

#define PSTR(text) (::pascal_literal_storage<::PascalLiteral(text)>.bytes)
