#include "ui/window_titles.h"

#include "platform/toolbox/window.h"
#include "ui/window_registry.h"

SInt32 Does_a_Window_Have_this_Name(CFStringRef title)
{
    if (!title || !FrontWindow())
        return 0;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        CFStringRef existing = nullptr;
        if (CopyWindowTitleAsCFString(window, &existing) != noErr || !existing)
            continue;
        const auto kept = CFRef<CFStringRef>::adopt(existing);
        if (CFStringCompare(existing, title, 0) == kCFCompareEqualTo)
            return 1;
    }
    return 0;
}

void Create_Unique_Window_Name(CFStringRef& title)
{
    if (!title || !Does_a_Window_Have_this_Name(title))
        return;
    for (int n = 2; n <= 5000; ++n) {
        auto candidate = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ [%d]"), title, n));
        if (!Does_a_Window_Have_this_Name(candidate.get())) {
            CFRelease(title);
            title = candidate.release();
            return;
        }
    }
}

WindowRef Window_With_Title(CFStringRef title)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        CFStringRef existing = nullptr;
        if (!Our_Window(window) || CopyWindowTitleAsCFString(window, &existing) != noErr || !existing)
            continue;
        const auto kept = CFRef<CFStringRef>::adopt(existing);
        if (CFStringCompare(existing, title, 0) == kCFCompareEqualTo)
            return window;
    }
    return nullptr;
}
