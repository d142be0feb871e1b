#include "ui/windows/window_titles.h"

#include "core/text/bytestrings.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr int kUniqueNameLength = 31;
constexpr int kUniqueNameStem = 26;
constexpr int kUniqueNameLastNumber = 3000;

void cutTo(StringPtr s, int length)
{
    if (s[0] > length)
        s[0] = static_cast<UInt8>(length);
}

// The n-th candidate (n from 1: the title itself), cut to the longest title.
void candidate(ConstStr255Param title, int n, StringPtr out)
{
    Copy_(out, title);
    if (n > 1) {
        cutTo(out, kUniqueNameStem);
        Concat_(out, PSTR(" ["));
        Concat_(out, static_cast<SInt32>(n));
        Concat_(out, PSTR("]"));
    }
    cutTo(out, kUniqueNameLength);
}

// Whether a window of the window list, hidden ones included, has exactly this title.
bool anyWindowTitled(CFStringRef title)
{
    return firstOfWindowList([title](WindowRef window) { return windowTitleEquals(window, title, 0); }) != nullptr;
}

}  // namespace

bool windowTitleEquals(WindowRef window, CFStringRef text, CFOptionFlags options)
{
    CFStringRef existing = nullptr;
    if (!text || CopyWindowTitleAsCFString(window, &existing) != noErr || !existing)
        return false;
    const auto kept = CFRef<CFStringRef>::adopt(existing);
    return CFStringCompare(existing, text, options) == kCFCompareEqualTo;
}

SInt32 Does_a_Window_Have_this_Name(CFStringRef title)
{
    if (!title || !FrontWindow())
        return 0;
    return anyWindowTitled(title) ? 1 : 0;
}

void Create_Unique_Window_Name(CFStringRef& title)
{
    if (!title || !anyWindowTitled(title))
        return;
    for (int n = 2; n <= 5000; ++n) {
        auto candidate = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ [%d]"), title, n));
        if (!anyWindowTitled(candidate.get())) {
            CFRelease(title);
            title = candidate.release();
            return;
        }
    }
}

WindowRef Window_With_Title(CFStringRef title)
{
    return firstOfWindowList(
        [title](WindowRef window) { return Our_Window(window) && windowTitleEquals(window, title, 0); });
}

SInt32 Does_a_Window_Have_this_Name(ConstStr255Param title)
{
    const CFRef<CFStringRef> text = pStr_to_cfString(title);
    if (!text || !FrontWindow())
        return 0;
    const WindowRef found = firstOfWindowList([&text](WindowRef window) {
        return Our_Window(window) && windowTitleEquals(window, text.get(), kLooseTitleCompare);
    });
    return found ? 1 : 0;
}

void Create_Unique_Window_Name(StringPtr title)
{
    Str255 tried{};
    for (int n = 1; n <= kUniqueNameLastNumber; ++n) {
        candidate(title, n, tried);
        if (!Does_a_Window_Have_this_Name(tried)) {
            Copy_(title, tried);
            return;
        }
    }
}

void Create_Unique_Window_Document_Name(StringPtr out)
{
    static SInt32 sg_count_new_windows = 0;
    TRANSLATE_v2__MESSAGE(PSTR("Document"), out);
    if (out[0] == 0)
        Copy_(out, PSTR("Document"));
    Concat_(out, PSTR("  "));
    Concat_(out, ++sg_count_new_windows);
}

void SetWTitle_if_different(WindowRef window, ConstStr255Param title)
{
    const CFRef<CFStringRef> text = pStr_to_cfString(title);
    if (!window || !text)
        return;
    if (!windowTitleEquals(window, text.get(), 0))
        std::ignore = SetWindowTitleWithCFString(window, text.get());
}

void WINDOW__SetWTitle_if_different(NSWindow* nswindow, WindowRef window, ConstStr255Param title)
{
    if (!nswindow) {
        SetWTitle_if_different(window, title);
        return;
    }
    if (const CFRef<CFStringRef> text = pStr_to_cfString(title))
        nswindow->setTitle(text.get());
}
