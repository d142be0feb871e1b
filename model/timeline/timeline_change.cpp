#include "timeline_change.h"

#include "model/services.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

namespace {

CFRef<CFNumberRef> numberOf(SInt32 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value));
}

CFRef<CFNumberRef> numberOf(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value));
}

template <typename Value>
Value valueOf(CFDictionaryRef info, CFStringRef key, CFNumberType type)
{
    Value value{};
    if (const auto* number = static_cast<CFNumberRef>(CFDictionaryGetValue(info, key)))
        CFNumberGetValue(number, type, &value);
    return value;
}

CFRef<CFMutableArrayRef> renamedLabelsArray(const std::vector<RenamedLabel>& renamed)
{
    const auto pairs = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const RenamedLabel& label : renamed) {
        const void* paths[] = {label.old_path.get(), label.new_path.get()};
        CFArrayAppendValue(pairs.get(), CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, paths, 2, &kCFTypeArrayCallBacks)).get());
    }
    return pairs;
}

std::vector<RenamedLabel> renamedLabelsOf(CFArrayRef pairs)
{
    std::vector<RenamedLabel> renamed;
    for (CFIndex n = 0; pairs && n < CFArrayGetCount(pairs); ++n) {
        const auto* pair = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(pairs, n));
        renamed.push_back({CFRef<CFArrayRef>::retain(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(pair, 0))),
                           CFRef<CFArrayRef>::retain(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(pair, 1)))});
    }
    return renamed;
}

}  // namespace

CFStringRef timelineListNoticeName()
{
    return CFSTR("timeline_changed");
}

void postTimelineListChange()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(timelineListNoticeName(), nullptr);
}

CFStringRef timelinesRereadNoticeName()
{
    return CFSTR("timelines_reread");
}

void postTimelinesReread()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(timelinesRereadNoticeName(), nullptr);
}

CFStringRef instanceLabelsChangedNoticeName()
{
    return CFSTR("instance_labels_changed");
}

void postInstanceLabelsChanged()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(instanceLabelsChangedNoticeName(), nullptr);
}

SInt32 timelineCodingMode()
{
    SInt32 (*source)() = modelServices().timelineCodingMode;
    return source ? source() : 0;
}

SInt32 frontCodingMode()
{
    SInt32 (*source)() = modelServices().frontCodingMode;
    return source ? source() : 0;
}

CFStringRef timelineModifiedNoticeName()
{
    return CFSTR("timeline_modified");
}

void postTimelineChange(const TimelineChange& change)
{
    const auto info = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(info.get(), CFSTR("window"), change.window);
    CFDictionarySetValue(info.get(), CFSTR("timeline"), numberOf(change.timeline).get());
    CFDictionarySetValue(info.get(), CFSTR("unique_id"), numberOf(change.timeline).get());
    CFDictionarySetValue(info.get(), CFSTR("kind"), numberOf(static_cast<SInt32>(change.kinds)).get());
    const auto rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (SInt32 row : change.rows)
        CFArrayAppendValue(rows.get(), numberOf(row).get());
    CFDictionarySetValue(info.get(), CFSTR("rows"), rows.get());
    if (change.old_name)
        CFDictionarySetValue(info.get(), CFSTR("old name"), change.old_name.get());
    if (change.kinds & kTimelineChangeTimeAxis) {
        CFDictionarySetValue(info.get(), CFSTR("axis from"), numberOf(change.axis_from).get());
        CFDictionarySetValue(info.get(), CFSTR("axis to"), numberOf(change.axis_to).get());
    }
    if (!change.renamed_labels.empty())
        CFDictionarySetValue(info.get(), CFSTR("labels renamed"), renamedLabelsArray(change.renamed_labels).get());
    if (change.kinds & kTimelineChangeScrollToRow)
        CFDictionarySetValue(info.get(), CFSTR("scroll row"), numberOf(change.scroll_row).get());
    if (change.kinds & kTimelineChangeLinkedLabels)
        CFDictionarySetValue(info.get(), CFSTR("instance"), numberOf(change.instance).get());
    if (change.kinds & kTimelineChangeImported)
        CFDictionarySetValue(info.get(), CFSTR("opaque"), change.opaque ? kCFBooleanTrue : kCFBooleanFalse);
    NSNotificationCenter::defaultCenter()->postNotificationName(timelineModifiedNoticeName(), nullptr, info.get());
}

bool timelineChangeOf(const NSNotification& notice, TimelineChange& change)
{
    CFDictionaryRef info = notice.userInfo();
    if (!info || !CFEqual(notice.name(), timelineModifiedNoticeName()))
        return false;
    change = {};
    change.window = static_cast<NSWindow*>(const_cast<void*>(CFDictionaryGetValue(info, CFSTR("window"))));
    change.timeline = valueOf<SInt32>(info, CFSTR("timeline"), kCFNumberSInt32Type);
    change.kinds = static_cast<UInt32>(valueOf<SInt32>(info, CFSTR("kind"), kCFNumberSInt32Type));
    if (const auto* rows = static_cast<CFArrayRef>(CFDictionaryGetValue(info, CFSTR("rows")))) {
        for (CFIndex n = 0; n < CFArrayGetCount(rows); ++n) {
            SInt32 row = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(rows, n)), kCFNumberSInt32Type, &row);
            change.rows.push_back(row);
        }
    }
    if (const auto* name = static_cast<CFStringRef>(CFDictionaryGetValue(info, CFSTR("old name"))))
        change.old_name = CFRef<CFStringRef>::retain(name);
    change.axis_from = valueOf<double>(info, CFSTR("axis from"), kCFNumberDoubleType);
    change.axis_to = valueOf<double>(info, CFSTR("axis to"), kCFNumberDoubleType);
    change.renamed_labels = renamedLabelsOf(static_cast<CFArrayRef>(CFDictionaryGetValue(info, CFSTR("labels renamed"))));
    change.scroll_row = valueOf<SInt32>(info, CFSTR("scroll row"), kCFNumberSInt32Type);
    change.instance = valueOf<SInt32>(info, CFSTR("instance"), kCFNumberSInt32Type);
    change.opaque = CFDictionaryGetValue(info, CFSTR("opaque")) == kCFBooleanTrue;
    return change.window != nullptr;
}
