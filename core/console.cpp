#include "core/console.h"

#include "core/input_state.h"
#include "core/main_thread.h"
#include "core/text/string_conversions.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

double g_Show_red_Color = 1;
double g_Show_green_Color = 0.5;
double g_Show_blue_Color = 0;
SInt32 g_Show_Decs = 7;
SInt32 g_Show_disabled = 0;
SInt32 g_Show_next_message_even_if_not_my = 0;
SInt32 g_Show_FORCE = 0;

void Show(ConstStr255Param s, SInt32 mode) {}
void Show_(ConstStr255Param s, SInt32 mode) {}
void Show_pStr(ConstStr255Param s, SInt32 mode) {}
void Show_cStr(const char* s, SInt32 mode) {}
void Show_(const char* s, SInt32 mode) {}
void Show(CFStringRef s, SInt32 mode) {}
void Show_(CFStringRef s, SInt32 mode) {}
void Show_the_NS_Window(CFStringRef s, SInt32 mode) {}
void Show(const HFSUniStr255& name, SInt32 mode) {}
void Show_(const HFSUniStr255& name, SInt32 mode) {}
void Show_Char(UniChar c, SInt32 mode) {}

void Show(SInt32 n, SInt32 mode) {}
void Show(SInt16 n, SInt32 mode) {}
void Show(SInt64 n, SInt32 mode) {}
void Show(double x, SInt32 mode) {}
void Show_(SInt32 n, SInt32 mode) {}
void Show_(SInt16 n, SInt32 mode) {}
void Show_(SInt64 n, SInt32 mode) {}
void Show_(double x, SInt32 mode) {}
void Show_(SInt32 unused1, SInt32 unused2, SInt32 n, SInt32 mode) {}
void Show_(SInt32 unused1, SInt32 unused2, SInt16 n, SInt32 mode) {}
void Show_(SInt32 unused1, SInt32 unused2, double x, SInt32 mode) {}
void Show_(SInt32 unused1, SInt32 unused2, Handle text, SInt32 mode) {}

void Show_CFArray(CFArrayRef strings) {}

SInt32 Show_Mutable_Array_Ref_contents(CFArrayRef strings)
{
    if (!strings || !core::isMainThread())
        return -1;
    return 0;
}

// Relaxed atomic stores: callers on other threads may set the colour at the same time.
void Show_Col(double red, double green, double blue)
{
    std::atomic_ref(g_Show_red_Color).store(red, std::memory_order_relaxed);
    std::atomic_ref(g_Show_green_Color).store(green, std::memory_order_relaxed);
    std::atomic_ref(g_Show_blue_Color).store(blue, std::memory_order_relaxed);
}

void Show_YELLOW()
{
    Show_Col(10, 10, 0);
}

void Show_(SInt16 style) {}
void Show_Size(SInt16 size) {}

void Show_Clear() {}
void Show_Flush() {}
void Show_Flush(SInt32 repeat) {}
void Show_BUG(ConstStr255Param s, SInt32 code) {}
void Show_AFP() {}
void Show_USER_FOCUS() {}

SInt32 Show_Front_Movie_Time()
{
    return 0;
}

void KQpc(CFStringRef s) {}
void KQpc(double x, SInt32 decimals) {}
void KQpc(SInt32 n) {}
void KQpcn(CFStringRef s) {}

void KQDbug::KQDisplayToQuillMatchConsole(CFStringRef s) {}
void KQDbug::KQDisplayToQuillMatchConsoleN(CFStringRef s) {}
void KQDbug::KQDisplayToQuillMatchConsoleLong(SInt32 n) {}
void KQDbug::KQDisplayToQuillMatchConsoleDouble_decs(double x, SInt32 decimals) {}
void KQDbug::KQDisplayToQuillMatchConsole_space(CFStringRef s, Boolean space) {}

void Dbug() {}
void Dbug(SInt32 value) {}
void KQ_Dbug_QD50212() {}

SInt32 Dbug_wait_with_events(CFStringRef s)
{
    return 0;
}

SInt32 Console_MESSAGE(CFStringRef text, SInt32 carriageReturn)
{
    if (!text)
        return -1;
    constexpr CFIndex kLongest = 255;
    const auto cut = CFRef<CFStringRef>::adopt(
        CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, std::min(CFStringGetLength(text), kLongest))));
    Str255 bytes{};
    Copy_CFString_to_pStr(cut.get(), bytes);
    std::fwrite(bytes + 1, 1, bytes[0], stdout);
    if (carriageReturn)
        std::fputc('\r', stdout);
    return 0;
}

SInt32 Console_MESSAGE(ConstStr255Param text)
{
    if (text[0] == 1) {
        if (text[1] == '\r')
            std::fputc('\r', stdout);
        return 0;
    }
    std::fwrite(text + 1, 1, text[0], stdout);
    std::fputc('\r', stdout);
    return 0;
}

void Show_the_Window(SInt32, SInt32, ConstStr255Param, SInt32) {}

void Show_Show()
{
    if (core::isMainThread() && !g_Show_disabled && !CapsLock_Key())
        g_Show_next_message_even_if_not_my = 0;
}

SInt32 Show_Image(CFStringRef)
{
    return 0;
}

SInt32 Show_Image(CFStringRef, SInt32)
{
    return 0;
}

SInt32 Show_Image(CFStringRef, double)
{
    return 0;
}

void Handle_Click_In_BUG_Window(Point) {}
