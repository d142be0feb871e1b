// Text handles: every edit resizes the handle and moves its bytes with the standard algorithms.
// A resize that fails leaves the handle and its text as they were.
#include "core/text/text_handles.h"

#include "core/error_log.h"
#include "core/text/numbers_text.h"
#include "platform/appkit/services/beep.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>
#include <vector>

namespace {

bool resize(Handle h, Size size)
{
    SetHandleSize(h, size);
    return MemError() == noErr;
}

// The handle's bytes; none for a null handle.
std::span<char> bytesOf(Handle h)
{
    if (!h)
        return {};
    return {*h, static_cast<std::size_t>(GetHandleSize(h))};
}

void assignBytes(Handle h, const void* bytes, Size count)
{
    if (resize(h, count))
        std::memcpy(*h, bytes, static_cast<std::size_t>(count));
}

void appendBytes(Handle h, const void* bytes, Size count)
{
    Size old = GetHandleSize(h);
    if (resize(h, old + count))
        std::memcpy(*h + old, bytes, static_cast<std::size_t>(count));
}

void assignPString(Handle h, ConstStr255Param s, bool terminate)
{
    Size length = s[0];
    if (!resize(h, length + (terminate ? 1 : 0)))
        return;
    std::memcpy(*h, s + 1, static_cast<std::size_t>(length));
    if (terminate)
        (*h)[length] = 0;
}

// Copies count bytes to out, dropping a 0 as the last of them (count is at most 255).
void copyToPString(const char* bytes, Size count, StringPtr out)
{
    if (count > 0 && bytes[count - 1] == 0)
        --count;
    std::memcpy(out + 1, bytes, static_cast<std::size_t>(count));
    out[0] = static_cast<unsigned char>(count);
}

// Opens a gap of count bytes at the offset (0 .. size), moving the bytes behind it up.
bool openGap(Handle h, Size offset, Size count)
{
    Size old = GetHandleSize(h);
    if (!resize(h, old + count))
        return false;
    std::memmove(*h + offset + count, *h + offset, static_cast<std::size_t>(old - offset));
    return true;
}

void removeRange(Handle h, Size from, Size to)
{
    Size size = GetHandleSize(h);
    std::memmove(*h + from, *h + to, static_cast<std::size_t>(size - to));
    resize(h, size - (to - from));
}

SInt32 handleZero()
{
    Bug(PSTR("Handle zero - Insert_Character_in_HandleStr_at."));
    return -1;
}

}  // namespace

void Copy_pStr_to_Hand_Cstr_xRL(Handle h, ConstStr255Param s)
{
    if (!h)
        return Bug(PSTR("dest_str not allocated."));
    assignPString(h, s, false);
}

void Copy_pStr_to_Hand_Cstr_xRL_terminate_0(Handle h, ConstStr255Param s)
{
    if (!h)
        return Bug(PSTR("dest_str not allocated."));
    assignPString(h, s, true);
}

void Copy_pStr_to_HandleStr__LR(ConstStr255Param s, Handle h)
{
    if (!h)
        return Bug(PSTR("Handle zero."));
    assignPString(h, s, true);
}

void Copy_pStr_to_HandleStr_no_zero_termination(ConstStr255Param s, Handle h)
{
    if (!h)
        return Bug(PSTR("Handle zero."));
    assignPString(h, s, false);
}

void Concat_pStr_To_Hnd_Str(Handle h, ConstStr255Param s)
{
    if (!h)
        return Bug(PSTR("dest_str not allocated."));
    appendBytes(h, s + 1, s[0]);
}

void Concat_To_Hnd_Str(Handle h, long n)
{
    if (!h)
        return Bug(PSTR("dest_str not allocated."));
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, n).ptr;
    appendBytes(h, text, end - text);
}

void Concat_To_Hnd_Str(Handle h, double x, SInt32 decimals)
{
    Str255 text;
    Double_to_pString_G(x, decimals, text);
    Concat_pStr_To_Hnd_Str(h, text);
}

SInt32 Copy_Hand_Cstr_to_pStr__LR(Handle h, StringPtr out)
{
    Size count = std::min<Size>(GetHandleSize(h), 255);
    out[0] = 0;
    if (count == 0)
        return -1;
    copyToPString(*h, count, out);
    return out[0];
}

void Copy_Hand_Cstr_to_pStr_Direct(Handle h, StringPtr out)
{
    Size count = std::min<Size>(GetHandleSize(h), 255);
    out[0] = 0;
    if (count > 1)
        copyToPString(*h + 1, count - 1, out);
}

void Copy_C_Handle_Strings_xRL(Handle destination, Handle source)
{
    if (!destination || !source) {
        Bug(destination ? PSTR("source_str not allocated.") : PSTR("dest_str not allocated."));
        NSBeep();
        return;
    }
    if (destination != source)
        assignBytes(destination, *source, GetHandleSize(source));
}

void Concat_C_Handle_Strings(Handle destination, Handle source)
{
    if (!destination || !source)
        return Bug(destination ? PSTR("source_str not allocated.") : PSTR("dest_str not allocated."));
    // *source is read after the resize: the source may be the destination itself.
    Size old = GetHandleSize(destination);
    Size count = GetHandleSize(source);
    if (resize(destination, old + count))
        std::memcpy(*destination + old, *source, static_cast<std::size_t>(count));
}

SInt32 Insert_HandleStr_in_HandleStr_at(Handle h, long offset, Handle source)
{
    if (!h)
        return -1;
    Size size = GetHandleSize(h);
    if (offset < 0) {
        Bug(PSTR("n too small Insert_Character_in_HandleStr_at"));
        return -1;
    }
    if (offset > size) {
        Bug(PSTR("2  too big Insert_Character_in_HandleStr_at"));
        return -1;
    }
    // A copy, as the source may be h itself.
    std::span<char> bytes = bytesOf(source);
    std::vector<char> inserted(bytes.begin(), bytes.end());
    if (!openGap(h, offset, static_cast<Size>(inserted.size())))
        return -1;
    std::copy(inserted.begin(), inserted.end(), *h + offset);
    return 0;
}

SInt32 Insert_Character_in_HandleStr_at(Handle h, long offset, unsigned char c)
{
    if (!h)
        return handleZero();
    Size at = std::clamp<Size>(offset, 0, GetHandleSize(h));
    if (openGap(h, at, 1))
        (*h)[at] = static_cast<char>(c);
    return 0;
}

SInt32 Delete_Character_in_HandleStr_at(Handle h, long offset)
{
    if (!h)
        return handleZero();
    Size size = GetHandleSize(h);
    if (offset < 0 || size == 0)
        return 0;
    Size at = std::min<Size>(offset, size - 1);
    removeRange(h, at, at + 1);
    return 0;
}

SInt32 Delete_Characters_in_HandleStr(Handle h, long a, long b)
{
    if (!h)
        return handleZero();
    Size from = std::max<Size>(std::min(a, b), 0);
    Size to = std::max<Size>(std::max(a, b), 0);
    Size size = GetHandleSize(h);
    if (to <= size)
        removeRange(h, from, to);
    else
        resize(h, std::max<Size>(size - (to - from), 0));
    return 0;
}

SInt32 Strip_Chars_from_C_Handle_String(Handle h, unsigned char c)
{
    if (!h) {
        Bug(PSTR("dest_str not allocated."));
        return 0;
    }
    std::span<char> bytes = bytesOf(h);
    auto end = std::remove(bytes.begin(), bytes.end(), static_cast<char>(c));
    resize(h, end - bytes.begin());
    return 0;
}

void Replace_All_Characters_with_in_Handle(Handle h, unsigned char from, unsigned char to)
{
    if (!h)
        return;
    std::span<char> bytes = bytesOf(h);
    std::replace(bytes.begin(), bytes.end(), static_cast<char>(from), static_cast<char>(to));
}

SInt32 CFSwap_all_chars_in_Handle_LITTLE_ENDIAN(Handle h)
{
    if (!h)
        return 0;
    std::span<char> bytes = bytesOf(h);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return 0;
}
