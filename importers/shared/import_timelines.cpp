#include "importers/shared/import_timelines.h"

#include "importers/shared/imported_items.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>

namespace {

constexpr SInt32 kScreenUpdateNests = 10;
constexpr SInt32 kTidiedTimelines = 3;
constexpr long kStaggerStep = 225;

void createTimeline(CFStringRef title, CFStringRef defaultTitle)
{
    if (Get_Nth_Window_of_Type(1, TIMELINE_WINDOW))
        return;
    WindowRef window = newTimelineWindow();
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    std::ignore = SetWindowTitleWithCFString_(window, title ? title : KQTranslate(defaultTitle, nullptr));
    Disable_Screen_Updates(kScreenUpdateNests);
    ShowWindow_(window);
    timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce);
    Flush_Window_Port(window);
    Enable_Screen_Updates(kScreenUpdateNests);
}

bool isOfType(CFTypeRef value, CFTypeID type) { return value && CFGetTypeID(value) == type; }

}  // namespace

void IMPORT_METI__Create_Timeline(CFStringRef title) { createTimeline(title, CFSTR("METI Data")); }

void IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(CFStringRef title)
{
    createTimeline(title, CFSTR("NBA_PLAY_BY_PLAY Data"));
}

SInt32 IMPORT___METI_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title)
{
    if (!list)
        return -1;
    IMPORT_METI__Create_Timeline(title);
    list->Add_Instances_to_Timelines();
    for (SInt32 n = 1; n <= kTidiedTimelines; ++n) {
        if (WindowRef window = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW))
            generic_IMPORT_class::Tidy_up_Timeline_after_import(window);
    }
    Stagger_Windows_of_Type(TIMELINE_WINDOW, kStaggerStep);
    return 0;
}

void GetStringFromArrayBetweenValues(CFArrayRef words, CFIndex first, CFIndex end, CFMutableStringRef& text)
{
    if (!text)
        text = CFStringCreateMutable(nullptr, 0);
    const CFIndex last = std::min(end, CFArrayGetCount(words));
    for (CFIndex i = std::max<CFIndex>(first, 0); i < last; ++i) {
        const auto word = static_cast<CFStringRef>(CFArrayGetValueAtIndex(words, i));
        if (!isOfType(word, CFStringGetTypeID()))
            continue;
        if (i > first)
            CFStringAppend(text, CFSTR(" "));
        CFStringAppend(text, word);
    }
}

SInt32 test_(CFStringRef value) { return isOfType(value, CFStringGetTypeID()) ? 1 : 0; }

SInt32 test_(CFStringRef value, long length) { return test_(value) && CFStringGetLength(value) >= length ? 1 : 0; }

SInt32 test_(CFArrayRef value) { return isOfType(value, CFArrayGetTypeID()) ? 1 : 0; }

SInt32 test_(CFArrayRef value, long count) { return test_(value) && CFArrayGetCount(value) >= count ? 1 : 0; }

SInt32 test_(CFDictionaryRef value) { return isOfType(value, CFDictionaryGetTypeID()) ? 1 : 0; }
